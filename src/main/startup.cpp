// Start-up: the command line, then the interpreter's shared state in a
// fixed order, the parse, and the run. -v assignments happen while options
// are read, before any built-in variable exists.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>
#include "base/diag.h"
#include "base/platform.h"
#include "front/node.h"
#include "front/parse.h"
#include "main/startup.h"
#include "records/records.h"
#include "run/run.h"
#include "values/cell.h"

extern char **environ;

const char *progname = "krell";
int debuglevel = 0;
bool leanmode = true;
bool safemode = false;
int phase = 2;
bool smallstacks = false;
const char *progtext = nullptr;

std::vector<const char *> progfiles;
static const char *fsoption = nullptr;

void resetstartup()
{
	progname = "krell";
	debuglevel = 0;
	leanmode = true;
	safemode = false;
	smallstacks = false;
	phase = 2;
	progtext = nullptr;
	progfiles.clear();
	fsoption = nullptr;
	resetprogfiles();
}

static void usage()
{
	fprintf(stderr, "Usage: %s [-f programfile | 'program'] [-Ffieldsep] [-v var=value] [files]\n",
		progname);
	exit(1);
}

// A leading-integer conversion, as for -dN, -mfN and -mrN, to the build's
// int (16 bits in krell).
static int leadint(const char *s)
{
	return plat::toint((double)strtol(s, nullptr, 10));
}

// -mfN / -mf N / -mrN / -mr N; returns the number of arguments used.
static int memoption(int argc, char **argv)
{
	const char *a = argv[0];
	if (a[2] == '\0')
		fatal("unknown option %s\n", a);
	const char *v = a + 3;
	int used = 1;
	if (a[2] != '\0' && *v == '\0' && argc > 1) {
		v = argv[1];
		used = 2;
	}
	int n = leadint(v);
	if (a[2] == 'f') {
		if (n > 0)
			nfieldcells = n;
	} else if (a[2] == 'r') {
		if (n > 0)
			recordsize = n;
	} else {
		fatal("unknown option %s\n", a);
	}
	return used;
}

// -Fsep / -F sep; returns the number of arguments used.
static int fsoptionarg(int argc, char **argv)
{
	const char *sep = argv[0] + 2;
	int used = 1;
	if (*sep == '\0' && argc > 1) {
		sep = argv[1];
		used = 2;
	}
	if (strcmp(sep, "t") == 0)
		sep = "\t";
	if (*sep == '\0')
		warning("field separator FS is empty");
	else
		fsoption = sep;
	return used;
}

// Reads the options; returns the number of arguments consumed.
static int readoptions(int argc, char **argv)
{
	int i = 1;
	while (i < argc && argv[i][0] == '-' && argv[i][1] != '\0') {
		char *a = argv[i];
		if (strcmp(a, "--") == 0) {
			i++;
			break;
		}
		if (strcmp(a, "--help") == 0 || strcmp(a, "-h") == 0)
			printhelp();
		if (strcmp(a, "--version") == 0 || strcmp(a, "-V") == 0)
			printversion();
		switch (a[1]) {
		case 'f':
			if (i + 1 >= argc)
				fatal("no program filename");
			progfiles.push_back(argv[i + 1]);
			i += 2;
			break;
		case 'F':
			i += fsoptionarg(argc - i, argv + i);
			break;
		case 'd':
			debuglevel = leadint(a + 2);
			if (debuglevel == 0)
				debuglevel = 1;
			leanmode = false;
			printf("%s\n", versionline);
			i++;
			break;
		case 'm':
			i += memoption(argc - i, argv + i);
			break;
		case 's':
			if (strcmp(a, "-safe") == 0)
				safemode = true;
			i++;
			break;
		case 'v':
			if (a[2] == '\0' && i + 1 < argc) {
				if (isassign(argv[i + 1]))
					cmdassign(argv[i + 1]);
				i++;
			}
			i++;
			break;
		default:
			warning("unknown option %s ignored", a);
			i++;
		}
	}
	return i;
}

int krellmain(int argc, char **argv)
{
	progname = argv[0];
	smallstacks = getenv("KRELL_SMALLSTACKS") != nullptr;
	leanmode = getenv("KRELL_GENERAL") == nullptr;
	if (smallstacks)
		nfieldcells = 2;   // -mf still sets its own
	if (argc == 1)
		usage();
	signal(SIGFPE, fpetrap);
	globaltab = makesymtab(NSYMTAB);
	int i = readoptions(argc, argv);
	if (progfiles.empty()) {
		if (i >= argc) {
			if (debuglevel)
				exit(0);
			fatal("no program given");
		}
		if (debuglevel)
			printf("program = |%s|\n", argv[i]);
		progtext = argv[i++];
	}
	setuprecord(recordsize);
	setbuiltins();
	phase = 1;
	// The vector handed on is progname followed by the operands.
	argv[i - 1] = (char *)progname;
	int nargs = argc - i + 1;
	if (debuglevel)
		printf("argc=%d, argv[0]=%s\n", nargs, progname);
	setargv(nargs, argv + i - 1);
	if (!safemode)
		setenviron(environ);
	parseprogram();
	if (fsoption && (fscell->flags & (F_ARRAY | F_FUNC))) {
		// The program made FS an array or a function: its slot holds no text.
		if (errorflag == 0)
			notscalar(fscell, "assign to");
	} else if (fsoption) {
		// Replaces the text directly: -F overrides -v FS=...
		char *fs = qstring(fsoption, '\0');
		if ((fscell->flags & (F_STR | F_NOFREE)) == F_STR)
			free(fscell->str);
		settext(fscell, fs);
		fscell->flags = (fscell->flags & ~F_NOFREE) | F_STR;
	}
	if (debuglevel)
		printf("errorflag=%d\n", errorflag);
	if (errorflag) {
		checkbrackets();
	} else {
		phase = 0;
		runall(progroot);
	}
	return errorflag;
}
