// What the programs say of themselves: --version and --help. Both write
// to standard output and end the process with status 0, as other programs'
// do; the version text comes from the build (KRELL_VERSION, set in
// CMakeLists.txt) and is the same line -d prints first.
#include <cstdio>
#include <cstdlib>
#include "base/platform.h"
#include "io/streams.h"
#include "main/startup.h"

const char *const versionline = "krell " KRELL_VERSION;

// Output that cannot be written is a failure, not a status 0.
[[noreturn]] static void done()
{
	exit(fflush(stdout) == 0 && !ferror(stdout) ? 0 : 2);
}

void printversion()
{
	printf("%s\n%s\n", versionline, plat::buildline);
	if (pipesline)
		printf("%s\n", pipesline);
	done();
}

void printhelp()
{
	printf("Usage: %s [-safe] [-d[N]] [-F fs] [-v var=value] [-mf N] [-mr N] [--]\n"
	       "           'program' [file | var=value ...]\n"
	       "       %s [options] -f progfile [-f progfile ...] [file | var=value ...]\n",
	       progname, progname);
	fputs("Options:\n"
	      "  -f progfile    read the program from progfile (- is standard input);\n"
	      "                 several are read as one text\n"
	      "  -F fs          the field separator FS (t alone is a tab)\n"
	      "  -v var=value   assign var before the program starts\n"
	      "  -safe          no system(), no output redirection, no command pipes,\n"
	      "                 no ENVIRON\n"
	      "  -d[N]          write the version line and the interpreter's traces\n"
	      "  -mf N          start with N field cells\n"
	      "  -mr N          start with a record buffer of N bytes\n"
	      "  --             end of the options\n"
	      "  -h, --help     this text\n"
	      "  -V, --version  the version and the build\n"
	      "Operands are input files (- is standard input) and var=value assignments,\n"
	      "made when reading reaches them. The manual: man krell32.\n",
	      stdout);
	done();
}
