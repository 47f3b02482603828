// Field splitting. A record is split only when a field or NF is first read
// after it changed (fieldsvalid off), with inputFS, the FS of the moment the
// record was read. Nothing here allocates per field: the record is copied
// once into fieldbuf, separators become NULs and the cells point into it.
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include "base/diag.h"
#include "base/options.h"
#include "base/platform.h"
#include "records/records.h"
#include "regex/regex.h"
#include "values/cell.h"

namespace {

// The flags of a field the split makes: its number is tested later
// (F_NUMQ), except when tracing.
int fieldflags = F_FIELD | F_STR | F_NOFREE;

// Characters that end a field with the blank separator (NUL ends all),
// and those skipped between fields.
constexpr struct Blanks {
	bool stop[256] = {};
	bool skip[256] = {};
	constexpr Blanks()
	{
		stop[0] = stop[' '] = stop['\t'] = stop['\n'] = true;
		skip[' '] = skip['\t'] = skip['\n'] = true;
	}
} blanks;

// Bytes past a record's NUL in fieldbuf that fieldend may read.
constexpr int WORDROOM = 8;

// fieldbuf must hold the n bytes of the record, their NULs, one more and
// the room fieldend reads.
void fitfieldbuf(size_t n, const char *who)
{
	if ((long)n + 2 + WORDROOM <= fieldbufsize)
		return;
	char *b = plat::textfits(n) ? (char *)malloc(n + 2 + WORDROOM) : nullptr;
	if (b == nullptr)
		fatal("out of space for fields in %s %ld", who, (long)n);
	free(fieldbuf);
	fieldbuf = b;
	fieldbufsize = (int)(n + 2 + WORDROOM);
}

// The first byte at or after p that ends a field with the blank separator.
// All of them are below '!', so eight bytes are tested at once for such a
// byte; on a little-endian machine the lowest one flagged is the first.
// The record's NUL stops the search, and WORDROOM zeroed bytes follow it.
inline char *fieldend(char *p)
{
	if constexpr (std::endian::native == std::endian::little) {
		constexpr uint64_t ones = 0x0101010101010101, highs = 0x8080808080808080;
		for (;;) {
			uint64_t w;
			memcpy(&w, p, sizeof w);
			uint64_t low = (w - 0x21 * ones) & ~w & highs;
			if (low == 0) {
				p += sizeof w;
				continue;
			}
			p += std::countr_zero(low) / 8;
			if (blanks.stop[(unsigned char)*p])
				return p;
			p++;   // another control character: part of the field
		}
	}
	while (!blanks.stop[(unsigned char)*p])
		p++;
	return p;
}

// The fields a split fills, in order. The table and its size are kept
// here, so that the loop reads them again only after the table grew.
struct Filler {
	Cell **tab = fldtab;
	int cap = nfieldcells;
	int flags;
	int i = 0;
};

// The next field takes text, n bytes long: the split knows every length.
inline void setfield(Filler &f, char *text, size_t n)
{
	if (++f.i > f.cap) [[unlikely]] {
		growfields(f.i);
		f.tab = fldtab;
		f.cap = nfieldcells;
	}
	Cell *c = f.tab[f.i];
	if (!(c->flags & F_NOFREE)) [[unlikely]]
		free(c->str);
	settext(c, text, n);
	c->flags = (uint16_t)f.flags;
}

// Runs of blanks, tabs and newlines separate; at the ends they make nothing.
int splitblank(char *p)
{
	Filler f{.flags = fieldflags};
	for (;;) {
		while (blanks.skip[(unsigned char)*p])
			p++;
		if (*p == '\0')
			return f.i;
		char *start = p;
		p = fieldend(p);
		setfield(f, start, (size_t)(p - start));
		if (*p == '\0')
			return f.i;
		*p++ = '\0';
	}
}

// With a newline in the record (paragraph mode, or an RS other than
// newline), newlines separate too.
char *nextstop(char *p, char *end, int c)
{
	while (*p != '\0' && *p != (char)c && *p != '\n')
		p++;
	return p == end ? nullptr : p;
}

// The first c in p up to end, or null; c is not NUL. Fields are short, so
// eight bytes are tested at once rather than calling memchr: a word read
// at or before end stays within the WORDROOM bytes after the record.
inline char *findbyte(char *p, char *end, int c)
{
	if constexpr (std::endian::native == std::endian::little) {
		constexpr uint64_t ones = 0x0101010101010101, highs = 0x8080808080808080;
		uint64_t pat = ones * (unsigned char)c;
		for (; p < end; p += 8) {
			uint64_t w;
			memcpy(&w, p, sizeof w);
			w ^= pat;
			uint64_t hit = (w - ones) & ~w & highs;
			if (hit != 0) {
				char *q = p + std::countr_zero(hit) / 8;
				return q < end ? q : nullptr;
			}
		}
		return nullptr;
	}
	return (char *)memchr(p, c, (size_t)(end - p));
}

// Each c ends a field, so a record ending in c has an empty last field.
// maynl: the record may hold a newline.
int splitchar(char *p, size_t n, int c, bool maynl)
{
	if (n == 0)
		return 0;
	char *end = p + n;
	bool nl = c != '\n' && maynl && memchr(p, '\n', n) != nullptr;
	Filler f{.flags = fieldflags};
	for (;;) {
		char *q = nl ? nextstop(p, end, c) : findbyte(p, end, c);
		setfield(f, p, (size_t)((q ? q : end) - p));
		if (q == nullptr)
			return f.i;
		*q = '\0';
		p = q + 1;
	}
}

// Every character is a field of its own, each with its own copy.
int splitevery(const char *r)
{
	Filler f{.flags = fieldflags & ~F_NOFREE};
	for (; *r; r++) {
		char *s = (char *)malloc(2);
		if (s == nullptr)
			fatal("out of space for fields in fldbld %d", f.i);
		s[0] = *r;
		s[1] = '\0';
		setfield(f, s, 1);
	}
	return f.i;
}

} // namespace

