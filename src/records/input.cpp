// The main input: nextrecord walks the operands in ARGV from argno on,
// performing name=value operands when it reaches them and reading each file
// operand (or standard input) with readrec. Only a read whose text becomes
// $0 marks the fields stale; getline into a variable leaves them alone.
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include "base/diag.h"
#include "base/options.h"
#include "base/osfile.h"
#include "front/node.h"
#include "io/inbuf.h"
#include "io/streams.h"
#include "records/records.h"
#include "values/cell.h"

char *recordbuf;
int recordsize = 8192;

static FILE *curinput;          // none, stdin, or the operand being read
static char *file;              // our copy of that operand's name
static int argno = 1;
static bool firstcall = true;
static const fa *filter;        // records not matching it may be passed over
static bool nulseen;            // a NUL byte was reported for this operand

// Large stdio buffers: the reader searches them a span at a time. Only one
// operand file is open at once, so one buffer serves them all.
static char filebuf[1 << 17];
static char stdinbuf[1 << 17];

static void setfile(const char *s)
{
	char *t = tostring(s);
	free(file);
	file = t;
}

static Symtab *argvtab()
{
	Cell *argv = findsym("ARGV", globaltab);
	return argv && (argv->flags & F_ARRAY) ? argv->tab : argvtable;
}

static Cell *argvcell(int n)
{
	char name[16];
	snprintf(name, sizeof name, "%d", n);
	return setsymtab(name, "", 0, F_STR, argvtab());
}

const char *getargv(int n)
{
	const char *s = getsval(argvcell(n));
	if (debuglevel)
		printf("getargv(%d) returns |%s|\n", n, s);
	return s;
}

static void useinput(FILE *fh, char *buf, size_t size);

// The operand n, an assignment, is performed. Its text in ARGV is cut at
// the '=' in place, so its kept length goes.
static void operandassign(int n, const char *s)
{
	cmdassign(const_cast<char *>(s));
	Cell *c = argvcell(n);
	settext(c, c->str);
}

// Operands are left while argno is below ARGC (read afresh each time); argno
// never passes the largest int, whatever ARGC holds.
[[gnu::always_inline]] static inline bool moreoperands()
{
	return argno < numval(argccell) && argno < INT_MAX;
}

// The operand number an element name stands for, or -1.
static long operandnumber(const char *s)
{
	size_t n = strlen(s);
	if (n == 0 || n > 10 || (s[0] == '0' && n > 1) || strspn(s, "0123456789") != n)
		return -1;
	long v = strtol(s, nullptr, 10);
	return v <= INT_MAX ? v : -1;
}

// ARGC may stand far beyond the operands (ARGC = 1e10): a run of missing
// elements is passed in one step to the next element present, and none of
// them is made, so the walk costs neither time nor memory in proportion
// to ARGC.
static void skipmissing()
{
	char name[16];
	snprintf(name, sizeof name, "%d", argno);
	Symtab *tab = argvtab();
	if (findsym(name, tab))
		return;
	double end = getfval(argccell);
	long next = end >= INT_MAX ? INT_MAX : (long)std::ceil(end);
	linkall(tab);
	for (int i = 0; i < tab->size; i++)
		for (Cell *c = tab->buckets[i]; c; c = c->next) {
			long k = operandnumber(c->name);
			if (k > argno && k < next)
				next = k;
		}
	argno = (int)next;
}

// Assignments before the first file take effect at the first request for a
// record. Empty operands are skipped here as they are in the walk, so a
// program that empties every operand reads standard input.
static void scanargs()
{
	for (; moreoperands(); argno++) {
		skipmissing();
		if (!moreoperands())
			break;
		const char *s = getargv(argno);
		if (*s == '\0')
			continue;
		if (!isassign(s)) {
			setsval(filenamecell, s);
			return;
		}
		operandassign(argno, s);
	}
	useinput(stdin, stdinbuf, sizeof stdinbuf);
}

// A terminal keeps its own buffering: lines arrive one at a time anyway.
static void useinput(FILE *fh, char *buf, size_t size)
{
	if (inbuf::direct && inbuf::unbuffered(fh) && !isatty(fileno(fh)))
		setvbuf(fh, buf, _IOFBF, size);
	curinput = fh;
}

static void openoperand()
{
	setsval(filenamecell, file);
	if (debuglevel)
		printf("opening file %s\n", file);
	if (strcmp(file, "-") == 0) {
		useinput(stdin, stdinbuf, sizeof stdinbuf);
	} else {
		FILE *fh = fopen(file, "re");   // "e": commands started meanwhile do not inherit it
		if (fh && isdirectory(fh)) {
			fclose(fh);
			fh = nullptr;
		}
		if (fh == nullptr)
			fatal("can't open file %s", file);
		useinput(fh, filebuf, sizeof filebuf);
	}
	setfval(fnrcell, 0);
	nulseen = false;
}

static void closeinput()
{
	if (curinput && curinput != stdin) {
		inbuf::forget(curinput);
		fclose(curinput);
	}
	curinput = nullptr;
	if (argno < INT_MAX)
		argno++;
}

