// Whole programs over input: the program text, a NUL, then the input data
// (the program's one operand). Programs run under -safe, so they cannot
// run commands or write files; the harness bounds each run to a second and
// 256 MB of heap, and a fatal error or exit is an ordinary end.
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include "harness.h"

static std::string datapath, datadir;

static void removedata()
{
	unlink(datapath.c_str());
	rmdir(datadir.c_str());
}

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
	fuzzinit();
	char dir[] = "/tmp/krellfuzz.XXXXXX";
	if (mkdtemp(dir) == nullptr)
		abort();
	datadir = dir;
	datapath = datadir + "/in";
	atexit(removedata);
	fuzzbound(1.0, (size_t)256 << 20);
	return 0;
}

static void writedata(const std::string &d)
{
	FILE *f = fopen(datapath.c_str(), "wb");
	if (f == nullptr || fwrite(d.data(), 1, d.size(), f) != d.size() || fclose(f) != 0)
		abort();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
	std::string prog, input;
	fuzzsplit(data, size, &prog, &input);
	writedata(input);
	fuzzmain({"-safe", prog, datapath});
	return 0;
}
