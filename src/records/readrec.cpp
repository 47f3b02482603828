// readrec: one record from a stream, ended by RS: one character, a blank
// line when RS is empty (paragraph mode), or a match of RS as a regular
// expression when it is longer. The bytes are taken straight from the
// stream's stdio buffer, a memchr per span rather than a call per byte, so
// a stream shared with getline never loses buffered data.
#include <climits>
#include <cstring>
#include "base/diag.h"
#include "base/growbuf.h"
#include "base/options.h"
#include "base/platform.h"
#include "io/inbuf.h"
#include "records/records.h"
#include "regex/regex.h"
#include "values/cell.h"

namespace {

// The record being read: the caller's buffer and size, and the used length.
struct Rec {
	char **buf;
	int *size;
	long len;
};

// The main loop passes recordsize itself as the size, so a grown record
// buffer also raises the step: the buffer doubles.
inline void reserve(Rec &r, long need, const char *tag)
{
	if (need > *r.size)
		growrecord(r.buf, r.size, need, tag);
}

inline void append(Rec &r, const char *p, size_t n)
{
	reserve(r, r.len + (long)n + 1, "readrec 1");
	memcpy(*r.buf + r.len, p, n);
	r.len += (long)n;
}

inline void appendc(Rec &r, int c)
{
	reserve(r, r.len + 1, "readrec 1");
	(*r.buf)[r.len++] = (char)c;
}

// End of file, or a read error, which must not pass for the end of input.
int atend(FILE *fh)
{
	if (ferror(fh))
		fatal("read error on %s", inputname(fh));
	return EOF;
}

// The next byte, consumed, or EOF.
inline int nextc(FILE *fh)
{
	const char *p = inbuf::begin(fh);
	if (p < inbuf::end(fh)) {
		inbuf::consume(fh, 1);
		return (unsigned char)*p;
	}
	int c = inbuf::fill(fh);
	return c == EOF ? atend(fh) : c;
}

// Append bytes up to the separator, which is consumed and not stored.
// Returns false at end of file. *seen is set once any byte was read.
bool scanto(FILE *fh, int sep, Rec &r, bool *seen)
{
	for (;;) {
		const char *p = inbuf::begin(fh), *e = inbuf::end(fh);
		if (p < e) {
			*seen = true;
			const char *q = (const char *)memchr(p, sep, (size_t)(e - p));
			size_t n = (size_t)((q ? q : e) - p);
			append(r, p, n);
			inbuf::consume(fh, q ? n + 1 : n);
			if (q)
				return true;
			continue;
		}
		int c = inbuf::fill(fh);
		if (c == EOF)
			return atend(fh), false;
		*seen = true;
		if (c == sep)
			return true;
		appendc(r, c);
	}
}

// Paragraph mode: leading newlines are dropped; a newline followed by
// another (or by the end) ends the record; a single newline is kept.
void readpara(FILE *fh, Rec &r, bool *seen)
{
	int c;
	while ((c = nextc(fh)) == '\n')
		;
	if (c == EOF)
		return;
	*seen = true;
	appendc(r, c);
	while (scanto(fh, '\n', r, seen)) {
		c = nextc(fh);
		if (c == '\n' || c == EOF)
			return;
		reserve(r, r.len + 2, "readrec 2");
		(*r.buf)[r.len++] = '\n';
		(*r.buf)[r.len++] = (char)c;
	}
}

// The stream's buffered bytes, at most what a record buffer can still
// take beside the len bytes it holds (the 16-bit build's texts are short).
size_t peekable(FILE *fh, long len)
{
	size_t n = (size_t)(inbuf::end(fh) - inbuf::begin(fh));
	long room = (long)(plat::maxtext - 1 - len);
	return room > 0 && (size_t)room < n ? (size_t)room : n;
}

// RS as a regular expression: the record ends at the leftmost-longest
// match. The stream's buffered bytes are searched in place; when a match
// may go on past them, they are copied after the record (still unread in
// the stream) and searched there together with the next ones. kept counts
// the record's bytes taken from the stream: a match that ends before them
// hands the rest back. Returns false at end of file.
bool scanre(FILE *fh, fa *f, Rec &r, bool *seen)
{
	long from = 0, kept = 0;
	const char *at;
	long len;
	for (;;) {
		const char *p = inbuf::begin(fh);
		size_t n = peekable(fh, r.len);
		bool eof = false;
		if (n > 0 && r.len == 0) {
			*seen = true;
			if (spanmatch(f, p, p + n, false, &at, &len)) {
				append(r, p, (size_t)(at - p));
				inbuf::consume(fh, (size_t)(at + len - p));
				return true;
			}
			from = at - p;
			append(r, p, n);
			inbuf::consume(fh, n);
			kept = r.len;
			continue;
		}
		if (n > 0) {
			*seen = true;
			append(r, p, n);
		} else {
			int c = inbuf::fill(fh);
			if (c == EOF) {
				atend(fh);
				eof = true;
			} else {
				*seen = true;
				appendc(r, c);
				kept = r.len;
				if (inbuf::begin(fh) < inbuf::end(fh))
					continue;   // the rest of the refill comes with it
			}
		}
		int got = spanmatch(f, *r.buf + from, *r.buf + r.len, eof, &at, &len);
		long taken = r.len - kept;   // searched, still in the stream
		if (got) {
			long stop = (at - *r.buf) + len;
			if (stop >= kept)
				inbuf::consume(fh, (size_t)(stop - kept));
			else
				inbuf::unread(fh, *r.buf + stop, (size_t)(kept - stop));
			r.len = at - *r.buf;
			return true;
		}
		if (eof)
			return false;
		from = at - *r.buf;
		inbuf::consume(fh, (size_t)taken);
		kept = r.len;
	}
}

} // namespace

