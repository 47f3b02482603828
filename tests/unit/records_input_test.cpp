// Record input: where records end for each RS, that the reader shares its
// stream with other readers without losing bytes, the walk through the
// operands, and which reads make the fields stale.
#include "records_fixture.h"
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include "base/platform.h"
#include "records/records.h"
#include "regex/regex.h"
#include "values/cell.h"

using namespace records_test;

namespace {

std::vector<std::string> allrecords(const std::string &in, const char *rs)
{
	fresh();
	setsval(rscell, rs);
	FILE *fh = bytes(in);
	std::vector<std::string> out;
	char *buf = (char *)malloc(16);
	int size = 16;
	while (readrec(&buf, &size, fh))
		out.push_back(buf);
	fclose(fh);
	free(buf);
	return out;
}

struct RecCase {
	const char *what, *rs;
	std::string in;
	std::vector<std::string> want;
};

TEST(Records, EndWhereRsSays)
{
	const RecCase cases[] = {
		{"empty line is a record", "\n", "a\n\nb", {"a", "", "b"}},
		{"final newline adds nothing", "\n", "a\nb\n", {"a", "b"}},
		{"empty input", "\n", "", {}},
		{"lone newline", "\n", "\n", {""}},
		// A longer RS is a regular expression (deliberate: only its first
		// character used to count).
		{"longer RS is a regular expression", "ab", "1a2b3ab4", {"1a2b3", "4"}},
		{"leftmost-longest separator", "-+", "a--b-c---", {"a", "b", "c"}},
		{"CRLF", "\r\n", "a\r\nb\r\n\r\nc", {"a", "b", "", "c"}},
		{"separator at the end of input", "x+$|;", "a;bxx;cxxx", {"a", "bxx", "c"}},
		{"separator never empty", "x*", "axxbxc", {"a", "b", "c"}},
		{"longer alternative refused", "a|abcd", "xabcex", {"x", "bcex"}},
		{"newline is data with other RS", ",", "a\nb,c\n", {"a\nb", "c\n"}},
		{"paragraphs", "", "\n\n\na\nb\n\n\nc", {"a\nb", "c"}},
		{"blank-only line joins", "", "a\n \nb\n", {"a\n \nb"}},
		{"paragraph at end", "", "a\n", {"a"}},
		{"only newlines", "", "\n\n\n", {}},
		{"paragraph lines", "", "x\ny\nz\n\n\n\nw\n", {"x\ny\nz", "w"}},
	};
	for (const auto &c : cases)
		EXPECT_EQ(allrecords(c.in, c.rs), c.want) << c.what;
}

TEST(Records, NulBytesDoNotEndTheRecordOrTheInput)
{
	std::string in("a\0b\nc\n", 6);
	auto got = allrecords(in, "\n");
	ASSERT_EQ(got.size(), 2u);
	EXPECT_EQ(got[0], "a");   // the text stops at the NUL; the record does not
	EXPECT_EQ(got[1], "c");
}

TEST(Records, LongRecordIsReadWholeAndGrowsInRecordsizeSteps)
{
	for (size_t len : {20000ul, plat::is16 ? 30000ul : 3000000ul}) {
		fresh();
		std::string line(len, 'x');
		line[len / 2] = 'y';
		FILE *fh = bytes(line + "\nnext\n");
		char *buf = (char *)malloc(8192);
		int size = 8192;
		ASSERT_EQ(readrec(&buf, &size, fh), 1);
		EXPECT_EQ(strlen(buf), len);
		EXPECT_EQ(std::string(buf), line);
		EXPECT_TRUE(size % 8192 == 0 || size == plat::kint_max) << size;
		ASSERT_EQ(readrec(&buf, &size, fh), 1);
		EXPECT_STREQ(buf, "next");
		fclose(fh);
		free(buf);
	}
}

TEST(Records, StreamStaysInStepWithOtherReaders)
{
	fresh();
	FILE *fh = bytes("one\ntwo\nthree\n\n\nfour\n");
	char *buf = (char *)malloc(8);
	int size = 8;
	ASSERT_EQ(readrec(&buf, &size, fh), 1);
	EXPECT_EQ(getc(fh), 't');            // nothing buffered is lost
	ungetc('T', fh);
	ASSERT_EQ(readrec(&buf, &size, fh), 1);
	EXPECT_STREQ(buf, "Two");            // a pushed-back byte is read
	setsval(rscell, "");
	ASSERT_EQ(readrec(&buf, &size, fh), 1);
	EXPECT_STREQ(buf, "three");
	EXPECT_EQ(getc(fh), '\n');           // the paragraph reader takes two newlines
	fclose(fh);
	free(buf);
}

// A stream that yields some text and then fails.
FILE *failing()
{
	cookie_io_functions_t io{};
	io.read = [](void *c, char *buf, size_t n) -> ssize_t {
		int *calls = (int *)c;
		if ((*calls)++ > 0 || n < 4)
			return -1;
		memcpy(buf, "ok\nx", 4);
		return 4;
	};
	return fopencookie(new int(0), "r", io);
}

// The records of text by the regular expression rs, as split finds its
// pieces: successive non-empty matches, later ones from the plain start;
// *ends gets where each match ends.
std::vector<std::string> splitre(const std::string &text, const char *rs, std::vector<size_t> *ends)
{
	fa *f = makedfa(rs, 1);
	int saved = getstartstate(f);
	setstartstate(f, 2);
	std::vector<std::string> out;
	const char *p = text.c_str();
	while (*p && nonemptymatch(f, p)) {
		out.emplace_back(p, matchstart);
		p = matchstart + matchlen;
		ends->push_back((size_t)(p - text.c_str()));
	}
	if (*p)
		out.emplace_back(p);
	setstartstate(f, saved);
	return out;
}

// A separator may cross the end of the stream's buffer, here a few bytes
// long, and a longer alternative may fail only on bytes after it: the
// bytes taken past the match go back to the stream. With every buffer
// size the records are the pieces split finds. Then RS becomes one
// character: the rest of the stream, bytes handed back first, is intact.
TEST(Records, RegexRsAgreesWithSplitAcrossBufferEnds)
{
	const char *const rses[] = {"a|abcd", "b+", "c?d", "ab|abcde", "(ab)+|e", "[[:upper:]]{2}",
				    "x+$|;", "d{2,3}", "[^abc;]+"};
	std::string name = tmpname("rsre");
	unsigned seed = 1;
	auto rnd = [&](int n) { seed = seed * 1103515245 + 12345; return (int)((seed >> 16) % n); };
	for (const char *rs : rses)
		for (int t = 0; t < 30; t++) {
			std::string text;
			for (int n = rnd(60); n > 0; n--)
				text += "abcdeAx;"[rnd(8)];
			fresh();
			std::vector<size_t> ends;
			std::vector<std::string> want = splitre(text, rs, &ends);
			want.resize(std::min<size_t>(2, want.size()));
			std::string rest = ends.size() >= 2 ? text.substr(ends[1]) : "";
			writefile(name, text);
			for (int bufsize = 1; bufsize <= 9; bufsize += 2) {
				FILE *fh = fopen(name.c_str(), "r");
				char small[16];
				setvbuf(fh, small, _IOFBF, bufsize);
				setsval(rscell, rs);
				char *buf = (char *)malloc(16);
				int size = 16;
				std::vector<std::string> got;
				while (got.size() < 2 && readrec(&buf, &size, fh))
					got.push_back(buf);
				setsval(rscell, "\001");
				std::string gotrest = readrec(&buf, &size, fh) ? buf : "";
				fclose(fh);
				free(buf);
				std::string what = std::string("/") + rs + "/ on \"" + text + "\" buffer " +
						   std::to_string(bufsize);
				ASSERT_EQ(got, want) << what;
				ASSERT_EQ(gotrest, rest) << what;
			}
		}
	unlink(name.c_str());
}

TEST(Records, ReadErrorIsFatalNotEndOfInput)
{
	fresh();
	FILE *fh = failing();
	char *buf = (char *)malloc(8);
	int size = 8;
	ASSERT_EQ(readrec(&buf, &size, fh), 1);
	EXPECT_STREQ(buf, "ok");
	EXPECT_EXIT(readrec(&buf, &size, fh), testing::ExitedWithCode(2), "read error on ");
}

TEST(Records, TooLongFsIsFatal)
{
	fresh();
	setsval(fscell, std::string(100, ':').c_str());
	FILE *fh = bytes("a\n");
	char *buf = (char *)malloc(8);
	int size = 8;
	EXPECT_EXIT(readrec(&buf, &size, fh), testing::ExitedWithCode(2),
		    "field separator ::::::::::... is too long");
	setsval(fscell, std::string(99, ':').c_str());
	EXPECT_EQ(readrec(&buf, &size, fh), 1);
	fclose(fh);
	free(buf);
}

// Reads every main-input record; for each, "FILENAME:FNR:NR:x:$0".
std::vector<std::string> walk(std::vector<std::string> operands)
{
	fresh(operands);
	std::vector<std::string> out;
	while (nextrecord(&recordbuf, &recordsize, 1)) {
		Cell *x = setsymtab("x", "", 0, F_STR, globaltab);
		out.push_back(std::string(getFILENAME()) + ":" + getsval(fnrcell) + ":" +
			      getsval(nrcell) + ":" + getsval(x) + ":" + getsval(fldtab[0]));
	}
	return out;
}

TEST(Input, OperandAssignmentsTakeEffectWhenReached)
{
	std::string f1 = tmpname("f1"), f2 = tmpname("f2"), e = tmpname("empty");
	writefile(f1, "a\nb\n");
	writefile(f2, "c\n");
	writefile(e, "");
	auto got = walk({"x=1", f1, "", "x=2", e, f2});
	std::vector<std::string> want{
		f1 + ":1:1:1:a", f1 + ":2:2:1:b", f2 + ":1:3:2:c",
	};
	EXPECT_EQ(got, want);
	EXPECT_STREQ(getargv(1), "x");       // the assignment cut the element
	EXPECT_EQ(getsval(fnrcell), std::string("1"));
	// An empty file still became FILENAME and reset FNR on the way.
	got = walk({f1, e});
	EXPECT_EQ(std::string(getFILENAME()), e);
	EXPECT_EQ(getfval(fnrcell), 0);
	EXPECT_EQ(getfval(nrcell), 2);
	unlink(f1.c_str());
	unlink(f2.c_str());
	unlink(e.c_str());
}

TEST(Input, AssignmentsAloneOrEmptiedOperandsReadStandardInput)
{
	// Standard input is the empty /dev/null of the test run or a terminal;
	// either way nextrecord must try it, which shows as x being set.
	for (auto ops : {std::vector<std::string>{"x=5"}, std::vector<std::string>{"", "x=5"}}) {
		fresh(ops);
		if (!freopen("/dev/null", "r", stdin))
			FAIL();
		EXPECT_EQ(nextrecord(&recordbuf, &recordsize, 1), 0);
		EXPECT_EQ(getfval(setsymtab("x", "", 0, F_STR, globaltab)), 5);
	}
}

TEST(Input, ArgvEditedBeforeTheFirstRecordIsObeyed)
{
	std::string f1 = tmpname("a1"), f2 = tmpname("a2");
	writefile(f1, "one\n");
	writefile(f2, "two\n");
	fresh({f1});
	setsval(setsymtab("1", "", 0, F_STR, argvtable), "");
	setsval(setsymtab("2", "", 0, F_STR, argvtable), f2.c_str());
	setfval(argccell, 3);
	ASSERT_EQ(nextrecord(&recordbuf, &recordsize, 1), 1);
	EXPECT_STREQ(getsval(fldtab[0]), "two");
	EXPECT_EQ(nextrecord(&recordbuf, &recordsize, 1), 0);
	unlink(f1.c_str());
	unlink(f2.c_str());
}

TEST(Input, SkipfileMovesToTheNextOperand)
{
	std::string f1 = tmpname("s1"), f2 = tmpname("s2");
	writefile(f1, "a\nb\n");
	writefile(f2, "c\nd\n");
	fresh({f1, f2});
	ASSERT_EQ(nextrecord(&recordbuf, &recordsize, 1), 1);
	skipfile();
	ASSERT_EQ(nextrecord(&recordbuf, &recordsize, 1), 1);
	EXPECT_STREQ(getsval(fldtab[0]), "c");
	EXPECT_EQ(getfval(fnrcell), 1);
	EXPECT_EQ(getfval(nrcell), 2);
	unlink(f1.c_str());
	unlink(f2.c_str());
}

TEST(Input, UnreadableOperandsAreFatal)
{
	fresh({"/tmp"});
	EXPECT_EXIT(nextrecord(&recordbuf, &recordsize, 1), testing::ExitedWithCode(2),
		    "can't open file /tmp");
	fresh({"/no/such/file"});
	EXPECT_EXIT(nextrecord(&recordbuf, &recordsize, 1), testing::ExitedWithCode(2),
		    "can't open file /no/such/file");
}

TEST(Input, OnlyARecordReadMakesTheFieldsStale)
{
	std::string f = tmpname("st");
	writefile(f, "a b\nc:d\n");
	fresh({f});
	ASSERT_EQ(nextrecord(&recordbuf, &recordsize, 1), 1);
	EXPECT_EQ(field(2), "b");
	setsval(fscell, ":");
	// A read into a variable's buffer leaves the record, its fields and
	// its separator alone.
	char *buf = (char *)malloc(8192);
	int size = 8192;
	ASSERT_EQ(nextrecord(&buf, &size, 0), 1);
	EXPECT_STREQ(buf, "c:d");
	EXPECT_TRUE(fieldsvalid);
	EXPECT_STREQ(inputFS, " ");
	EXPECT_STREQ(getsval(fldtab[0]), "a b");
	// At the end of input the variable's buffer is emptied.
	EXPECT_EQ(nextrecord(&buf, &size, 0), 0);
	EXPECT_STREQ(buf, "");
	free(buf);
	unlink(f.c_str());
}

TEST(Input, RecordTakesFsOfTheMomentItIsRead)
{
	std::string f = tmpname("fs");
	writefile(f, "a:b c\nd:e f\n");
	fresh({f});
	ASSERT_EQ(nextrecord(&recordbuf, &recordsize, 1), 1);
	setsval(fscell, ":");           // too late for this record...
	EXPECT_EQ(field(1), "a:b");
	ASSERT_EQ(nextrecord(&recordbuf, &recordsize, 1), 1);
	EXPECT_EQ(field(1), "d");       // ...in time for the next
	unlink(f.c_str());
}

TEST(Input, NumericLookingRecordGetsItsNumber)
{
	std::string f = tmpname("num");
	writefile(f, " 12 \n1e3\n12abc\n");
	fresh({f});
	const struct { bool num; double v; } want[] = {{true, 12}, {true, 1000}, {false, 0}};
	for (auto w : want) {
		ASSERT_EQ(nextrecord(&recordbuf, &recordsize, 1), 1);
		numready(fldtab[0]);
		EXPECT_EQ((fldtab[0]->flags & F_NUM) != 0, w.num) << fldtab[0]->str;
		if (w.num) {
			EXPECT_EQ(fldtab[0]->num, w.v);
		}
	}
	unlink(f.c_str());
}

} // namespace
