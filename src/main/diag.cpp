// Error reports. fatal and warning share one report: the message, then
// (once the built-in variables exist) the input position and the source
// line of the executing node, then the context display while parsing.
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "front/lex.h"
#include "front/node.h"
#include "front/parse.h"
#include "main/diag.h"
#include "main/platform.h"
#include "main/startup.h"
#include "run/run.h"
#include "values/cell.h"

int errorflag = 0;
char msgbuf[MSGBUFSIZE];
int nsyntaxerrors = 0;
static int contextshown = 0;
static int bracketsdone = 0;
static int reporting = 0;   // a fatal error inside a report must not loop

static void vfmtmsg(const char *fmt, va_list ap)
{
	// vsnprintf cuts the message to the buffer; "(null)" for absent text.
	vsnprintf(msgbuf, sizeof msgbuf, fmt, ap);
}

void fmtmsg(const char *fmt, ...)
{
	va_list ap;
	va_start(ap, fmt);
	vfmtmsg(fmt, ap);
	va_end(ap);
}

void (*exithook)(int status);

void krellexit(int status)
{
	if (exithook)
		exithook(status);
	exit(status);
}

void resetdiag()
{
	errorflag = 0;
	msgbuf[0] = '\0';
	nsyntaxerrors = 0;
	contextshown = bracketsdone = reporting = 0;
}

void syntaxerror(const char *msg)
{
	if (nsyntaxerrors++ >= 3)
		return;
	fprintf(stderr, "%s: %s at source line %d", progname, msg, srcline);
	if (curfuncname)
		fprintf(stderr, " in function %s", curfuncname);
	fputc('\n', stderr);
	errorflag = 2;
	showcontext();
}

void syntaxerrorf(const char *fmt, ...)
{
	va_list ap;
	va_start(ap, fmt);
	vfmtmsg(fmt, ap);
	va_end(ap);
	syntaxerror(msgbuf);
}

// The built-in variables as the report reads them; a program that made
// one of them an array must not send the report into notscalar.
static bool plainscalar(Cell *c)
{
	return c && !(c->flags & (F_ARRAY | F_FUNC)) && (c->flags & (F_NUM | F_STR));
}

// Their current values, read without trace lines unless a conversion is due.
static double curnum(Cell *c)
{
	return (c->flags & F_NUM) ? c->num : getfval(c);
}

static const char *msgtext(Cell *c)
{
	return (c->flags & F_STR) ? c->str : getsval(c);
}

static void report()
{
	fflush(stdout);
	fprintf(stderr, "%s: %s\n", progname, msgbuf);
	if (phase != 2 && !reporting) {
		reporting = 1;
		if (plainscalar(nrcell) && curnum(nrcell) > 0) {
			double fnr = plainscalar(fnrcell) ? curnum(fnrcell) : 0;
			fprintf(stderr, " input record number %d", plat::toint(fnr));
			const char *fn = plainscalar(filenamecell) ? msgtext(filenamecell) : "";
			if (strcmp(fn, "-") != 0)
				fprintf(stderr, ", file %s", fn);
			fputc('\n', stderr);
		}
		reporting = 0;
		if (activenode)
			fprintf(stderr, " source line number %d\n", activenode->nodeline);
		else if (srcline != 0)
			fprintf(stderr, " source line number %d\n", srcline);
	}
	showcontext();
}

void fatal(const char *fmt, ...)
{
	va_list ap;
	va_start(ap, fmt);
	vfmtmsg(fmt, ap);
	va_end(ap);
	report();
	if (debuglevel > 1)
		abort();
	krellexit(2);
}

void warning(const char *fmt, ...)
{
	va_list ap;
	va_start(ap, fmt);
	vfmtmsg(fmt, ap);
	va_end(ap);
	report();
}

static inline char ringat(int i)
{
	return contextring[i == CONTEXTSIZE ? 0 : i];
}

static void putstretch(int from, int to)
{
	for (int i = from; i < to; i++)
		if (ringat(i) != '\0')
			fputc(ringat(i), stderr);
}

void showcontext()
{
	if (phase != 1 || contextshown++ > 0)
		return;
	int pos = contextpos == CONTEXTSIZE ? 0 : contextpos;
	int p = pos - 1;
	if (p > 0 && contextring[p] == '\n')
		p--;
	while (p > 0 && contextring[p] != '\n' && contextring[p] != '\0')
		p--;
	while (p >= 0 && p < pos && contextring[p] == '\n')
		p++;
	if (p < 0)
		p = 0;
	int q = pos - 1;
	while (q >= p && contextring[q] != ' ' && contextring[q] != '\t' && contextring[q] != '\n')
		q--;
	fprintf(stderr, " context is\n\t");
	putstretch(p, q);
	fprintf(stderr, " >>> ");
	putstretch(q < p ? p : q, pos);
	fprintf(stderr, " <<< ");
	if (ringat(pos) != '\0') {
		int c;
		while ((c = lexgetc()) != '\n' && c != '\0' && c != -1) {
			fputc(c, stderr);
			countbracket(c);
		}
	}
	fputc('\n', stderr);
	contextpos = 0;
}

void countbracket(int c)
{
	switch (c) {
	case '{': bracedepth++; break;
	case '}': bracedepth--; break;
	case '[': bracketdepth++; break;
	case ']': bracketdepth--; break;
	case '(': parendepth++; break;
	case ')': parendepth--; break;
	}
}

static void bracketreport(int n, int c)
{
	if (n == 1)
		fprintf(stderr, "\tmissing %c\n", c);
	else if (n > 1)
		fprintf(stderr, "\t%d missing %c's\n", n, c);
	else if (n == -1)
		fprintf(stderr, "\textra %c\n", c);
	else if (n < -1)
		fprintf(stderr, "\t%d extra %c's\n", -n, c);
}

void checkbrackets()
{
	if (bracketsdone++ > 0)
		return;
	int c;
	while ((c = lexgetc()) != '\0' && c != -1)
		countbracket(c);
	bracketreport(bracedepth, '}');
	bracketreport(bracketdepth, ']');
	bracketreport(parendepth, ')');
}

void fpetrap(int sig)
{
	fatal("floating point exception %d", sig);
}

double mathcheck(double x, const char *name)
{
	if (errno == EDOM) {
		errno = 0;
		warning("%s argument out of domain", name);
		return 1;
	}
	if (errno == ERANGE) {
		errno = 0;
		warning("%s result out of range", name);
		return 1;
	}
	return x;
}

// krell32's runtime passes every result on (inf, nan) without a word. The
// 16-bit build's runtime writes a line of its own for a domain error and
// for a range error, and mathcheck's warning follows. A result too small
// to represent (exp(-1000)) is no error in either: it stands, as 0 or a
// tiny number.
double mathresult(double r, const char *name)
{
	if (errno == ERANGE && std::fabs(r) < 1)
		errno = 0;
	if (!plat::mathreports) {
		errno = 0;
		return r;
	}
	if (errno == EDOM || errno == ERANGE) {
		fflush(stdout);
		fprintf(stderr, "%s: %s error\n", name, errno == EDOM ? "DOMAIN" : "RANGE");
	}
	return mathcheck(r, name);
}
