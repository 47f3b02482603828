// The three matchers on a table of expressions and subjects: anchors, the
// end marker, leftmost-longest, non-empty matches, classes, escapes and the
// held start state of continuation matches, the searches for literal factors.
#include <gtest/gtest.h>
#include <string>
#include "base/options.h"
#include "regex/fa.h"
#include "regex/regex.h"

namespace {

struct MatchCase {
	const char *re, *subject;
	char matcher;        // R rematch, P pmatch, N nonemptymatch; H pmatch held at state 2
	int found, start, len;
};

std::string describe(const MatchCase &c)
{
	return std::string(1, c.matcher) + " /" + c.re + "/ on \"" + c.subject + "\"";
}

void check(const MatchCase &c)
{
	phase = 0;
	fa *f = makedfa(c.re, c.matcher == 'R' ? 0 : 1);
	int saved = getstartstate(f);
	if (c.matcher == 'H')
		setstartstate(f, 2);
	matchstart = nullptr;
	matchlen = -7;
	int r;
	switch (c.matcher) {
	case 'R': r = rematch(f, c.subject); break;
	case 'N': r = nonemptymatch(f, c.subject); break;
	default: r = pmatch(f, c.subject); break;
	}
	if (c.matcher == 'H')
		setstartstate(f, saved);
	EXPECT_EQ(r, c.found) << describe(c);
	if (c.matcher == 'R' || !r)
		return;
	EXPECT_EQ(matchstart - c.subject, c.start) << describe(c);
	EXPECT_EQ(matchlen, c.len) << describe(c);
}

TEST(RegexMatch, TableOfExpressionsAndSubjects)
{
	const MatchCase cases[] = {
		{"x*", "abc", 'P', 1, 0, 0},
		{"x*", "", 'P', 1, 0, 0},
		{"$", "abc", 'P', 1, 3, 0},
		{"^", "abc", 'P', 1, 0, 0},
		{"^", "", 'P', 1, 0, 0},
		{"$", "", 'P', 1, 0, 0},
		{"b+", "abbbc", 'P', 1, 1, 3},
		{"a|ab", "xab", 'P', 1, 1, 2},
		{"ab|a", "xab", 'P', 1, 1, 2},
		{"a*", "baaa", 'P', 1, 0, 0},
		{"x*$", "abc", 'P', 1, 3, 0},
		{"c$", "abcc", 'P', 1, 3, 1},
		{"b$|bc", "abc", 'P', 1, 1, 2},
		{"(a|b)*c", "ababxabc", 'P', 1, 5, 3},
		{"^a|b", "cab", 'P', 1, 2, 1},
		{"^a", "ba", 'P', 0, 0, 0},
		{"()", "abc", 'P', 1, 0, 0},
		{"a()b", "xab", 'P', 1, 1, 2},
		{".", "", 'P', 0, 0, 0},
		{"[a-c]+", "xxbcaz", 'P', 1, 2, 3},
		{"[^a-c]+", "abcxyzab", 'P', 1, 3, 3},
		{"[^a]", "a", 'P', 0, 0, 0},
		{"[\\xe0-\\xef]+", "ab\xe1\xe2" "c", 'P', 1, 2, 2},
		{"a.c", "a\xff" "c", 'P', 1, 0, 3},
		{"\\.", "a.b", 'P', 1, 1, 1},
		{"\\777", "\xff", 'P', 0, 0, 0},
		{"\\400", "abc", 'P', 0, 0, 0},
		{"a\\", "ba", 'P', 1, 1, 1},
		{"a\\xg", "ab", 'P', 0, 0, 0},
		{"a+$", "aaxaa", 'P', 1, 3, 2},
		{"(ab)+", "xababab", 'P', 1, 1, 6},
		{"x?y?z?", "zy", 'P', 1, 0, 1},
		{"x*", "abc", 'N', 0, 0, 0},
		{"b*", "abbc", 'N', 1, 1, 2},
		{"x*", "", 'N', 0, 0, 0},
		{"$", "abc", 'N', 0, 0, 0},
		{"a*", "baaa", 'N', 1, 1, 3},
		{"^a", "aa", 'N', 1, 0, 1},
		{"^b", "ab", 'N', 0, 0, 0},
		{",+", "a,,b", 'N', 1, 1, 2},
		{"[ \\t]+", "\t x", 'N', 1, 0, 2},
		{"^a", "ba", 'R', 0, 0, 0},
		{"a$", "ba", 'R', 1, 0, 0},
		{"a", "", 'R', 0, 0, 0},
		{"^$", "", 'R', 1, 0, 0},
		{"^$", "a", 'R', 0, 0, 0},
		{"x(^a)", "xa", 'R', 0, 0, 0},
		{"x(^a)", "a", 'R', 0, 0, 0},
		{"a$b", "ab", 'R', 0, 0, 0},
		{"$$", "", 'R', 0, 0, 0},
		// Intervals (deliberate: a{2} used to match the text "a{2}").
		{"a{2}", "a{2}", 'R', 0, 0, 0},
		{"a{2}", "aa", 'R', 1, 0, 0},
		{"a{2}", "xaaa", 'P', 1, 1, 2},
		{"a{2,}", "xaaaab", 'P', 1, 1, 4},
		{"a{1,3}", "aaaaa", 'P', 1, 0, 3},
		{"ba{0,2}c", "xbaaac bac", 'P', 1, 7, 3},
		{"(ab){2}", "abxabab", 'P', 1, 3, 4},
		{"x{0}y", "xy", 'P', 1, 1, 1},
		{"[0-9]{3}-[0-9]{4}", "call 555-1234 now", 'P', 1, 5, 8},
		{"^a{2}$", "aaa", 'R', 0, 0, 0},
		{"a{1,2}", "baaab", 'N', 1, 1, 2},
		{"a{0,2}", "bab", 'N', 1, 1, 1},
		{"a{", "ba{", 'P', 1, 1, 2},
		{"x{y}", "x{y}", 'P', 1, 0, 4},
		{"{", "a{b", 'P', 1, 1, 1},
		{"}", "a}b", 'P', 1, 1, 1},
		{"^{2}", "{2}", 'P', 1, 0, 3},
		// Named classes and a newline inside brackets.
		{"[[:digit:]]+", "ab123c", 'P', 1, 2, 3},
		{"[^[:alnum:]_]", "a_b!c", 'P', 1, 3, 1},
		{"[[:space:][]+", "a \t[b", 'P', 1, 1, 3},
		{"[[:upper:][:digit:]]+", "abC9Dd", 'P', 1, 2, 3},
		{"[[:punct:]]", "ab]c", 'P', 1, 2, 1},
		{"[[:xdigit:]]+", "xyzBEEFg", 'P', 1, 3, 4},
		{"[[:cntrl:]]", "ab\x7f", 'P', 1, 2, 1},
		{"[[:print:]]+", "\001ab c\177", 'P', 1, 1, 4},
		{"[[:graph:]]+", " ab c", 'P', 1, 1, 2},
		{"[[:blank:]]", "a\nb c", 'P', 1, 3, 1},
		{"[[:lower:]]+", "ABcdE", 'P', 1, 2, 2},
		{"[\n]", "a\nb", 'P', 1, 1, 1},
		{"[^\n]+", "\nab\n", 'P', 1, 1, 2},
		{"[ \t\n\r]+", "a \r\n\tb", 'N', 1, 1, 4},
		{"\\x41", "A", 'R', 1, 0, 0},
		{"(^a|b)c", "xbc", 'R', 1, 0, 0},
		{"(^a|b)c", "xac", 'R', 0, 0, 0},
		{"^a", "a", 'H', 0, 0, 0},
		{"a", "ba", 'H', 1, 1, 1},
		{"^a|b", "ab", 'H', 1, 1, 1},
		// Searches that skip ahead to a required text or a prefix: a match
		// that begins before the text's first occurrence, repeats before it,
		// or holds a later occurrence is still found from its leftmost
		// start; a subject that ends inside the text is read no further.
		{"(GET|POST) /api", "xx POST /api/v1", 'P', 1, 3, 9},
		{"(GET|POST) /api", "POST /ap GET /api", 'R', 1, 0, 0},
		{"x*abc", "yxxxxabc", 'P', 1, 1, 7},
		{"x*abc", "xxabxabc", 'P', 1, 4, 4},
		{"(a|bb)cd", "bbcd", 'P', 1, 0, 4},
		{"(a|bb)cd", "xacd", 'R', 1, 0, 0},
		{"a?bc", "bc", 'P', 1, 0, 2},
		{"(ab)+c", "xabababc", 'P', 1, 1, 7},
		{"abc$", "abcabc", 'P', 1, 3, 3},
		{"abc$", "abcab", 'R', 0, 0, 0},
		{"(ab)+", "xabab", 'N', 1, 1, 4},
		{"ab+", "xab", 'H', 1, 1, 2},
		{"(^ab|cab)", "xab", 'R', 0, 0, 0},
		{"(^ab|cab)", "ab", 'R', 1, 0, 0},
		{"(^ab|cab)", "xcab", 'P', 1, 1, 3},
		{"Googlebot", "Googlebo", 'R', 0, 0, 0},
		{"Googlebot", "Gooxlebot Googlebot", 'P', 1, 10, 9},
		{"zzQ", "Q", 'R', 0, 0, 0},
		{"a[bc]dQ", "Q", 'R', 0, 0, 0},
		{"a[bc]dQ", "abdQ", 'R', 1, 0, 0},
	};
	for (auto &c : cases)
		check(c);
}

// Field splitting and gsub begin later matches in the plain start state.
TEST(RegexMatch, HeldStartStateKeepsAnchorFromMatchingAgain)
{
	phase = 0;
	fa *f = makedfa("^a", 1);
	const char *s = "aaa";
	ASSERT_EQ(pmatch(f, s), 1);
	int saved = getstartstate(f);
	setstartstate(f, 2);
	EXPECT_EQ(pmatch(f, s + 1), 0);
	setstartstate(f, saved);
	EXPECT_EQ(pmatch(f, s + 1), 1);
	EXPECT_EQ(matchstart, s + 1);
}

} // namespace
