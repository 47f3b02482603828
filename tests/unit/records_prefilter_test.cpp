// Passing over records a program cannot act on: which programs may, and
// that the records passed over are all counted and none that could match
// is lost, wherever the boundaries of the stream's buffer fall.
#include "front_fixture.h"
#include "records_fixture.h"
#include <cstdlib>
#include <utility>
#include "front/node.h"
#include "records/records.h"
#include "regex/regex.h"

using namespace records_test;

namespace {

TEST(Prefilter, OnlyProgramsThatPrintTheMatchesOfOneExpression)
{
	const std::pair<const char *, bool> cases[] = {
		{"/needle/", true},
		{"/ne+dle/", true},
		{"/needle/ { print }", true},
		{"/needle/ { print $1, NR, FILENAME, $NF }", true},
		{"/a*/", false},                             // no text every match holds
		{"BEGIN { getline } /needle/", false},     // BEGIN reads the first record
		{"/needle/ END { print $0 }", false},      // END sees the last record
		{"/needle/ { getline; print }", false},
		{"/needle/ { print f() }", false},          // a function may read input
		{"/needle/ { print > \"out\" }", false},
		{"/needle/ { printf \"x\" }", false},
		{"/needle/; /other/", false},
		{"!/needle/", false},
		{"$1 ~ /needle/", false},
		{"/needle/, /other/", false},
	};
	for (const auto &c : cases) {
		frontsetup(c.first);
		ASSERT_EQ(parseprogram(), 0) << c.first;
		EXPECT_EQ(recordfilter(progroot) != nullptr, c.second) << c.first;
	}
}

// Records with and without the text, some split by a newline, one with a
// NUL before it, the last without a newline.
std::string haystack()
{
	std::string in;
	for (int i = 0; i < 400; i++) {
		in += std::string((size_t)(i * 7 % 53), 'x');
		if (i % 11 == 0)
			in += "needle";
		if (i % 13 == 0)
			in += "nee\ndle";
		if (i % 17 == 0)
			in += std::string("a\0needle", 8);
		if (i % 19 == 0)
			in += "neeeedle";
		in += i == 399 ? "needle" : "\n";
	}
	return in;
}

// (NR, $0) of every record that matches, with or without passing over.
std::vector<std::pair<long, std::string>> matches(const std::string &file, fa *f, size_t bufsize,
						     bool skip)
{
	std::vector<std::pair<long, std::string>> got;
	FILE *fh = fopen(file.c_str(), "r");
	std::vector<char> vbuf(bufsize);
	setvbuf(fh, vbuf.data(), _IOFBF, bufsize);
	char *buf = (char *)malloc(16);
	int size = 16;
	for (long nr = 0;;) {
		if (skip)
			nr += skipunmatched(fh, '\n', f);
		if (!readrec(&buf, &size, fh))
			break;
		nr++;
		if (rematch(f, buf))
			got.emplace_back(nr, buf);
	}
	fclose(fh);
	free(buf);
	return got;
}

TEST(Prefilter, PassedOverRecordsAreCountedAndNoMatchIsLost)
{
	fresh();
	std::string name = tmpname("prefilter");
	writefile(name, haystack());
	for (const char *re : {"needle", "ne+dle", "x(ne|ab)edle"}) {
		fa *f = makedfa(re, 0);
		pinfa(f);
		for (size_t bufsize : {7, 64, 1000, 1 << 16}) {
			auto want = matches(name, f, bufsize, false);
			EXPECT_GT(want.size(), 20u) << re;
			EXPECT_EQ(matches(name, f, bufsize, true), want) << re << " buffer " << bufsize;
		}
		unpinfa(f);
	}
	remove(name.c_str());
}

} // namespace
