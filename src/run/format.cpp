// printf and sprintf. format cuts each conversion out of the
// program's format, but the C formatter never sees the program's text: it
// gets a conversion rebuilt from the safe parts (flags, width, precision,
// the one length modifier the conversion needs) and exactly one value of
// the type that conversion names. The program's own text of a
// conversion is kept only for warnings and unknown conversions.
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <type_traits>
#include "base/diag.h"
#include "base/growbuf.h"
#include "base/platform.h"
#include "front/node.h"
#include "io/streams.h"
#include "records/records.h"
#include "run/fixed.h"
#include "run/format.h"
#include "run/handlers.h"
#include "run/hold.h"
#include "run/run.h"
#include "values/cell.h"

int fmtclass(int letter)
{
	switch (letter) {
	case 'e': case 'f': case 'g': case 'E': case 'G': return C_FLOAT;
	case 'd': case 'i': return C_LONG;
	case 'o': case 'u': case 'x': case 'X': return C_INT;
	case 's': return C_STRING;
	case 'c': return C_CHAR;
	default: return C_WEIRD;
	}
}

// The flags that mean something for a class; the others are dropped
// (the C formatter leaves them undefined).
static const char *classflags(int cl, int letter)
{
	switch (cl) {
	case C_FLOAT: return "-+ #0";
	case C_LONG: return "-+ 0";
	case C_INT: return letter == 'u' ? "-0" : "-#0";
	default: return "-";
	}
}

// A width or precision in decimal, without the C formatter.
static char *putdec(char *p, long v)
{
	if (v < 0)
		return p + snprintf(p, 24, "%ld", v);
	char d[24], *e = d + sizeof d, *q = e;
	do
		*--q = (char)('0' + v % 10);
	while ((v /= 10) != 0);
	memcpy(p, q, (size_t)(e - q));
	return p + (e - q);
}

int buildspec(const Spec &sp, char *out)
{
	int cl = fmtclass(sp.letter);
	const char *ok = classflags(cl, sp.letter);
	char *p = out;
	*p++ = '%';
	const bool set[5] = {sp.minus, sp.plus, sp.space, sp.alt, sp.zero};
	for (int i = 0; i < 5; i++)
		if (set[i] && strchr(ok, "-+ #0"[i]))
			*p++ = "-+ #0"[i];
	if (sp.width >= 0)
		p = putdec(p, sp.width);
	if (sp.prec >= 0 && cl != C_CHAR) {
		*p++ = '.';
		p = putdec(p, sp.prec);
	}
	if (cl == C_LONG || (cl == C_INT && sp.lmod))
		*p++ = 'l';
	*p++ = cl == C_LONG ? 'd' : (char)sp.letter;
	*p = 0;
	return (int)(p - out);
}

// Text: a growable string, on the stack while short.
void Text::add(const char *s, long n)
{
	if (len + n + 1 > cap) {
		long ncap = cap * 2 > len + n + 1 ? cap * 2 : len + n + 1;
		char *np = ncap <= INT_MAX ? (char *)malloc((size_t)ncap) : nullptr;
		if (!np)
			fatal("format item %.30s... ran format() out of memory", fmt);
		memcpy(np, p, (size_t)len);
		if (p != small)
			free(p);
		p = np;
		cap = ncap;
	}
	memcpy(p + len, s, (size_t)n);
	len += n;
	p[len] = 0;
}

