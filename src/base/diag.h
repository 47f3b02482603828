// Diagnostics: every error the interpreter reports goes through syntaxerror,
// fatal or warning. What a report adds after the message (source line,
// record position, context display) depends on phase.
#pragma once
#include <cstdarg>
#include <cstddef>

constexpr int MSGBUFSIZE = 300;

extern int errorflag;          // the exit status of the process
extern char msgbuf[MSGBUFSIZE];
extern int nsyntaxerrors;

// Format into msgbuf, cut to fit; a null %s argument prints "(null)".
void fmtmsg(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
void vfmtmsg(const char *fmt, va_list ap);
void syntaxerror(const char *msg);
// syntaxerror with a format, for the common case.
void syntaxerrorf(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
[[noreturn]] void fatal(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
void warning(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
// The layers above fill in a report: syntax errors and the context
// display (front/context.cpp), the place of a run-time report
// (run/where.cpp).
void checkbrackets();
void countbracket(int c);
void showcontext();
void resetcontext();
void reportplace();
void fpetrap(int sig);
double mathcheck(double x, const char *name);
// The result of the mathematics library call name, as the build's runtime
// hands it over (errno set by the call): see diag.cpp.
double mathresult(double r, const char *name);

// How the process ends after a fatal error: exit with the status, unless
// exithook is set (an embedder such as a fuzz target, which runs many
// programs in one process); the hook must not return.
extern void (*exithook)(int status);
[[noreturn]] void krellexit(int status);
// The diagnostics' state as at start-up.
void resetdiag();
