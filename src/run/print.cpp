// The print statement. Each value's string goes straight to the stream,
// separated by OFS and ended by ORS; a redirected print is flushed at once,
// standard output is not. A redirected print whose operands could close or
// open streams gathers its line first and chooses the stream after.
#include <cstdlib>
#include <cstring>
#include "base/diag.h"
#include "base/options.h"
#include "front/node.h"
#include "io/streams.h"
#include "lean/lean.h"
#include "records/records.h"
#include "run/handlers.h"
#include "run/hold.h"
#include "run/run.h"
#include "values/cell.h"

// `print` and `print $0`, the commonest statement of all: the reference
// to $0 is not evaluated, since all it does is yield fldtab[0].
void putrecord(FILE *fh)
{
	Cell *r = recordcell();
	const char *s = (r->flags & F_STR) && recordvalid ? r->str : getsval(r);
	putstrn(s, textlen(r), fh);
	putsep(getORS(), fh);
}

// A cell's text to fh. A whole number with no text yet is written from a
// buffer of its own and not given one: its text would be the same made
// at any time, and a count printed for each element of a large array would
// keep a string in every element.
static inline void putcell(Cell *y, FILE *fh)
{
	if ((y->flags & (F_NUM | F_STR)) == F_NUM && leanmode && smallwhole(y->num)) {
		char buf[WHOLESIZE];
		const char *s = wholetext(y->num, buf);
		putstrn(s, (size_t)(buf + WHOLESIZE - 1 - s), fh);
		return;
	}
	const char *s = strval(y);
	putstrn(s, textlen(y), fh);
}

// The operands' texts to fh, separated by OFS and ended by ORS.
[[gnu::noinline]] static void putlist(Node *list, FILE *fh)
{
	for (Node *x = list; x; x = x->next) {
		Cell *y = evalnode(x);
		putcell(y, fh);
		tempfree(y);
		putsep(x->next ? getOFS() : getORS(), fh);
	}
}

// A line being gathered: on the stack while short. Each print has its own,
// since a function called by an operand may print as well.
struct Line {
	char local[256];
	char *buf = local;
	size_t len = 0, size = sizeof local;
	Line() = default;
	~Line() { if (buf != local) free(buf); }
	Line(const Line &) = delete;
	Line &operator=(const Line &) = delete;

	void add(const char *s)
	{
		size_t n = strlen(s);
		if (len + n > size) {
			size_t nsize = 2 * (len + n);
			char *nb = (char *)malloc(nsize);
			if (nb == nullptr)
				fatal("out of memory in print");
			memcpy(nb, buf, len);
			if (buf != local)
				free(buf);
			buf = nb;
			size = nsize;
		}
		memcpy(buf + len, s, n);
		len += n;
	}
};

// The destination is evaluated first and its name kept; then the
// operands, whose functions may close that very stream (or open others
// into the entry it held); the line goes to the stream the name gives
// now, opened anew when it was closed, as a print after the close would.
[[gnu::noinline]] static FILE *putgathered(Node **a, int mode)
{
	Cell *d = evalnode(a[2]);
	HeldText name(d, true);
	Line line;
	for (Node *x = a[0]; x; x = x->next) {
		Cell *y = evalnode(x);
		line.add(strval(y));
		tempfree(y);
		line.add(x->next ? getOFS() : getORS());
	}
	FILE *fh = outnamed(mode, name.s);
	fwrite(line.buf, 1, line.len, fh);
	tempfree(d);
	return fh;
}

Cell *printop(Node **a, int)
{
	int mode = a[1] ? (int)ptoi(a[1]) : 0;
	FILE *fh = stdout;
	if (!mode && a[0] && a[0]->next == nullptr && leanmode && isrecordnode(a[0])) {
		putrecord(fh);
	} else if (!mode) {
		putlist(a[0], fh);
	} else {
		if (listinterferes(a[0])) {
			fh = putgathered(a, mode);
		} else {
			fh = outstream(mode, a[2]);
			putlist(a[0], fh);
		}
		fflush(fh);
	}
	if (streamerror(fh))
		fatal("write error on %s", streamname(fh));
	return truecell;
}
