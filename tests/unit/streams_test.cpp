// The stream table: which requests share a stream, which open a new one,
// what a close frees, and that a command pipe is waited for.
#include <gtest/gtest.h>
#include "filetext.h"
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <vector>
#include "base/platform.h"
#include "front/node.h"
#include "io/streams.h"

namespace {

struct Dir {
	std::string path;
	Dir()
	{
		char tmpl[] = "/tmp/krellstreamsXXXXXX";
		path = mkdtemp(tmpl);
		initstreams();
	}
	~Dir()
	{
		initstreams();
		std::string cmd = "rm -rf " + path;
		EXPECT_EQ(system(cmd.c_str()), 0);
	}
	std::string file(const char *name) const { return path + "/" + name; }
};

// Entries in use: the table may have grown past NSTREAMS (krell32).
int usedentries()
{
	int n = 0;
	for (const Stream &s : streamtab)
		n += s.handle != nullptr;
	return n;
}

TEST(Streams, WriteAndAppendShareOneStreamReadIsAnother)
{
	Dir d;
	std::string f = d.file("f");
	FILE *w = openstream(GT, f.c_str());
	ASSERT_NE(w, nullptr);
	EXPECT_EQ(openstream(APPEND, f.c_str()), w);   // >> after > does not reopen
	EXPECT_EQ(openstream(GT, f.c_str()), w);       // nor does a second >
	FILE *r = openstream(LT, f.c_str());
	ASSERT_NE(r, nullptr);
	EXPECT_NE(r, w);
	EXPECT_EQ(openstream(B_FFLUSH, f.c_str()), w);  // the first entry of the name
	EXPECT_EQ(usedentries(), 5);
	EXPECT_STREQ(streamname(w), f.c_str());
}

TEST(Streams, AppendFirstRecordsAWriteStream)
{
	Dir d;
	std::string f = d.file("f");
	FILE *fh = fopen(f.c_str(), "w");
	fputs("old\n", fh);
	fclose(fh);
	FILE *a = openstream(APPEND, f.c_str());
	EXPECT_EQ(openstream(GT, f.c_str()), a);
	fputs("new\n", a);
	closename(f.c_str());
	EXPECT_EQ(contents(f), "old\nnew\n");
}

TEST(Streams, LookupOnlyNeverOpens)
{
	Dir d;
	std::string f = d.file("nosuch");
	EXPECT_EQ(openstream(B_FFLUSH, f.c_str()), nullptr);
	EXPECT_EQ(contents(f), "<missing>");
	EXPECT_EQ(usedentries(), 3);
}

TEST(Streams, CloseFreesEveryEntryAndReopenTruncates)
{
	Dir d;
	std::string f = d.file("f");
	FILE *w = openstream(GT, f.c_str());
	fputs("a\nb\n", w);
	fflush(w);
	ASSERT_NE(openstream(LT, f.c_str()), nullptr);
	EXPECT_EQ(closename(f.c_str()), 0);   // both entries
	EXPECT_EQ(usedentries(), 3);
	EXPECT_EQ(openstream(B_FFLUSH, f.c_str()), nullptr);
	w = openstream(GT, f.c_str());
	fputs("z\n", w);
	closename(f.c_str());
	EXPECT_EQ(contents(f), "z\n");
	EXPECT_EQ(closename("never opened"), -1);
}

TEST(Streams, StandardNamesAreTheStandardStreams)
{
	Dir d;
	struct { int mode; const char *name; FILE *want; } cases[] = {
		{GT, "/dev/stdout", stdout}, {APPEND, "/dev/stdout", stdout},
		{GT, "/dev/stderr", stderr}, {APPEND, "/dev/stderr", stderr},
		{LT, "/dev/stdin", stdin}, {LT, "-", stdin},
	};
	for (const auto &c : cases)
		EXPECT_EQ(openstream(c.mode, c.name), c.want) << c.name;
	EXPECT_EQ(usedentries(), 4);   // only "-" takes an entry
	EXPECT_STREQ(streamname(stdout), "/dev/stdout");
	EXPECT_STREQ(streamname(nullptr), "???");
	EXPECT_EQ(closename("-"), 0);   // stdin itself stays open
	EXPECT_EQ(usedentries(), 3);
	EXPECT_EQ(ferror(stdin), 0);
}

TEST(Streams, InputThatCannotBeReadIsNoStream)
{
	Dir d;
	std::string missing = d.file("missing");
	EXPECT_EQ(openstream(LT, missing.c_str()), nullptr);
	EXPECT_EQ(openstream(LT, d.path.c_str()), nullptr);   // a directory
	EXPECT_EQ(openstream(GT, d.path.c_str()), nullptr);
	EXPECT_EQ(usedentries(), 3);
}

TEST(Streams, ClosingAnOutputPipeWaitsForItsCommand)
{
	Dir d;
	std::string out = d.file("out");
	std::string cmd = "sort > " + out;
	FILE *p = openstream('|', cmd.c_str());
	ASSERT_NE(p, nullptr);
	fputs("b\na\n", p);
	EXPECT_EQ(closename(cmd.c_str()), 0);
	EXPECT_EQ(contents(out), "a\nb\n");
	p = openstream('|', "cat >/dev/null; exit 7");
	ASSERT_NE(p, nullptr);
	EXPECT_EQ(closename("cat >/dev/null; exit 7"), 7);   // the exit status
}

// krell32's table grows past its first entries, and every name still finds
// its own stream after the move; the 16-bit build's stays at NSTREAMS.
TEST(Streams, TableGrowsWhereTheBuildAllows)
{
	Dir d;
	int n = plat::maxstreams > 100 ? 100 : NSTREAMS - 3;
	std::vector<FILE *> fh;
	for (int i = 0; i < n; i++) {
		std::string f = d.file(std::to_string(i).c_str());
		fh.push_back(openstream(GT, f.c_str()));
		ASSERT_NE(fh.back(), nullptr) << i;
	}
	for (int i = 0; i < n; i++)
		EXPECT_EQ(openstream(GT, d.file(std::to_string(i).c_str()).c_str()), fh[(size_t)i]) << i;
	EXPECT_EQ(streamtab.n >= n + 3, true);
	if (plat::is16) {
		EXPECT_EQ(streamtab.n, NSTREAMS);
	}
	for (int i = 0; i < n; i++)
		EXPECT_EQ(closename(d.file(std::to_string(i).c_str()).c_str()), 0);
}

TEST(Streams, InputPipeReadsTheCommandsOutput)
{
	Dir d;
	FILE *p = openstream(LE, "echo one; echo two");
	ASSERT_NE(p, nullptr);
	EXPECT_EQ(openstream(LE, "echo one; echo two"), p);
	char line[32];
	ASSERT_NE(fgets(line, sizeof line, p), nullptr);
	EXPECT_STREQ(line, "one\n");
	ASSERT_NE(fgets(line, sizeof line, p), nullptr);
	EXPECT_EQ(fgets(line, sizeof line, p), nullptr);
	EXPECT_EQ(closename("echo one; echo two"), 0);
}

} // namespace
