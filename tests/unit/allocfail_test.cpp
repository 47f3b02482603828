// Any allocation may fail, and the interpreter then stops with its "out of
// memory" report. Whatever it was building at that moment must be left in
// a state the reset can free, so that the next program in the process runs
// (the fuzz targets and these tests depend on it). The unit tests' link
// wraps malloc, calloc and realloc; here the n-th allocation of a run fails,
// for every n the run makes. The sanitizers' build shows any use of a half
// made or freed value.
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <string>
#include "base/diag.h"
#include "main/startup.h"

extern "C" void *__real_malloc(size_t);
extern "C" void *__real_calloc(size_t, size_t);
extern "C" void *__real_realloc(void *, size_t);
extern "C" void __real_free(void *);

namespace {

bool armed;          // counting the interpreter's allocations
long allocs;         // how many it made so far
long failat = -1;    // the one that fails; -1: none
long live;           // blocks allocated and not freed, while armed

bool failnow()
{
	return armed && allocs++ == failat;
}

} // namespace

static void *counted(void *p)
{
	live += armed && p;
	return p;
}

extern "C" void *__wrap_malloc(size_t n)
{
	return failnow() ? nullptr : counted(__real_malloc(n));
}

extern "C" void *__wrap_calloc(size_t k, size_t n)
{
	return failnow() ? nullptr : counted(__real_calloc(k, n));
}

extern "C" void *__wrap_realloc(void *p, size_t n)
{
	if (failnow())
		return nullptr;
	return p ? __real_realloc(p, n) : counted(__real_realloc(p, n));
}

extern "C" void __wrap_free(void *p)
{
	live -= armed && p;
	__real_free(p);
}

namespace {

// One run of the program, failing allocation number fail (-1: none). The
// status krellmain returns, or the one the fatal error asked for.
int runfailing(const char *program, long fail)
{
	std::string prog(program);
	char name[] = "krell", opt[] = "-v", assign[] = "v=12";
	char *argv[] = {name, opt, assign, prog.data(), nullptr};
	resetstate();
	allocs = 0;
	failat = fail;
	armed = true;
	int status;
	try {
		status = krellmain(4, argv);
	} catch (int s) {
		status = s;
	}
	resetstate();
	armed = false;
	return status;
}

// Every allocation of the program in turn fails; afterwards the program
// still runs to the end in the same process.
void failevery(const char *program)
{
	exithook = [](int s) { throw s; };
	// The programs' output is captured too, the last run's included.
	testing::internal::CaptureStderr();
	testing::internal::CaptureStdout();
	EXPECT_EQ(runfailing(program, -1), 0);
	long total = allocs;
	for (long n = 0; n < total; n++)
		runfailing(program, n);
	EXPECT_EQ(runfailing(program, -1), 0);
	fflush(stdout);
	std::string err = testing::internal::GetCapturedStderr();
	testing::internal::GetCapturedStdout();
	exithook = nullptr;
	EXPECT_GT(total, 10);
	EXPECT_NE(err.find("out of "), std::string::npos) << err.substr(0, 500);
}

} // namespace

TEST(AllocFail, EveryAllocationMayFail)
{
	const char *programs[] = {
		// tables, elements, split pieces, deletes, for-in, functions with
		// local arrays, recursion
		"function f(n, loc) { loc[n] = n; if (n > 0) f(n - 1); return n }"
		"BEGIN { n = split(\"a b c d e f g h\", a); for (k in a) s = s a[k];"
		" delete a[3]; b[v, \"x\"] = 1; f(5); if ((12, \"x\") in b) print s, n }",
		// fields, the record rebuilt, regular expressions, substitutions
		"BEGIN { $0 = \"one two three four\"; $7 = \"x\"; NF = 3;"
		" gsub(/o+/, \"[&]\"); r = \"t[a-z]+\"; if (match($0, r)) print RSTART;"
		" x = sprintf(\"%5.2f|%-8s|%c\", 3.14159, $2, 65); print x, length($0) }",
		// streams, getline from a file and a string conversion
		"BEGIN { print \"line\" > \"/dev/null\"; close(\"/dev/null\");"
		" while ((getline l < \"/dev/null\") > 0) n++; CONVFMT = \"%.3g\";"
		" y = 3.14159 \"\"; z = substr(y y y, 2, 4); print toupper(z) }",
	};
	for (const char *p : programs)
		failevery(p);
	// records from a file: fields split, assigned and counted
	const char *path = "allocfail.in";
	FILE *f = fopen(path, "w");
	ASSERT_NE(f, nullptr);
	fputs("a:1:x y\nbb:22:z\n\nccc:333:w v u\n", f);
	fclose(f);
	failevery("BEGIN { FS = \":\"; ARGV[1] = \"allocfail.in\"; ARGC = 2 }"
		  " { n += NF; $2 = $2 * 2; k[$1] = $0; t = t substr($0, 2) }"
		  " /b+/ { sub(/b/, \"B\"); m = m index($0, \"B\") }"
		  " END { for (x in k) c++; printf \"%*d %s %d\\n\", 6, n, t, c }");
	remove(path);
}

// The reset frees what a program made, whether it ended or failed: the
// blocks left after it (scratch buffers kept for their size) do not grow
// with the number of programs run.
TEST(AllocFail, ResetLeavesNothingBehind)
{
	const char *programs[] = {
		"BEGIN { r = \"a(b\"; if (\"ab\" ~ r) print }",          // a bad dynamic expression
		"BEGIN { r = \"x[\" \"y\"; print match(\"xy\", r) }",
		"BEGIN { if (\"ab\" ~ /a(b|c)*[d-f]/) print }",
		"function f(n) { return f(n + 1) } BEGIN { a[1]; f(0) }",    // too deep
		"BEGIN { x = 1; printf \"%d %s\\n\", x }",                 // too few args
		"BEGIN { s = sprintf(\"%5.2f\", 3); split(s, a, /\\./); $3 = a[1]; print 1 / 0 }",
		"BEGIN { getline x < \"/nonexistent\"; x = substr(\"abc\", 2) y; print x",   // syntax
	};
	exithook = [](int s) { throw s; };
	for (const char *p : programs) {
		testing::internal::CaptureStderr();
		live = 0;
		runfailing(p, -1);
		long first = live;
		for (int i = 0; i < 20; i++)
			runfailing(p, -1);
		testing::internal::GetCapturedStderr();
		EXPECT_EQ(live, first) << p;
	}
	exithook = nullptr;
}
