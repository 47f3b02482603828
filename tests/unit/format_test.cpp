// The conversion text that printf hands the C formatter is rebuilt from the
// program's text: only flags, width, precision and the class's own length
// modifier may reach it, whatever else the program wrote.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include "front/node.h"
#include "run/format.h"

namespace {

struct Cut {
	std::string safe;   // what the formatter receives
	std::string raw;    // the program's own text
	std::string rest;   // what follows the conversion
	Spec sp;
};

Cut cut(const char *fmt)
{
	Cut c;
	Text raw(fmt);
	Node *args = nullptr;
	const char *end = cutspec(fmt, &c.sp, &raw, &args);
	char out[80];
	buildspec(c.sp, out);
	c.safe = out;
	c.raw = raw.p;
	c.rest = end;
	return c;
}

struct Case {
	const char *fmt;
	const char *safe;
};

TEST(Format, OnlySafePartsReachTheFormatter)
{
	const Case cases[] = {
		{"%5d", "%5ld"},          // d and i take the long
		{"%i", "%ld"},
		{"%-3.2d", "%-3.2ld"},
		{"%ld", "%ld"},
		{"%lld", "%ld"},          // no second l: one value of one type
		{"%hd", "%ld"},
		{"%hhx", "%x"},
		{"%lx", "%lx"},           // o u x X keep the program's l
		{"%Lf", "%f"},
		{"%5$d", "%5ld"},         // positional arguments dropped
		{"%'d", "%ld"},
		{"%5%d", "%5ld"},         // a stray % dropped
		{"%#o", "%#o"},
		{"%#d", "%ld"},           // flags a conversion leaves undefined
		{"%#u", "%u"},
		{"%+x", "%x"},
		{"%05s", "%5s"},
		{"%-05c", "%-5c"},
		{"%.3c", "%c"},
		{"%+ #08.3e", "%+ #08.3e"},
		{"%010.4f", "%010.4f"},
		{"%.f", "%.0f"},
		{"%-+80d", "%-+80ld"},
	};
	for (const Case &c : cases)
		EXPECT_EQ(cut(c.fmt).safe, c.safe) << c.fmt;
}

TEST(Format, ConversionLetterEndsTheConversion)
{
	Cut c = cut("%-5.2lhLs|rest");
	EXPECT_EQ(c.sp.letter, 's');
	EXPECT_EQ(c.raw, "%-5.2lhLs");
	EXPECT_EQ(c.rest, "|rest");

	c = cut("%5$zd");        // z is a letter: the conversion is z
	EXPECT_EQ(c.sp.letter, 'z');
	EXPECT_EQ(fmtclass(c.sp.letter), C_WEIRD);
	EXPECT_EQ(c.rest, "d");

	c = cut("%n");
	EXPECT_EQ(fmtclass(c.sp.letter), C_WEIRD);
}

TEST(Format, FormatEndingInsideAConversion)
{
	Cut c = cut("%-5");
	EXPECT_EQ(c.sp.letter, 0);
	EXPECT_EQ(c.raw, "%-5");
	EXPECT_EQ(c.rest, "");
	EXPECT_EQ(fmtclass(0), C_WEIRD);
}

TEST(Format, HugeWidthsSaturateInsteadOfWrapping)
{
	Cut c = cut("%99999999999999999999999999d");
	EXPECT_GT(c.sp.width, 1L << 24);
	c = cut("%.4294967297f");      // would wrap to 1 in 32 bits
	EXPECT_GT(c.sp.prec, 1L << 24);
	c = cut("%2147483647d");
	EXPECT_GT(c.sp.width, 1L << 24);
}

TEST(Format, LongConversionTextIsKeptWhole)
{
	std::string fmt = "%" + std::string(500, '-') + "5z";
	Cut c = cut(fmt.c_str());
	EXPECT_EQ(c.raw, fmt);
	EXPECT_TRUE(c.sp.minus);
	EXPECT_EQ(c.sp.width, 5);
}

} // namespace
