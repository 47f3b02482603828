// getline in its six forms. A read whose text becomes $0 starts a new
// record (fields stale, FS taken for the split); a read into a variable
// leaves the current record and its fields as they are. Input text that
// looks numeric also carries its number, wherever it is assigned.
#include <cstdlib>
#include "base/diag.h"
#include "base/platform.h"
#include "front/node.h"
#include "io/streams.h"
#include "records/records.h"
#include "run/handlers.h"
#include "run/run.h"
#include "values/cell.h"

// One line buffer is kept between calls; a getline run while another one
// holds it (in the evaluation of its target) takes a fresh one.
static char *sparebuf;
static int sparesize;

static char *takebuf(int *size)
{
	char *buf = sparebuf;
	if (buf && sparesize >= recordsize) {
		sparebuf = nullptr;
		*size = sparesize;
		return buf;
	}
	free(sparebuf);
	sparebuf = nullptr;
	buf = (char *)malloc(recordsize);
	if (!buf)
		fatal("out of memory in getline");
	*buf = '\0';
	*size = recordsize;
	return buf;
}

static void givebuf(char *buf, int size)
{
	if (sparebuf) {
		free(buf);
		return;
	}
	sparebuf = buf;
	sparesize = size;
}

// The length of the line the last read stored: its text ends at a NUL
// byte read, if any.
static size_t readlength()
{
	return readnul ? NOLEN : (size_t)readlen;
}

// A line read is input: a strnum when it looks numeric.
static void setinput(Cell *c, const char *text)
{
	setsval(c, text);
	markstrnum(c);
}

// A plain variable takes the line's buffer itself, and its old string,
// when as large, becomes the next buffer: a loop reading lines into one
// variable copies each line once, out of the stream. Elements, fields and
// parameters are assigned a copy (an element holding a whole buffer would
// cost its size in every element).
static bool takeline(Node *target, char **buf, int *size, size_t len)
{
	if (!leanmode || !isvalue(target))
		return false;
	Cell *x = evalnode(target);
	constexpr int special = F_ARRAY | F_FUNC | F_FIELD | F_RECORD | F_CONST;
	if (x->kind != K_CELL || istemp(x) || (x->flags & special) || !(x->flags & (F_NUM | F_STR)))
		return false;
	char *old = (x->flags & F_NOFREE) ? nullptr : x->str;
	x->flags |= F_NOFREE;   // becomes the next buffer, or is freed below
	takestring(x, *buf, len);
	markstrnum(x);
	size_t room = textroom(old);
	if (room >= (size_t)recordsize && room <= (size_t)plat::maxtext) {
		*buf = old;
		*size = (int)room;
	} else {
		free(old);
		*buf = nullptr;
		*size = 0;
	}
	return true;
}

// len is the line's length, or NOLEN when not known.
static void assignline(Node *target, char **buf, int *size, size_t len)
{
	if (takeline(target, buf, size, len))
		return;
	Cell *x = evalnode(target);
	setinput(x, *buf);
	tempfree(x);
}

// getline < file, getline var < file, cmd | getline, cmd | getline var.
static int getredirected(Node **a, char **buf, int *size)
{
	int mode = ptoi(a[1]) == '|' ? LE : LT;
	Cell *x = evalnode(a[2]);
	FILE *fh = openstream(mode, strval(x));
	tempfree(x);
	if (!fh)
		return -1;
	int n = readrec(buf, size, fh);
	if (n <= 0)
		return n;
	streamread(fh);
	if (a[0]) {
		assignline(a[0], buf, size, readlength());
	} else {
		newrecord();
		setinput(recordcell(), *buf);
	}
	return n;
}

Cell *krellgetline(Node **a, int)
{
	int size;
	char *buf = takebuf(&size);
	flushstdout();   // a prompt without a newline shows before the read
	Cell *r = newtemp();
	int n;
	if (a[1]) {
		n = getredirected(a, &buf, &size);
	} else if (!a[0]) {
		n = nextrecord(&recordbuf, &recordsize, 1);
	} else {
		n = nextrecord(&buf, &size, 0);
		// the empty string at the end of input
		assignline(a[0], &buf, &size, n > 0 ? readlength() : NOLEN);
	}
	setnum(r, n);
	givebuf(buf, size);
	return r;
}