int refldbld(const char *rec, const char *fs)
{
	size_t n = strlen(rec);
	fitfieldbuf(n, "refldbld");
	fieldbuf[0] = '\0';
	if (n == 0)
		return 0;
	fa *pfa = makedfa(fs, 1);
	if (debuglevel)
		printf("into refldbld, rec = <%s>, pat = <%s>\n", rec, fs);
	int start = getstartstate(pfa);
	char *fr = fieldbuf;
	Filler f{.flags = fieldflags};
	for (;;) {
		if (debuglevel)
			printf("refldbld: i=%d\n", f.i + 1);
		if (!nonemptymatch(pfa, rec)) {
			if (debuglevel)
				printf("no match %s\n", rec);
			size_t rest = strlen(rec);
			memcpy(fr, rec, rest + 1);
			setfield(f, fr, rest);
			setstartstate(pfa, start);
			return f.i;
		}
		// Later searches in this record must not match ^ again.
		setstartstate(pfa, 2);
		if (debuglevel)
			printf("match %s (%d chars)\n", matchstart, matchlen);
		size_t k = (size_t)(matchstart - rec);
		memcpy(fr, rec, k);
		fr[k] = '\0';
		setfield(f, fr, k);
		fr += k + 1;
		rec = matchstart + matchlen;
	}
}

// The prefix split's place: where the next field starts in fieldbuf,
// null once the record ended.
static char *prefixnext, *prefixend;
static bool prefixnl;   // a newline is in the record
// A prefix pays only when most fields stay unsplit: after one that came to
// most of them, or was followed by the whole split anyway, prefixes are
// off (prefixon) for the next PREFIXREST whole splits, and then tried
// again.
bool prefixon = true;
static int prefixskip;
constexpr int PREFIXREST = 1024;