static bool isletter(int c)
{
	return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The next argument for a '*', as the build's int.
static int starvalue(Node **args, const char *fmt)
{
	if (!*args)
		fatal("not enough args in printf(%s)", fmt);
	Cell *x = evalnode(*args);
	*args = (*args)->next;
	int v = plat::toint(getfval(x));
	tempfree(x);
	return v;
}

// Digits of a width or precision: a digit after a non-digit starts a new
// number; values stop growing just past the limit.
static void adddigit(long *f, int prev, int c)
{
	if (*f < 0 || prev < '0' || prev > '9')
		*f = 0;
	if (*f <= MAXWIDTH)
		*f = *f * 10 + (c - '0');
}

// One character of a conversion other than its letter and a '*'.
static void specchar(Spec *sp, int c, int prev, bool *inprec, bool *started)
{
	if (c >= '0' && c <= '9' && (c != '0' || *started || *inprec)) {
		adddigit(*inprec ? &sp->prec : &sp->width, prev, c);
		*started |= !*inprec;
	} else if (c == '.') {
		*inprec = true;
		sp->prec = 0;
	} else if (!*started && !*inprec) {
		sp->minus |= c == '-';
		sp->plus |= c == '+';
		sp->space |= c == ' ';
		sp->alt |= c == '#';
		sp->zero |= c == '0';
	}
}

// The usual conversion, flags then width, precision and letter with no
// '*' or length modifier, read in one pass (as the general reading would);
// null for any other.
static const char *plainspec(const char *s, Spec *sp, Text *raw)
{
	const char *p = s + 1;
	for (;; p++) {
		switch (*p) {
		case '-': sp->minus = true; continue;
		case '+': sp->plus = true; continue;
		case ' ': sp->space = true; continue;
		case '#': sp->alt = true; continue;
		case '0': sp->zero = true; continue;
		}
		break;
	}
	for (int prev = 0; *p >= '0' && *p <= '9'; prev = *p++)
		adddigit(&sp->width, prev, *p);
	if (*p == '.') {
		sp->prec = 0;
		for (p++; *p >= '0' && *p <= '9'; p++)
			adddigit(&sp->prec, '0', *p);
	}
	int c = (unsigned char)*p;
	if (!isletter(c) || c == 'l' || c == 'h' || c == 'L')
		return nullptr;
	sp->letter = c;
	if (fmtclass(c) == C_WEIRD)   // the program's text is shown only then
		raw->add(s, p + 1 - s);
	return p + 1;
}

const char *cutspec(const char *s, Spec *sp, Text *raw, Node **args)
{
	if (const char *e = plainspec(s, sp, raw))
		return e;
	*sp = Spec();
	bool inprec = false, started = false;
	int prev = '%';
	raw->add('%');
	for (s++; *s; s++) {
		int c = (unsigned char)*s;
		if (isletter(c) && c != 'l' && c != 'h' && c != 'L') {
			raw->add((char)c);
			sp->letter = c;
			sp->lmod = prev == 'l';
			return s + 1;
		}
		if (c == '*') {
			// Its value's digits stand in the conversion text, joining
			// digits written next to them (%5*d with 3 is %53d). A
			// negative precision counts as none given.
			int v = starvalue(args, raw->fmt);
			char num[16];
			int n = snprintf(num, sizeof num, "%d", v);
			raw->add(num, n);
			if (inprec && v < 0) {
				sp->prec = -1;
				prev = c;
				continue;
			}
			for (int i = 0; i < n; i++) {
				specchar(sp, num[i], prev, &inprec, &started);
				prev = num[i];
			}
			continue;
		}
		raw->add((char)c);
		specchar(sp, c, prev, &inprec, &started);
		prev = c;
	}
	sp->letter = 0;
	return s;
}

namespace {
// The output: a caller-owned buffer that always has room for the
// terminating NUL after len bytes.
struct Out {
	char **buf;
	int *size;
	int len;
};
}

// Room for n more bytes and the NUL; a failure is fatal "out of memory
// in format", or with what null handed back as null.
static char *room(Out &o, long n, const char *what = "format")
{
	long need = (long)o.len + n + 1;
	if (need > *o.size) {
		char *pos = *o.buf + o.len;
		if (need > INT_MAX - recordsize ||
		    !growbuf(o.buf, o.size, need, recordsize, &pos, what)) {
			if (what)
				fatal("out of memory in %s", what);
			return nullptr;
		}
	}
	return *o.buf + o.len;
}

static void append(Out &o, const char *s, long n)
{
	memcpy(room(o, n), s, (size_t)n);
	o.len += (int)n;
}

// One conversion by the C formatter: measured in the room there is,
// redone once in room made for the whole text. Only the bytes up to the
// conversion's own NUL are kept (a %c of a zero code gives only padding).
template <class T>
static void put(Out &o, const char *spec, T v)
{
	long avail = (long)*o.size - o.len;
	int n = snprintf(*o.buf + o.len, (size_t)avail, spec, v);
	if (n < 0)
		fatal("out of memory in format");
	if (n >= avail)
		snprintf(room(o, n), (size_t)n + 1, spec, v);
	o.len += (int)strnlen(*o.buf + o.len, (size_t)n);
}

// n bytes at s, padded with blanks to the width (left-justified with -):
// what the C formatter makes of a %s or a %c, done directly.
static void padded(Out &o, const Spec &sp, const char *s, long n)
{
	long pad = sp.width > n ? sp.width - n : 0;
	char *p = room(o, n + pad);
	if (!sp.minus) {
		memset(p, ' ', (size_t)pad);
		p += pad;
	}
	memcpy(p, s, (size_t)n);
	if (sp.minus)
		memset(p + n, ' ', (size_t)pad);
	o.len += (int)(n + pad);
}

// A number's text laid out by the flags: the sign (or + or blank), zeros,
// the digits, and the width filled with blanks (on the right with -), or
// with zeros after the sign when zerofill.
static void layout(Out &o, const Spec &sp, char sign, long zeros, const char *digits,
		   long nd, bool zerofill)
{
	long body = (sign ? 1 : 0) + zeros + nd;
	long pad = sp.width > body ? sp.width - body : 0;
	if (pad && zerofill && !sp.minus) {
		zeros += pad;
		pad = 0;
	}
	char *p = room(o, pad + (sign ? 1 : 0) + zeros + nd);
	char *start = p;
	if (!sp.minus) {
		memset(p, ' ', (size_t)pad);
		p += pad;
	}
	if (sign)
		*p++ = sign;
	memset(p, '0', (size_t)zeros);
	p += zeros;
	memcpy(p, digits, (size_t)nd);
	p += nd;
	if (sp.minus) {
		memset(p, ' ', (size_t)pad);
		p += pad;
	}
	o.len += (int)(p - start);
}

static char signof(const Spec &sp, bool negative)
{
	return negative ? '-' : sp.plus ? '+' : sp.space ? ' ' : 0;
}

// %d and %i of v, done directly: the precision's leading zeros (a zero
// precision shows no digit for 0); the 0 flag counts only without one.
static void putlong(Out &o, const Spec &sp, long v)
{
	char d[24], *e = d + sizeof d, *q = e;
	unsigned long u = v < 0 ? 0UL - (unsigned long)v : (unsigned long)v;
	for (; u; u /= 10)
		*--q = (char)('0' + u % 10);
	long nd = e - q;
	long prec = sp.prec < 0 ? 1 : sp.prec;
	long zeros = prec > nd ? prec - nd : 0;
	layout(o, sp, signof(sp, v < 0), zeros, q, nd, sp.zero && sp.prec < 0);
}

// %f done directly, when its digits can be made exactly (fixed.h);
// false leaves it to the C formatter.
static bool putfixed(Out &o, const Spec &sp, double v)
{
	char d[64];
	int n = fixeddigits(v, sp.prec < 0 ? 6 : (int)sp.prec, sp.alt, d);
	if (n < 0)
		return false;
	layout(o, sp, signof(sp, std::signbit(v)), 0, d, n, sp.zero);
	return true;
}

static void checkwidth(const Spec &sp, const char *fmt)
{
	if (sp.width > MAXWIDTH || sp.prec > MAXWIDTH)
		fatal("width or precision too large in printf(%s)", fmt);
}

static void putstring(Out &o, Spec sp, const char *s, const char *fmt)
{
	size_t n = strlen(s);
	if (sp.prec > (long)n)
		sp.prec = -1;  // a precision beyond the string changes nothing
	long shown = sp.prec >= 0 ? sp.prec : (long)n;
	long need = shown > sp.width ? shown : sp.width;
	if (sp.width <= MAXWIDTH && !room(o, need, nullptr))
		fatal("huge string/format (%ld chars) in printf %.30s... ran format() out of memory", need, s);
	if (sp.width < 0 && sp.prec < 0) {
		append(o, s, (long)n);
		return;
	}
	checkwidth(sp, fmt);
	padded(o, sp, s, shown);
}

// %c: a number gives its character (low 8 bits of the value's integer),
// the value 0 exactly one NUL byte whatever the width; a string gives its
// first character, and the empty string only the padding.
static void putchr(Out &o, const Spec &sp, Cell *x, const char *spec)
{
	unsigned char code;
	numready(x);
	if (x->flags & F_NUM) {
		double v = getfval(x);
		if (v == 0) {
			append(o, "", 1);
			return;
		}
		code = (unsigned char)plat::tobits(v);
	} else {
		code = (unsigned char)getsval(x)[0];
	}
	if (code != 0) {
		char c = (char)code;
		padded(o, sp, &c, 1);
		return;
	}
	put(o, spec, (int)code);
}

static void convert(Out &o, const Spec &sp, const Text &raw, Cell *x)
{
	int cl = fmtclass(sp.letter);
	if (cl == C_WEIRD) {
		append(o, raw.p, raw.len);
		const char *s = strval(x);
		append(o, s, (long)strlen(s));
		return;
	}
	if (cl == C_STRING) {
		putstring(o, sp, strval(x), raw.fmt);
		return;
	}
	checkwidth(sp, raw.fmt);
	if (cl == C_LONG) {
		putlong(o, sp, (long)plat::tolong(getfval(x)));
		return;
	}
	if (cl == C_FLOAT) {
		double v = getfval(x);
		if (sp.letter != 'f' || !putfixed(o, sp, v)) {
			char spec[80];
			buildspec(sp, spec);
			put(o, spec, v);
		}
		return;
	}
	char spec[80];
	buildspec(sp, spec);
	switch (cl) {
	case C_INT:
		// With l the build's long (all of it); without, the low bits of
		// the build's unsigned int.
		if (sp.lmod)
			put(o, spec, (unsigned long)(std::make_unsigned_t<plat::klong>)plat::tolong(getfval(x)));
		else
			put(o, spec, (unsigned)(std::make_unsigned_t<plat::kint>)plat::tobits(getfval(x)));
		break;
	case C_CHAR:
		putchr(o, sp, x, spec);
		break;
	}
}

int format(char **buf, int *size, const char *fmt, Node *args)
{
	Out o{buf, size, 0};
	const char *s = fmt;
	while (*s) {
		if (*s != '%') {
			const char *e = strchr(s, '%');
			long n = e ? e - s : (long)strlen(s);
			append(o, s, n);
			s += n;
			continue;
		}
		if (s[1] == '%') {
			append(o, "%", 1);
			s += 2;
			continue;
		}
		Spec sp;
		Text raw(fmt);
		s = cutspec(s, &sp, &raw, &args);
		if (fmtclass(sp.letter) == C_WEIRD)
			warning("weird printf conversion %s", raw.p);
		if (!args)
			fatal("not enough args in printf(%s)", fmt);
		Cell *x = evalnode(args);
		args = args->next;
		convert(o, sp, raw, x);
		tempfree(x);
		if (!sp.letter)
			break;
	}
	*room(o, 0) = 0;
	for (; args; args = args->next)
		tempfree(evalnode(args));
	return o.len;
}

// The output buffer of one printf or sprintf: the shared one when it is
// free, so that ordinary calls never allocate; a private one for a call
// made while another is formatting (a function in its arguments).
static char *sharedbuf;
static int sharedsize;
static bool sharedbusy;

namespace {
struct Outbuf {
	char *buf;
	int size;
	bool shared;
	explicit Outbuf(const char *what);
	~Outbuf();
	Outbuf(const Outbuf &) = delete;
	Outbuf &operator=(const Outbuf &) = delete;
};
}

Outbuf::Outbuf(const char *what)
{
	shared = !sharedbusy;
	// A private buffer starts small and grows as text is written: a call
	// nested through recursion holds it while its arguments run.
	long want = shared ? 3L * recordsize : 64;
	if (shared && sharedbuf) {
		buf = sharedbuf;
		size = sharedsize;
	} else {
		buf = want <= INT_MAX ? (char *)malloc((size_t)want) : nullptr;
		if (!buf)
			fatal("out of memory in %s", what);
		size = (int)want;
	}
	sharedbusy |= shared;
}

Outbuf::~Outbuf()
{
	if (!shared) {
		free(buf);
		return;
	}
	// A buffer grown far beyond the usual is not kept for good.
	if (size > 64L * recordsize) {
		free(buf);
		buf = nullptr;
		size = 0;
	}
	sharedbuf = buf;
	sharedsize = size;
	sharedbusy = false;
}

// A constant format is cut into its pieces once: literal runs and
// conversions of the usual form (plainspec), kept by the constant's
// text, which never changes. A format with any other conversion is
// marked and cut on every call.
namespace {
struct Piece {
	const char *s;   // the literal's bytes, or the conversion's text
	long n;
	bool spec;
	Spec sp;
};
struct CutFormat {
	const char *text = nullptr;   // the constant's text: the key
	Piece *pieces = nullptr;      // null when the format is not cut once
	int npieces = 0;
	int busy = 0;                 // calls using it (a printf in another's arguments)
};
constexpr int NCUT = 32;
CutFormat cutformats[NCUT];
}

// The pieces of fmt, or a CutFormat without pieces. A place in use by
// a call still formatting is not taken.
static CutFormat *cutformat(const char *fmt)
{
	static CutFormat uncut;
	CutFormat *cf = &cutformats[((uintptr_t)fmt >> 4) % NCUT];
	if (cf->text == fmt)
		return cf;
	if (cf->busy)
		return &uncut;
	free(cf->pieces);
	*cf = CutFormat{fmt};
	int n = 0, cap = 8;
	Piece *pc = (Piece *)malloc(sizeof(Piece) * (size_t)cap);
	for (const char *s = fmt; pc && *s;) {
		if (n == cap) {
			Piece *np = (Piece *)realloc(pc, sizeof(Piece) * (size_t)(cap *= 2));
			if (np == nullptr)
				free(pc);
			pc = np;
			if (pc == nullptr)
				return cf;   // no room: cut on every call
		}
		Piece *p = &pc[n++];
		if (*s != '%') {
			const char *e = strchr(s, '%');
			*p = Piece{s, e ? e - s : (long)strlen(s), false, Spec()};
		} else if (s[1] == '%') {
			*p = Piece{s, 1, false, Spec()};
			s++;
		} else {
			Text raw(fmt);
			p->spec = true;
			p->sp = Spec();
			const char *e = plainspec(s, &p->sp, &raw);
			if (e == nullptr) {
				free(pc);
				return cf;   // cut on every call
			}
			p->n = e - s;
		}
		p->s = s;
		s += p->n;
	}
	cf->pieces = pc;
	cf->npieces = n;
	return cf;
}

// format, by the pieces of a constant format: the same output, warnings
// and errors in the same order.
static int formatcut(char **buf, int *size, const char *fmt, const CutFormat *cf, Node *args)
{
	Out o{buf, size, 0};
	for (int i = 0; i < cf->npieces; i++) {
		const Piece &p = cf->pieces[i];
		if (!p.spec) {
			append(o, p.s, p.n);
			continue;
		}
		Text raw(fmt);
		if (fmtclass(p.sp.letter) == C_WEIRD) {
			raw.add(p.s, p.n);
			warning("weird printf conversion %s", raw.p);
		}
		if (!args)
			fatal("not enough args in printf(%s)", fmt);
		Cell *x = evalnode(args);
		args = args->next;
		convert(o, p.sp, raw, x);
		tempfree(x);
	}
	*room(o, 0) = 0;
	for (; args; args = args->next)
		tempfree(evalnode(args));
	return o.len;
}

// Format by the list: the format expression, then its arguments.
static int formatlist(Node *list, Outbuf &ob)
{
	Cell *x = evalnode(list);
	HeldCell pin(list, x);
	HeldText fmt(x, listinterferes(list->next));
	int len;
	CutFormat *cf;
	if (leanmode && isconstnode(list) && (x->flags & F_STR) && fmt.s == x->str
	    && (cf = cutformat(fmt.s))->pieces) {
		struct Busy {
			CutFormat *cf;
			~Busy() { cf->busy--; }
		} busy{cf};
		cf->busy++;
		len = formatcut(&ob.buf, &ob.size, fmt.s, cf, list->next);
	} else
		len = format(&ob.buf, &ob.size, fmt.s, list->next);
	tempfree(x);
	return len;
}

Cell *krellsprintf(Node **a, int)
{
	Outbuf ob("krellsprintf");
	formatlist(a[0], ob);
	// The result ends at the first NUL (a %c of 0 cuts it there).
	Cell *y = newtemp();
	settext(y, tostring(ob.buf));
	y->flags = F_STR;
	return y;
}

Cell *krellprintf(Node **a, int)
{
	Outbuf ob("krellprintf");
	int len = formatlist(a[0], ob);
	if (!a[1]) {
		fwrite(ob.buf, 1, (size_t)len, stdout);
		if (ferror(stdout))
			fatal("write error on stdout");
		return truecell;
	}
	FILE *fh = outstream((int)ptoi(a[1]), a[2]);
	fwrite(ob.buf, 1, (size_t)len, fh);
	fflush(fh);
	if (ferror(fh))
		fatal("write error on %s", streamname(fh));
	return truecell;
}

void resetformat()
{
	for (CutFormat &cf : cutformats) {   // no call is formatting
		free(cf.pieces);
		cf = CutFormat{};
	}
	free(sharedbuf);
	sharedbuf = nullptr;
	sharedsize = 0;
	sharedbusy = false;
}