void growrecord(char **buf, int *size, long need, const char *tag)
{
	long step = recordsize;
	long rounded = step > 0 && need % step ? (need / step + 1) * step : need;
	// The last step may stop short at the largest size a build can hold.
	if (rounded > plat::maxtext && need <= plat::maxtext)
		growbuf(buf, size, plat::maxtext, 0, nullptr, tag);
	else
		growbuf(buf, size, need, (int)step, nullptr, tag);
}

// A whole record already in the stream's buffer, the common case: one
// memchr and one copy. False (nothing consumed) when the separator is not
// there yet.
static bool wholerecord(FILE *fh, int sep, Rec &r)
{
	const char *p = inbuf::begin(fh), *e = inbuf::end(fh);
	if (p >= e)
		return false;
	const char *q = (const char *)memchr(p, sep, (size_t)(e - p));
	if (q == nullptr)
		return false;
	size_t n = (size_t)(q - p);
	reserve(r, (long)n + 1, "readrec 1");
	memcpy(*r.buf, p, n);
	r.len = (long)n;
	inbuf::consume(fh, n + 1);
	return true;
}

long readlen;
bool readnul;
int readsep = -1;

void nulwarning(double n, const char *kind, const char *name)
{
	warning("NUL byte in input record %.30g, %s %s: the rest of the record is dropped", n,
		kind, name);
}

int readbody(char **buf, int *size, FILE *inf)
{
	Rec r{buf, size, 0};
	bool seen = false;
	const char *rs = getRS();
	int sep = (unsigned char)*rs;
	int single = sep != '\0' && rs[1] == '\0' ? sep : -1;
	if (single >= 0 && wholerecord(inf, sep, r))
		seen = true;
	else if (sep == '\0')
		readpara(inf, r, &seen);
	else if (single < 0) {
		if (!scanre(inf, makedfa(rs, 1), r, &seen))
			seen = r.len > 0;
	} else if (!scanto(inf, sep, r, &seen))
		seen = r.len > 0;
	reserve(r, r.len + 1, "readrec 3");
	(*buf)[r.len] = '\0';
	readlen = r.len;
	readnul = memchr(*buf, '\0', (size_t)r.len) != nullptr;
	readsep = single;
	int got = seen ? 1 : 0;
	if (debuglevel)
		printf("readrec saw <%s>, returns %d\n", *buf, got);
	return got;
}

int readrec(char **buf, int *size, FILE *inf)
{
	checkFS(getFS());
	return readbody(buf, size, inf);
}

void checkFS(const char *fs)
{
	for (size_t n = 0; fs[n] != '\0'; n++)
		if (n + 1 >= sizeof inputFS)
			fstoolong(fs);
}

void fstoolong(const char *fs)
{
	fatal("field separator %.10s... is too long", fs);
}
