// split(s, a, sep): the array is emptied and filled with the pieces of s,
// named 1, 2, 3 ... The separator picks one of four modes: a regular
// expression, runs of blanks, every character, or one character (a newline
// always separates there too). Subject and separator may live in the array
// being emptied (split(a[1], a)); they are copied first when they do.
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstring>
#ifdef __SSE2__
#include <emmintrin.h>
#endif
#include "base/diag.h"
#include "base/options.h"
#include "front/node.h"
#include "records/records.h"
#include "regex/regex.h"
#include "run/arrays.h"
#include "run/handlers.h"
#include "run/hold.h"
#include "run/run.h"
#include "values/cell.h"
#include "values/element.h"

namespace {

// The pieces go straight into the array's table, which keeps their texts
// in blocks of its own: a split into an array emptied on every record then
// allocates nothing. The subject is copied there whole, and a piece of it
// is ended in place, over the separator after it.
struct Filler {
	Symtab *tab;
	const char *src;
	size_t srclen;
	char *copy;
	int n = 0;

	// The copy's NUL is followed by WORDPAD zeroed bytes, so that it can
	// be read sixteen bytes at a time.
	static constexpr size_t WORDPAD = 15;

	Filler(Symtab *tp, const char *s, size_t len) : tab(tp), src(s), srclen(len)
	{
		copy = elemtext(tp, srclen + WORDPAD);
		memcpy(copy, s, srclen + 1);
		memset(copy + srclen + 1, 0, WORDPAD);
	}

	// Store the len bytes at t, in the table's texts, as the next element.
	// A piece is numeric exactly as a field is: the same quick test.
	void place(char *t, size_t len)
	{
		t[len] = '\0';
		pushelem(tab, t, len, strnum);
		n++;
	}

	// Store len bytes at p, in the subject or not, as the next element.
	void add(const char *p, size_t len)
	{
		size_t off = (size_t)((uintptr_t)p - (uintptr_t)src);
		if (off <= srclen && len <= srclen - off) {
			place(copy + off, len);
		} else {
			char *t = elemtext(tab, len);
			memcpy(t, p, len);
			place(t, len);
		}
	}

	// One character of the subject, which the next piece still needs.
	void addchar(const char *p)
	{
		char *t = elemtext(tab, 1);
		t[0] = *p;
		t[1] = '\0';
		pushelem(tab, t, 1, strnum);
		n++;
	}
};

void splitre(Filler &fl, fa *f, const char *s)
{
	bool emptylast = false;
	if (nonemptymatch(f, s)) {
		int saved = getstartstate(f);
		setstartstate(f, 2);
		do {
			fl.add(s, (size_t)(matchstart - s));
			s = matchstart + matchlen;
			if (*s == '\0') {
				fl.add(s, 0);
				emptylast = true;
				break;
			}
		} while (nonemptymatch(f, s));
		setstartstate(f, saved);
	}
	if (!emptylast)
		fl.add(s, strlen(s));
}

inline bool isblankch(char c)
{
	return c == ' ' || c == '\t' || c == '\n';
}

void splitblank(Filler &fl, const char *s)
{
	for (;;) {
		while (isblankch(*s))
			s++;
		if (*s == '\0')
			return;
		const char *e = s;
		while (*e && !isblankch(*e))
			e++;
		fl.add(s, (size_t)(e - s));
		if (*e == '\0')
			return;
		s = e + 1;
	}
}

void splitchars(Filler &fl, const char *s)
{
	for (; *s; s++)
		fl.addchar(s);
}

#ifdef __SSE2__
// Each sep ends a piece, and so does a newline: the pieces are ended in
// place in the copy of the subject, which is followed by Filler::WORDPAD
// zeroed bytes. Sixteen bytes are tested at once, and every piece ending
// among them is taken from one mask.
void splitchar(Filler &fl, char sep)
{
	if (fl.srclen == 0)
		return;
	const __m128i seps = _mm_set1_epi8(sep), nls = _mm_set1_epi8('\n'), nuls = _mm_setzero_si128();
	char *p = fl.copy;
	for (char *blk = fl.copy;; blk += 16) {
		__m128i w = _mm_loadu_si128((const __m128i *)blk);
		__m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(w, seps), _mm_cmpeq_epi8(w, nls)),
			_mm_cmpeq_epi8(w, nuls));
		for (unsigned m = (unsigned)_mm_movemask_epi8(hit); m != 0; m &= m - 1) {
			char *q = blk + std::countr_zero(m);
			bool last = *q == '\0';
			fl.place(p, (size_t)(q - p));
			if (last)
				return;
			p = q + 1;
		}
	}
}
#else
// The first byte at or after p that is sep, a newline or the NUL, in a
// text followed by Filler::WORDPAD zeroed bytes. Eight bytes are tested at
// once; on a little-endian machine the lowest one flagged is the first
// (a false flag can only follow a true one).
inline char *piecestop(char *p, char sep)
{
	if constexpr (std::endian::native == std::endian::little) {
		constexpr uint64_t ones = 0x0101010101010101, highs = 0x8080808080808080;
		const uint64_t seps = ones * (unsigned char)sep, nls = ones * '\n';
		for (;; p += sizeof(uint64_t)) {
			uint64_t w;
			memcpy(&w, p, sizeof w);
			uint64_t a = w ^ seps, b = w ^ nls;
			uint64_t z = (((a - ones) & ~a) | ((b - ones) & ~b) | ((w - ones) & ~w)) & highs;
			if (z != 0)
				return p + std::countr_zero(z) / 8;
		}
	}
	while (*p != '\0' && *p != sep && *p != '\n')
		p++;
	return p;
}

