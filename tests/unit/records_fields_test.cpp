// Fields: splitting by each kind of separator, the numbers fields get,
// rebuilding $0 from assigned fields, and the growth of the field table.
#include "records_fixture.h"
#include <cstdlib>
#include <cstring>
#include "base/platform.h"
#include "records/records.h"
#include "run/handlers.h"
#include "values/cell.h"

using namespace records_test;

namespace {

// Split rec with separator fs as if the record had just been read.
std::vector<std::string> splitwith(const char *fs, const char *rec)
{
	fresh();
	setsval(fldtab[0], rec);
	strcpy(inputFS, fs);
	fldbld();
	std::vector<std::string> out;
	int nf = (int)getfval(nfcell);
	for (int i = 1; i <= nf; i++)
		out.push_back(field(i));
	return out;
}

struct SplitCase {
	const char *fs, *rec;
	std::vector<std::string> want;
};

TEST(Fields, SplitByEachKindOfSeparator)
{
	const SplitCase cases[] = {
		{" ", "  a\tb ", {"a", "b"}},
		{" ", "", {}},
		{" ", " \t\n ", {}},
		{" ", "a\nb", {"a", "b"}},
		{":", "a::b", {"a", "", "b"}},
		{":", "a:", {"a", ""}},
		{":", ":", {"", ""}},
		{":", "", {}},
		{":", "a b", {"a b"}},
		{":", "a\nb:c", {"a", "b", "c"}},
		{"\n", "a\n\nb", {"a", "", "b"}},
		{"\t", "a\t\tb", {"a", "", "b"}},
		{".", "a.b", {"a", "b"}},       // one character is never a pattern
		{"", "abc", {"a", "b", "c"}},
		{"", "", {}},
	};
	for (const auto &c : cases)
		EXPECT_EQ(splitwith(c.fs, c.rec), c.want) << "FS=<" << c.fs << "> rec=<" << c.rec << ">";
}

TEST(Fields, NumericLookingFieldsGetTheirNumberOnce)
{
	const struct { const char *text; bool num; double v; } cases[] = {
		{"12", true, 12}, {"-0", true, 0}, {"+7", true, 7}, {"1e5", true, 1e5},
		{"-.5", true, -0.5}, {"123456789012345678", true, 123456789012345678.0},
		{"12abc", false, 0}, {"0x1A", false, 0}, {"inf", false, 0}, {"1e", false, 0},
		{".", false, 0}, {"+", false, 0}, {"1e999", false, 0},
	};
	for (const auto &c : cases) {
		splitwith(" ", c.text);
		Cell *f = fieldcell(1);
		numready(f);   // as every reader of the number does
		EXPECT_EQ((f->flags & F_NUM) != 0, c.num) << c.text;
		if (c.num) {
			EXPECT_EQ(f->num, c.v) << c.text;
		}
	}
	splitwith(":", " 12 :x");
	numready(fieldcell(1));
	EXPECT_TRUE(fieldcell(1)->flags & F_NUM);
	EXPECT_EQ(fieldcell(1)->num, 12);
}

TEST(Fields, FastNumberPathAgreesWithFullConversion)
{
	// Decimal texts of up to 15 digits take the fast path; each must give
	// exactly the double the general conversion gives.
	std::vector<std::string> texts{"0.1", "1.25", "-0.0", "1.", ".5", "3.14159265358979",
				       "123456789.012345", "999999999999999", "0.000000000000001",
				       "9007199254740.993", "1234567890123456"};
	unsigned x = 12345;
	for (int i = 0; i < 20000; i++) {
		x = x * 1103515245 + 12345;
		std::string t = std::to_string(x % 1000000000);
		size_t pt = (x >> 8) % (t.size() + 1);
		t.insert(pt, ".");
		if (x & 1)
			t = "-" + t;
		texts.push_back(t);
	}
	for (const auto &t : texts) {
		double v = -1;
		ASSERT_TRUE(strnum(t.c_str(), &v)) << t;
		double want = strtod(t.c_str(), nullptr);
		ASSERT_EQ(memcmp(&v, &want, sizeof v), 0) << t << " " << v << " " << want;
	}
}

TEST(Fields, AssigningBeyondNfExtendsAndRebuildsWithOfs)
{
	splitwith(" ", "a  b c");
	setsval(ofscell, "-");
	setsval(fieldcell(5), "x");
	EXPECT_EQ(getfval(nfcell), 5);
	EXPECT_EQ(field(4), "");
	EXPECT_STREQ(getsval(fldtab[0]), "a-b-c--x");

	splitwith(" ", "a  b   c");
	setsval(fieldcell(1), field(1).c_str());   // $1 = $1
	EXPECT_STREQ(getsval(fldtab[0]), "a b c");
}

TEST(Fields, NfMovesTheRebuiltRecord)
{
	splitwith(" ", "a b c d e");
	setfval(nfcell, 2);
	setsval(fieldcell(1), "A");
	EXPECT_STREQ(getsval(fldtab[0]), "A b");
	EXPECT_EQ(field(3), "c");                 // kept until the next split
	setfval(nfcell, 4);
	setsval(fieldcell(1), "B");
	EXPECT_STREQ(getsval(fldtab[0]), "B b c d");
}

TEST(Fields, TextsAssignedAboveTheLastSplitDoNotLeakIntoTheNextRecord)
{
	const struct { const char *what; void (*assign)(); } cases[] = {
		{"after raising NF", [] { setfval(nfcell, 7); setsval(fieldcell(5), "x"); }},
		{"after lowering NF", [] { setfval(nfcell, 7); setsval(fieldcell(5), "x"); setfval(nfcell, 2); }},
		{"through a lowered NF", [] { setfval(nfcell, 1); setsval(fieldcell(3), "x"); }},
		{"beyond the table", [] { setsval(fieldcell(300), "x"); }},
	};
	for (const auto &c : cases) {
		splitwith(" ", "a b c d");
		c.assign();
		setsval(fldtab[0], "p q");
		fldbld();
		EXPECT_EQ(getfval(nfcell), 2) << c.what;
		for (int i : {3, 4, 5, 300})
			EXPECT_EQ(field(i), "") << c.what << " $" << i;
	}
}

TEST(Fields, FieldTableGrowsOnDemand)
{
	splitwith(" ", "a b");
	EXPECT_EQ(field(250), "");
	EXPECT_EQ(nfieldcells, 400);
	EXPECT_EQ(getfval(nfcell), 2);            // reading does not extend
	EXPECT_STREQ(fieldcell(250)->name, "250");

	// The 16-bit build's records stop at 32767 bytes.
	const int far = plat::is16 ? 20000 : 1000000;
	setsval(fieldcell(far), "x");
	EXPECT_EQ(getfval(nfcell), far);
	std::string rec = getsval(fldtab[0]);
	EXPECT_EQ(rec.size(), (size_t)far - 1 + 3);   // the OFS, a, b and x
	EXPECT_EQ(rec.substr(0, 4), "a b ");
	EXPECT_EQ(rec.back(), 'x');
}

TEST(Fields, NegativeFieldIsFatal)
{
	fresh();
	EXPECT_EXIT(fieldcell(-1), testing::ExitedWithCode(2), "trying to access field -1");
}

TEST(Fields, LongRecordsReplaceTheFieldBuffer)
{
	std::string rec;
	for (int i = 0; i < 3000; i++)   // under 32767 bytes, for the 16-bit build
		rec += "field" + std::to_string(i) + " ";
	auto got = splitwith(" ", rec.c_str());
	ASSERT_EQ(got.size(), 3000u);
	EXPECT_EQ(got[2999], "field2999");
	EXPECT_GE(fieldbufsize, (int)rec.size() + 2);
	EXPECT_EQ(splitwith(" ", "x y"), (std::vector<std::string>{"x", "y"}));
}

TEST(Fields, RecordBeforeAnyReadIsSplitIntoCharacters)
{
	// No record read yet: inputFS is empty, so $0 = "a b" gives 3 fields.
	fresh();
	setsval(fldtab[0], "a b");
	EXPECT_EQ(field(2), " ");
	EXPECT_EQ(getfval(nfcell), 3);
	// $0 read before anything: built from no fields.
	fresh();
	EXPECT_STREQ(getsval(fldtab[0]), "");
}

TEST(Fields, NumberAssignedToRecordIsSplitAsText)
{
	fresh();
	strcpy(inputFS, " ");
	setfval(fldtab[0], 12.5);
	EXPECT_EQ(field(1), "12.5");
	EXPECT_EQ(getfval(nfcell), 1);
}

} // namespace
