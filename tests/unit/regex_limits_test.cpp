// Hostile expression texts: deep nesting, very long texts, huge follow
// sets and random bytes give a result or a fatal message, never a crash,
// a stack overflow or a hang.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include "base/options.h"
#include "base/platform.h"
#include "childrun.h"
#include "regex/fa.h"
#include "regex/regex.h"
#include "run/handlers.h"

namespace {

fa *compile(const std::string &re, int flag)
{
	phase = 0;
	return makedfa(re.c_str(), flag);
}

TEST(RegexLimits, DeepNestingCompilesWithoutRecursion)
{
	// As deep as a text of the build can be (16-bit: 32767 bytes).
	const int depth = plat::is16 ? 16000 : 100000;
	std::string re = std::string(depth, '(') + "ab" + std::string(depth, ')');
	fa *f = compile(re, 1);
	EXPECT_EQ(pmatch(f, "xxab"), 1);
	EXPECT_EQ(matchlen, 2);

	std::string stars = "a" + std::string(std::min(depth, MAXNODES - 4), '*');
	f = compile(stars, 1);
	EXPECT_EQ(pmatch(f, "aaab"), 1);
	EXPECT_EQ(matchlen, 3);

	std::string opts = "x";
	const int nopts = std::min(20000, MAXPOS - 10);
	for (int i = 0; i < nopts; i++)
		opts += "(y";
	for (int i = 0; i < nopts; i++)
		opts += ")?";
	f = compile(opts, 0);
	EXPECT_EQ(rematch(f, "zxyyyyz"), 1);
	EXPECT_EQ(rematch(f, "yyyy"), 0);
}

TEST(RegexLimits, UnclosedDeepNestingIsASyntaxError)
{
	std::string re = std::string(plat::is16 ? 32000 : 100000, '(') + "a";
	Outcome o = runchild([&] { makedfa(re.c_str(), 0); });
	EXPECT_EQ(o.status, 2);
	EXPECT_EQ(o.err, "krell: syntax error in regular expression " + std::string(100, '(') + "... at \n");
}

TEST(RegexLimits, LongLiteralsAndAlternationsMatch)
{
	std::string lit;
	const int nlit = std::min(50000, MAXPOS - 10);
	for (int i = 0; i < nlit; i++)
		lit += "abcdefghij"[(i * 7 + i / 10) % 10];
	fa *f = compile(lit, 1);
	std::string subject = "zz" + lit.substr(0, 1000) + "zz" + lit + "zz";
	ASSERT_EQ(pmatch(f, subject.c_str()), 1);
	EXPECT_EQ(matchstart - subject.c_str(), 1004);
	EXPECT_EQ(matchlen, nlit);

	std::string alt;
	for (int i = 0; i < std::min(20000, MAXPOS / 8); i++)
		alt += (i ? "|w" : "w") + std::to_string(i) + "x";
	f = compile(alt, 1);
	ASSERT_EQ(pmatch(f, "aa w12 w234x"), 1);
	EXPECT_EQ(matchstart[1], '2');
	EXPECT_EQ(matchlen, 5);

	// The 16-bit build's buffers end at 32 KB.
	std::string cl = "[" + std::string(plat::is16 ? 10000 : 1 << 17, 'q') + "b]+";
	f = compile(cl, 1);
	ASSERT_EQ(pmatch(f, "aqbqc"), 1);
	EXPECT_EQ(matchlen, 3);
}

TEST(RegexLimits, OversizedExpressionsAreTooBig)
{
	struct {
		std::string re, msg;
	} cases[] = {
		{std::string(1 << 20, 'a'), "regular expression too big: " + std::string(30, 'a') + "..."},
		{"", "regular expression too big: out of space building follow s..."},
	};
	for (int i = 0; i < 4200; i++)
		cases[1].re += i ? "|x" : "(x";
	cases[1].re += ")*y";
	for (auto &c : cases) {
		Outcome o = runchild([&] { makedfa(c.re.c_str(), 0); });
		EXPECT_EQ(o.status, 2);
		EXPECT_EQ(o.err, "krell: " + c.msg + "\n");
	}
}

// Intervals multiply an expression: nested ones stop at the budget of the
// parser or of the follow sets, after bounded work, in both builds; those
// within it compile and match.
TEST(RegexLimits, LargeIntervalsAreTooBigNeverAHang)
{
	const std::string follow = "regular expression too big: out of space building follow s...";
	struct {
		std::string re, msg;
	} cases[] = {
		{"((a{255}){255}){255}", "regular expression too big: ((a{255}){255}){255}..."},
		{"(((((((x{255}){255}){255}){255}){255}){255}){255}){255}",
		 "regular expression too big: (((((((x{255}){255}){255}){255..."},
		{"([ab]{1,255}){1,255}c", plat::is16 ? "regular expression too big: ([ab]{1,255}){1,255}c..." : follow},
		{"(.{0,255}){0,255}x", plat::is16 ? "regular expression too big: (.{0,255}){0,255}x..." : follow},
		{"((a?){0,255}){0,4}", follow},
	};
	for (auto &c : cases) {
		Outcome o = runchild([&] { makedfa(c.re.c_str(), 1); });
		EXPECT_EQ(o.status, 2) << c.re;
		EXPECT_EQ(o.err, "krell: " + c.msg + "\n") << c.re;
	}
	fa *f = compile("(ab|c){255}d", 1);
	std::string s = "x";
	for (int i = 0; i < 300; i++)
		s += i % 3 ? "ab" : "c";
	s += "d";
	ASSERT_EQ(pmatch(f, s.c_str()), 1);
	EXPECT_EQ(matchstart - s.c_str(), 76);   // the last 255 units before d
	EXPECT_EQ(matchlen, 85 + 2 * 170 + 1);
	f = compile("[[:alnum:]]{2,255}", 0);
	EXPECT_EQ(rematch(f, std::string(1000, 'q').c_str()), 1);
	EXPECT_EQ(rematch(f, "a b c"), 0);
}

// Random texts over the bytes that mean something (intervals' and named
// classes' too): each compiles and matches, or stops with one of the
// syntax messages.
TEST(RegexLimits, RandomBytesNeverCrash)
{
	const char alphabet[] = "()|*+?.^$[]-\\ax0\n\xff{},1:";
	std::mt19937 rng(99);
	std::string errors;
	phase = 0;
	resetfacache();     // a smaller process forks faster
	for (int i = 0; i < 80; i++) {
		std::string re;
		int n = 1 + rng() % 14;
		for (int j = 0; j < n; j++)
			re += alphabet[rng() % (sizeof alphabet - 1)];
		Outcome o = runchild([&] {
			fa *f = compile(re, i % 2);
			const char *s = "ax0(\xff)\n[]";
			rematch(f, s);
			pmatch(f, s);
			nonemptymatch(f, s);
		});
		bool known = o.err.rfind("krell: syntax error in regular expression", 0) == 0 ||
			     o.err.rfind("krell: illegal primary in regular expression", 0) == 0 ||
			     o.err.rfind("krell: nonterminated character class", 0) == 0 ||
			     o.err.rfind("krell: unknown character class", 0) == 0;
		if (!(o.status == 0 && o.err.empty()) && !(o.status == 2 && known))
			errors += "/" + re + "/ status " + std::to_string(o.status) + ": " + o.err;
	}
	EXPECT_EQ(errors, "");
}

} // namespace
