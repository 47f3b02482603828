// Record input: where records end for each RS, that the reader shares its
// stream with other readers without losing bytes, the walk through the
// operands, and which reads make the fields stale.
#include "records_fixture.h"
#include <cstdlib>
#include <cstring>
#include "main/platform.h"
#include "records/records.h"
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
		{"only first char of RS", "ab", "1a2b3a", {"1", "2b3"}},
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