// $0 takes the buffer as its text, and its number when it looks numeric
// (tested when first needed, see F_NUMQ).
static void setrecord(char *buf)
{
	Cell *r = fldtab[0];
	if (!(r->flags & F_NOFREE))
		free(r->str);
	settext(r, buf, readnul ? NOLEN : (size_t)readlen);   // a NUL ends the text early
	r->flags = F_RECORD | F_STR | F_NOFREE | F_NUMQ;
	recordnonl = readsep == '\n';
	if (debuglevel)
		numtest(r);
}

// FS is nearly always a byte or two: copied by hand, checked as it goes.
void newrecord()
{
	const char *fs = getFS();
	size_t i = 0;
	for (; fs[i] != '\0'; i++) {
		if (i + 1 >= sizeof inputFS)
			fstoolong(fs);
		inputFS[i] = fs[i];
	}
	inputFS[i] = '\0';
	stalefields();
	recordvalid = true;
}

// Records passed over count as read. NR and FNR are nearly always plain
// numbers, added to in place.
[[gnu::always_inline]] static inline void countread(long n)
{
	constexpr int kinds = F_NUM | F_STR | F_FIELD | F_RECORD | F_ARRAY | F_FUNC;
	Cell *nr = nrcell, *fnr = fnrcell;
	if ((nr->flags & kinds) == F_NUM && (fnr->flags & kinds) == F_NUM && leanmode) {
		nr->num += (double)n;
		fnr->num += (double)n;
		return;
	}
	setnum(nr, numval(nr) + (double)n);
	setnum(fnr, numval(fnr) + (double)n);
}

// A record was read: it becomes $0 when it is the record, and is counted.
[[gnu::always_inline]] static inline int gotrecord(char *buf, int isrecord)
{
	if (isrecord)
		setrecord(buf);
	countread(1);
	if (readnul && !nulseen) [[unlikely]] {
		nulseen = true;
		nulwarning(getfval(fnrcell), "file", inputname(curinput));
	}
	return 1;
}

int nextrecord(char **buf, int *size, int isrecord)
{
	// The common case, the record from an operand already open, untraced:
	// the tests below then show nothing, whatever their order. At the
	// operand's end the walk goes on as below.
	if (isrecord && curinput && leanmode && (curinput == stdin || moreoperands())) {
		// Only records ended by one character are passed over unread.
		const char *rs = filter ? getRS() : "";
		int sep = rs[0] != '\0' && rs[1] == '\0' ? (unsigned char)rs[0] : 0;
		if (sep != '\0') {
			long n = skipunmatched(curinput, sep, filter);
			if (n > 0)
				countread(n);
		}
		newrecord();
		if (readbody(buf, size, curinput))
			return gotrecord(*buf, 1);
		closeinput();
	}
	if (firstcall) {
		firstcall = false;
		filter = recordfilter(progroot);
		scanargs();
	}
	if (debuglevel)
		printf("RS=<%s>, FS=<%s>, ARGC=%g, FILENAME=%s\n", getRS(), getFS(),
		       getfval(argccell), getFILENAME());
	if (isrecord) {
		stalefields();
		recordvalid = true;
	}
	**buf = '\0';
	while (moreoperands() || curinput == stdin) {
		if (debuglevel)
			printf("argno=%d, file=|%s|\n", argno, file ? file : "");
		if (curinput == nullptr) {
			skipmissing();
			if (!moreoperands())
				break;
			// file follows the operand even when it is not opened:
			// an assignment reads as its name once performed.
			const char *s = getargv(argno);
			bool assign = *s != '\0' && isassign(s);
			if (assign)
				operandassign(argno, s);
			setfile(s);
			if (assign || *s == '\0') {
				argno++;
				continue;
			}
			openoperand();
		}
		if (isrecord)
			newrecord();
		if (isrecord ? readbody(buf, size, curinput) : readrec(buf, size, curinput))
			return gotrecord(*buf, isrecord);
		closeinput();
	}
	// The record now reads as the emptied buffer: its old number goes too.
	Cell *r = fldtab[0];
	if (isrecord && (r->flags & F_STR) && r->str == *buf) {
		settext(r, *buf, 0);
		r->flags = F_RECORD | F_STR | F_NOFREE;
	}
	return 0;
}

void skipfile()
{
	closeinput();
}

const char *inputname(FILE *fh)
{
	if (fh == curinput && fh != stdin && file)
		return file;
	return streamname(fh);
}

void resetinput()
{
	if (curinput && curinput != stdin) {
		inbuf::forget(curinput);
		fclose(curinput);
	}
	inbuf::forget(stdin);
	curinput = nullptr;
	free(file);
	file = nullptr;
	argno = 1;
	firstcall = true;
	nulseen = false;
	filter = nullptr;
}

void resetrecords()
{
	resetinput();
	resetfields();
	free(recordbuf);
	recordbuf = nullptr;
	recordsize = 8192;
}