static void prefixoff()
{
	prefixon = false;
	prefixskip = PREFIXREST;
}

bool splitprefix(int m)
{
	if (m > lastfield || m > firstcount || inputFS[0] == '\0' || inputFS[1] != '\0')
		return false;
	if (4 * m > 3 * lastfield) {
		prefixoff();
		return false;
	}
	Cell *r = fldtab[0];
	if (prefixdone == 0) {
		if (!(r->flags & F_STR))
			return false;
		size_t n = textlen(r);
		fitfieldbuf(n, "fldbld");
		memcpy(fieldbuf, r->str, n + 1);
		memset(fieldbuf + n + 1, 0, WORDROOM);
		prefixnext = n > 0 ? fieldbuf : nullptr;
		prefixend = fieldbuf + n;
		bool maynl = !(recordnonl && r->str == recordbuf);
		prefixnl = maynl && memchr(fieldbuf, '\n', n) != nullptr;
	}
	// As splitblank and splitchar do, field by field.
	Filler f{.flags = F_FIELD | F_STR | F_NOFREE | F_NUMQ, .i = prefixdone};
	char *p = prefixnext;
	int c = (unsigned char)inputFS[0];
	while (f.i < m && p != nullptr) {
		if (c == ' ') {
			while (blanks.skip[(unsigned char)*p])
				p++;
			if (*p == '\0') {
				p = nullptr;
				break;
			}
			char *start = p;
			p = fieldend(p);
			setfield(f, start, (size_t)(p - start));
			p = *p == '\0' ? nullptr : (*p = '\0', p + 1);
		} else {
			char *q = prefixnl && c != '\n' ? nextstop(p, prefixend, c)
							 : findbyte(p, prefixend, c);
			setfield(f, p, (size_t)((q ? q : prefixend) - p));
			p = q ? (*q = '\0', q + 1) : nullptr;
		}
	}
	prefixnext = p;
	prefixdone = f.i;
	return f.i >= m;
}

void fldbld()
{
	if (fieldsvalid)
		return;
	if (prefixdone > 0) {
		prefixoff();
		prefixdone = 0;
	} else if (!prefixon && --prefixskip == 0) {
		prefixon = true;
	}
	Cell *r = fldtab[0];
	if (!(r->flags & F_STR))
		getsval(r);
	const char *rec = r->str;
	size_t n = textlen(r);
	int i;
	fieldflags = F_FIELD | F_STR | F_NOFREE | (leanmode ? F_NUMQ : 0);
	if (inputFS[0] != '\0' && inputFS[1] != '\0') {
		i = refldbld(rec, inputFS);
	} else {
		fitfieldbuf(n, "fldbld");
		if (inputFS[0] == '\0') {
			i = splitevery(rec);
		} else {
			memcpy(fieldbuf, rec, n + 1);
			memset(fieldbuf + n + 1, 0, WORDROOM);
			bool maynl = !(leanmode && recordnonl && rec == recordbuf);
			i = inputFS[0] == ' ' ? splitblank(fieldbuf)
					      : splitchar(fieldbuf, n, (unsigned char)inputFS[0], maynl);
		}
	}
	if (i > nfieldcells)
		fatal("record `%.30s...' has too many fields; can't happen", rec);
	clearstale(i);
	fieldsvalid = true;
	if (!leanmode)   // else each field is tested when first read as a number
		for (int k = 1; k <= i; k++)
			numtest(fldtab[k]);
	setnum(nfcell, i);
	if (debuglevel)
		for (int k = 0; k <= i; k++)
			printf("field %d (%s): |%s|\n", k, fldtab[k]->name, fldtab[k]->str);
}

void numtest(Cell *c)
{
	double v;
	bool given = c->flags & F_NOFREE;
	c->flags &= ~F_NUMQ;
	if (given && strnum(c->str, &v)) {
		c->num = v;
		c->flags |= F_NUM;
	}
}

