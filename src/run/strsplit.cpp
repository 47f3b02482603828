// split(s, a, sep): the array is emptied and filled with the pieces of s,
// named 1, 2, 3 ... The separator picks one of four modes: a regular
// expression, runs of blanks, every character, or one character (a newline
// always separates there too). Subject and separator may live in the array
// being emptied (split(a[1], a)); they are copied first when they do.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include "front/node.h"
#include "main/diag.h"
#include "main/startup.h"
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

	Filler(Symtab *tp, const char *s) : tab(tp), src(s), srclen(strlen(s))
	{
		copy = elemtext(tp, srclen);
		memcpy(copy, s, srclen + 1);
	}

	// Store len bytes at p as the next element. A piece is numeric exactly
	// as a field is: the same quick test.
	void add(const char *p, size_t len)
	{
		char *t;
		size_t off = (size_t)((uintptr_t)p - (uintptr_t)src);
		if (off <= srclen && len <= srclen - off) {
			t = copy + off;
		} else {
			t = elemtext(tab, len);
			memcpy(t, p, len);
		}
		t[len] = '\0';
		pushelem(tab, t, fieldnumber);
		n++;
	}

	// One character of the subject, which the next piece still needs.
	void addchar(const char *p)
	{
		char *t = elemtext(tab, 1);
		t[0] = *p;
		t[1] = '\0';
		pushelem(tab, t, fieldnumber);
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

// Each sep ends a piece, and so does a newline: a memchr a piece, once a
// first one found the subject free of newlines.
void splitchar(Filler &fl, char sep, const char *s, size_t n)
{
	if (n == 0)
		return;
	const char *end = s + n;
	bool nl = sep != '\n' && memchr(s, '\n', n) != nullptr;
	for (;;) {
		const char *q = s;
		if (nl)
			while (q < end && *q != sep && *q != '\n')
				q++;
		else if ((q = (const char *)memchr(s, sep, (size_t)(end - s))) == nullptr)
			q = end;
		fl.add(s, (size_t)(q - s));
		if (q == end)
			return;
		s = q + 1;
	}
}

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
	Filler fl(ap->tab, s);
	if (sepkind == REGEXPR)
		splitre(fl, nptofa(a[2]), s);
	else if (*s && sep.s[0] && sep.s[1])
		splitre(fl, makedfa(sep.s, 1), s);
	else if (sep.s[0] == ' ')
		splitblank(fl, s);
	else if (sep.s[0] == '\0')
		splitchars(fl, s);
	else
		splitchar(fl, sep.s[0], s, fl.srclen);

	if (xtemp)
		freetemp(x);
	if (ytemp)
		freetemp(y);
	Cell *t = newtemp();
	setfval(t, fl.n);
	return t;
}
