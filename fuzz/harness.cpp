// The fuzz targets' shared harness: see harness.h. The time bound is the
// step hook of the fuzz build (evalnode calls it at every node); it looks
// at the process's CPU time (the machine may be busy) every 256 steps. The
// heap bound holds at every allocation: the link wraps malloc, calloc and
// realloc, and past the bound they fail as on a full machine, so the
// interpreter ends with its own "out of memory" report.
#include "harness.h"
#include <fcntl.h>
#include <sanitizer/allocator_interface.h>
#include <sanitizer/common_interface_defs.h>
#include <unistd.h>
#include <cstdio>
#include <cstring>
#include <ctime>
#include "base/diag.h"
#include "main/startup.h"
#include "records/records.h"
#include "run/run.h"
#include "values/cell.h"

static int errfd = -1;       // the real standard error, for restoring fd 2
static double runseconds;
static size_t runbytes;
static size_t heapbase;      // the heap as a run starts: libFuzzer's own
static double deadline;
static unsigned steps;
static bool bounding;        // inside krellmain, with a heap bound

// Large requests fail (a program may ask for any size) and the interpreter
// reports them as out of memory; the harness's own leaks are no finding.
extern "C" const char *__asan_default_options()
{
	return "allocator_may_return_null=1:max_allocation_size_mb=256:detect_leaks=0"
		":quarantine_size_mb=64";
}

extern "C" void *__real_malloc(size_t);
extern "C" void *__real_calloc(size_t, size_t);
extern "C" void *__real_realloc(void *, size_t);

static bool overbound(size_t n)
{
	return bounding && (n > runbytes ||
		__sanitizer_get_current_allocated_bytes() > heapbase + runbytes - n);
}

extern "C" void *__wrap_malloc(size_t n)
{
	return overbound(n) ? nullptr : __real_malloc(n);
}

extern "C" void *__wrap_calloc(size_t k, size_t n)
{
	size_t total;
	if (__builtin_mul_overflow(k, n, &total) || overbound(total))
		return nullptr;
	return __real_calloc(k, n);
}

extern "C" void *__wrap_realloc(void *p, size_t n)
{
	return overbound(n) ? nullptr : __real_realloc(p, n);
}

[[noreturn]] static void stopinput(int status)
{
	throw FuzzStop{status};
}

static double now()
{
	timespec ts;
	clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
	return (double)ts.tv_sec + ts.tv_nsec / 1e9;
}

static void boundstep()
{
	if (++steps % 256 != 0)
		return;
	if (runseconds > 0 && now() > deadline)
		throw FuzzStop{-1};
}

static void devnull(int fd, int flags)
{
	int n = open("/dev/null", flags);
	if (n >= 0 && n != fd) {
		dup2(n, fd);
		close(n);
	}
}

void fuzzinit()
{
	exithook = stopinput;
	devnull(0, O_RDONLY);
	devnull(1, O_WRONLY);
	errfd = fcntl(2, F_DUPFD_CLOEXEC, 10);
	if (errfd >= 0)
		__sanitizer_set_report_fd((void *)(intptr_t)errfd);
}

// A program may close the standard streams (their descriptors then read
// /dev/null): each input gets them back.
static void restorestd()
{
	fflush(stdout);
	devnull(1, O_WRONLY);
	clearerr(stdout);
	clearerr(stdin);
	if (errfd >= 0)
		dup2(errfd, 2);
	clearerr(stderr);
}

void fuzzreset()
{
	restorestd();
	resetstate();
}

void fuzzfresh()
{
	fuzzreset();
	globaltab = makesymtab(NSYMTAB);
	setuprecord(recordsize);
	setbuiltins();
	phase = 0;
}

void fuzzbound(double seconds, size_t bytes)
{
	runseconds = seconds;
	runbytes = bytes;
	stephook = seconds > 0 ? boundstep : nullptr;
}

// The interpreter keeps pointers into its arguments (progname, the program
// text) until the next reset: they live until the next call.
static std::vector<std::vector<char>> store;

int fuzzmain(const std::vector<std::string> &args)
{
	fuzzreset();
	store.clear();
	store.push_back({'k', 'r', 'e', 'l', 'l', 0});
	for (const std::string &a : args)
		store.emplace_back(a.c_str(), a.c_str() + a.size() + 1);
	std::vector<char *> argv;
	for (auto &s : store)
		argv.push_back(s.data());
	argv.push_back(nullptr);
	deadline = now() + runseconds;
	steps = 0;
	int status;
	heapbase = __sanitizer_get_current_allocated_bytes();
	bounding = runbytes > 0;
	try {
		status = krellmain((int)argv.size() - 1, argv.data());
	} catch (FuzzStop &s) {
		status = s.status;
	}
	bounding = false;
	return status;
}

void fuzzsplit(const uint8_t *data, size_t size, std::string *head, std::string *tail)
{
	const uint8_t *nul = (const uint8_t *)memchr(data, 0, size);
	size_t n = nul ? (size_t)(nul - data) : size;
	head->assign((const char *)data, n);
	if (nul)
		tail->assign((const char *)nul + 1, size - n - 1);
	else
		tail->clear();
}
