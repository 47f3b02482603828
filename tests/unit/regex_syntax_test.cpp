// Regular-expression syntax: escapes, bracket expansion, the shape of the
// parse tree (precedence, groups, anchors) and every syntax error message.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cstring>
#include <functional>
#include <string>
#include "front/node.h"
#include "main/startup.h"
#include "regex/regex.h"
#include "values/cell.h"
#include "childrun.h"

namespace {

std::string show(Node *n)
{
	switch (n->kind) {
	case CHAR: {
		int v = (int)ptoi(n->opnd[1]);
		if (v == TEXTSTART)
			return "^";
		if (v == 0)
			return "$";
		if (v > ' ' && v < 127)
			return std::string(1, (char)v);
		return "#" + std::to_string(v);
	}
	case DOT: return ".";
	case CCL: return "[" + std::string((char *)n->opnd[1]) + "]";
	case NCCL: return "[^" + std::string((char *)n->opnd[1]) + "]";
	case STAR: return "STAR(" + show(n->opnd[0]) + ")";
	case PLUS: return "PLUS(" + show(n->opnd[0]) + ")";
	case QUEST: return "QUEST(" + show(n->opnd[0]) + ")";
	case CAT: return "CAT(" + show(n->opnd[0]) + "," + show(n->opnd[1]) + ")";
	case OR: return "OR(" + show(n->opnd[0]) + "," + show(n->opnd[1]) + ")";
	}
	return "?" + std::to_string(n->kind);
}

std::string tree(const char *re)
{
	Node *n = reparse(re);
	std::string s = show(n);
	freerenodes();   // the whole tree, as the automaton's builder does
	return s;
}

TEST(RegexSyntax, EscapesReadTheirValueAndStopAtTheEnd)
{
	struct {
		const char *text;
		int value, used;
	} cases[] = {
		{"t", 9, 1}, {"n", 10, 1}, {"f", 12, 1}, {"r", 13, 1}, {"b", 8, 1},
		{"\\", 92, 1}, {"x41", 0x41, 3}, {"x4142", 0x41, 3}, {"xg", 0, 1},
		{"xfF", 0xff, 3}, {"101", 65, 3}, {"1012", 65, 3}, {"0", 0, 1},
		{"08", 0, 1}, {"777", 511, 3}, {".", '.', 1}, {"a", 'a', 1},
		{"/", '/', 1}, {"", 0, 0},
	};
	for (auto &c : cases) {
		const char *p = c.text;
		EXPECT_EQ(escapechar(&p), c.value) << c.text;
		EXPECT_EQ(p - c.text, c.used) << c.text;
	}
}

TEST(RegexSyntax, ClassExpansionFollowsTheRangeRules)
{
	struct {
		const char *in, *out;
	} cases[] = {
		{"a-d", "abcd"}, {"-a", "-a"}, {"a-", "a-"}, {"z-a", ""},
		{"z-a-c", "-c"}, {"\\]x", "]x"}, {"\\t-\\r", "\t\n\v\f\r"},
		{"a-c-e", "abcde"}, {"a\\-c", "a-c"}, {"a-a", "a"}, {"aa", "aa"},
		{"\\x41-C", "ABC"}, {"a\\0b", "a"}, {"\\401", "\001"}, {"b-\\x61", ""},
		{"\xe0-\xe2", "\xe0\xe1\xe2"}, {"]", "]"}
	};
	for (auto &c : cases) {
		char *out = cclenter(tostring(c.in));
		EXPECT_STREQ(out, c.out) << c.in;
		free(out);
	}
}

TEST(RegexSyntax, TreeShowsPrecedenceGroupsAndAnchors)
{
	struct {
		const char *re, *want;
	} cases[] = {
		{"a|b|c", "OR(OR(a,b),c)"},
		{"ab*c", "CAT(CAT(a,STAR(b)),c)"},
		{"ab|cd", "OR(CAT(a,b),CAT(c,d))"},
		{"a(b|c)+", "CAT(a,PLUS(OR(b,c)))"},
		{"a*?", "QUEST(STAR(a))"},
		{"a**", "STAR(STAR(a))"},
		{"()", "[]"},
		{"()*x", "CAT(STAR([]),x)"},
		{"^a", "CAT(^,a)"},
		{"a|^b", "OR(a,CAT(^,b))"},
		{"x(^a)", "CAT(x,CAT(^,a))"},
		{"^*", "STAR(^)"},
		{"a$b", "CAT(CAT(a,$),b)"},
		{"$$", "CAT($,$)"},
		{".", "."},
		{"[]a]", "[]a]"},
		{"[^]a]", "[^]a]"},
		{"[a]]", "CAT([a],])"},
		{"[^]]", "[^]]"},
		{"[a-c]x", "CAT([abc],x)"},
		{"{}/\"", "CAT(CAT(CAT({,}),/),\")"},
		{"\\x4142", "CAT(CAT(A,4),2)"},
		{"\\xg", "CAT($,g)"},
		{"\\101\\.", "CAT(A,.)"},
		{"\\777", "#511"},
		{"\\400", "#512"},            // never the start-of-subject marker
		{"a\\", "CAT(a,$)"},          // a trailing backslash reads no further
		{"((((a))))", "a"},
		{"[\\n]", "[\n]"},
		{"[a\\\n]", "[a\n]"},
	};
	for (auto &c : cases)
		EXPECT_EQ(tree(c.re), c.want) << c.re;
}

TEST(RegexSyntax, BadExpressionsGiveTheirExactMessage)
{
	struct {
		const char *re, *msg;
	} cases[] = {
		{"", "empty regular expression"},
		{"(|a)", "illegal primary in regular expression (|a) at a)"},
		{"a|", "illegal primary in regular expression a| at "},
		{"|a", "illegal primary in regular expression |a at a"},
		{"*a", "illegal primary in regular expression *a at a"},
		{")", "illegal primary in regular expression ) at "},
		{"a(*)", "illegal primary in regular expression a(*) at )"},
		{"(a", "syntax error in regular expression (a at "},
		{"a)", "syntax error in regular expression a) at "},
		{"a)b", "syntax error in regular expression a)b at b"},
		{"a^", "syntax error in regular expression a^ at "},
		{"a*^b", "syntax error in regular expression a*^b at b"},
		{"(a^)", "syntax error in regular expression (a^) at )"},
		{"((a)", "syntax error in regular expression ((a) at "},
		{"[abc", "nonterminated character class [abc"},
		{"x[]", "nonterminated character class x[]"},
		{"[a\\", "nonterminated character class [a\\..."},
		{"[a\nb]", "newline in character class [a\nb]..."},
		{"abcdefghij[klmnopqrstuvwxyz", "nonterminated character class abcdefghij[klmnopqrs"},
	};
	for (auto &c : cases) {
		Outcome o = runchild([&] { reparse(c.re); });
		EXPECT_EQ(o.status, 2) << c.re;
		EXPECT_EQ(o.err, std::string("krell: ") + c.msg + "\n") << c.re;
	}
}

TEST(RegexSyntax, LongExpressionsInMessagesAreCut)
{
	std::string re(5000, 'a');
	re += ")";
	re += std::string(5000, 'b');
	Outcome o = runchild([&] { reparse(re.c_str()); });
	EXPECT_EQ(o.status, 2);
	std::string want = "krell: syntax error in regular expression " + std::string(100, 'a') +
			   "... at " + std::string(100, 'b') + "...\n";
	EXPECT_EQ(o.err, want);
}

TEST(RegexSyntax, DebugTracesParseAndExpansion)
{
	testing::internal::CaptureStdout();
	debuglevel = 1;
	std::string t = tree("[a-c]");
	debuglevel = 0;
	std::string out = testing::internal::GetCapturedStdout();
	EXPECT_EQ(t, "[abc]");
	EXPECT_EQ(out, "reparse <[a-c]>\ncclenter: in = |a-c|, out = |abc|\n");
}

} // namespace
