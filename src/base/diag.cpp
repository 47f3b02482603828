// Error reports. fatal and warning share one report: the message, then
// (once the built-in variables exist) the input position and the source
// line of the executing node (reportplace, run/where.cpp), then the
// context display while parsing (showcontext, front/context.cpp).
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "base/diag.h"
#include "base/options.h"
#include "base/platform.h"

int errorflag = 0;
char msgbuf[MSGBUFSIZE];
int nsyntaxerrors = 0;
static int reporting = 0;   // a fatal error inside a report must not loop

void vfmtmsg(const char *fmt, va_list ap)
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
	reporting = 0;
	resetcontext();
}

static void report()
{
	fflush(stdout);
	fprintf(stderr, "%s: %s\n", progname, msgbuf);
	if (phase != 2 && !reporting) {
		reporting = 1;
		reportplace();
		reporting = 0;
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