// Each sep ends a piece, and so does a newline: the pieces are ended in
// place in the copy of the subject.
void splitchar(Filler &fl, char sep)
{
	if (fl.srclen == 0)
		return;
	for (char *p = fl.copy;;) {
		char *q = piecestop(p, sep);
		bool last = *q == '\0';
		fl.place(p, (size_t)(q - p));
		if (last)
			return;
		p = q + 1;
	}
}
#endif

// Empty the array or make the cell one; a cell that held a scalar (a
// parameter) drops its string.
void freshtable(Cell *ap)
{
	guardsymtab(ap, "split into");
	if (ap->flags & F_ARRAY) {
		cleararray(ap);
		return;
	}
	if (!(ap->flags & (F_NOFREE | F_FUNC)))
		free(ap->str);
	ap->flags = (ap->flags & ~(F_STR | F_NUM | F_NOFREE | F_NUMQ)) | F_ARRAY;
	ap->tab = makesymtab(NSYMTAB);
}

} // namespace

Cell *split(Node **a, int)
{
	int sepkind = (int)ptoi(a[3]);
	Cell *x = evalnode(a[0]);
	// Read before anything runs: the subject, an element, may be freed.
	bool xtemp = istemp(x), xstable = stablecell(a[0], x);
	bool sepexpr = sepkind == STRING && a[2] != nullptr;
	HeldText subj(x, sepexpr && mayinterfere(a[2]));
	size_t subjlen = textlen(x);   // a copy has the same length
	Cell *y = nullptr;
	const char *septext;
	if (sepkind == REGEXPR)
		septext = "(regexpr)";
	else if (sepkind != STRING)
		fatal("illegal type of split");
	else if (sepexpr)
		septext = strval(y = evalnode(a[2]));
	else
		septext = getFS();
	bool ytemp = y && istemp(y), ystable = !y || stablecell(a[2], y);
	HeldText sep(septext, false);
	Cell *ap = evalnode(a[1]);
	// What lives in the array goes with its old contents.
	if (x == ap || !xstable)
		subj.take();
	if (y && (y == ap || !ystable))
		sep.take();
	freshtable(ap);
	if (debuglevel)
		printf("split: s=|%s|, a=%s, sep=|%s|\n", subj.s, ap->name ? ap->name : "", sep.s);

	const char *s = subj.s;
	Filler fl(ap->tab, s, subjlen);
	if (sepkind == REGEXPR)
		splitre(fl, nptofa(a[2]), s);
	else if (*s && sep.s[0] && sep.s[1])
		splitre(fl, makedfa(sep.s, 1), s);
	else if (sep.s[0] == ' ')
		splitblank(fl, s);
	else if (sep.s[0] == '\0')
		splitchars(fl, s);
	else
		splitchar(fl, sep.s[0]);

	if (xtemp)
		freetemp(x);
	if (ytemp)
		freetemp(y);
	Cell *t = newtemp();
	setnum(t, fl.n);
	return t;
}
