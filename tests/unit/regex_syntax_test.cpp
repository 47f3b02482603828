// Regular-expression syntax: escapes, bracket expansion, the shape of the
// parse tree (precedence, groups, anchors) and every syntax error message.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cstring>
#include <functional>
#include <string>
#include "base/options.h"
#include "childrun.h"
#include "front/node.h"
#include "regex/regex.h"
#include "values/cell.h"

namespace {

// Renders a parse tree in prefix form, for example CAT(a,STAR(b)); a CHAR node keeps its code in
// opnd[1], and a class keeps its expanded member string there.
std::string show(Node *n)
{
	switch (n->kind) {
	case CHAR: {
		int v = (int)ptoi(n->opnd[1]);
		if (v == TEXTSTART)
			return "^";
		if (v == 0)
			return "$";
		// Printable characters other than space are shown as themselves, every other code as
		// #code, so a space shows as #32 and \777 as #511.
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
	// An unexpected node kind shows its number, so a mismatch names it.
	return "?" + std::to_string(n->kind);
}

std::string tree(const char *re)
{
	Node *n = reparse(re);
	std::string s = show(n);
	// Freed only after show has walked it, since show reads every node.
	freerenodes();   // the whole tree, as the automaton's builder does
	return s;
}

// escapechar reads the text after a backslash and moves the pointer past what it used: hex takes
// at most two digits, so "x4142" uses 3; "xg" gives 0 and uses only the x; octal takes up to three
// digits, so "08" stops after the 0 and "777" gives 511; an empty text gives 0 and uses nothing.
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

// A reversed range yields no members, so "z-a" gives the empty string; a NUL ends the class, so
// "a\0b" gives "a"; and "\401", whose value 257 does not fit in a byte, keeps the low byte 1.
TEST(RegexSyntax, ClassExpansionFollowsTheRangeRules)
{
	struct {
		const char *in, *out;
	} cases[] = {
		{"a-d", "abcd"}, {"-a", "-a"}, {"a-", "a-"}, {"z-a", ""},
		{"z-a-c", "-c"}, {"\\]x", "]x"}, {"\\t-\\r", "\t\n\v\f\r"},
		{"a-c-e", "abcde"}, {"a\\-c", "a-c"}, {"a-a", "a"}, {"aa", "aa"},
		{"\\x41-C", "ABC"}, {"a\\0b", "a"}, {"\\401", "\001"}, {"b-\\x61", ""},
		{"\xe0-\xe2", "\xe0\xe1\xe2"}, {"]", "]"},
		// Named classes mix with ranges and members; a range never starts
		// or ends at one (its '-' is a member), and a bracket that begins
		// no well-formed name is itself.
		{"[:digit:]", "0123456789"}, {"[:xdigit:]_", "0123456789ABCDEFabcdef_"},
		{"[:blank:]a-c", "\t abc"}, {"[:digit:]-z", "0123456789-z"},
		{"x-[:blank:]", "x-\t "}, {"[:space:][", "\t\n\v\f\r [" },
		{"[:punct:]", "!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~"},
		{"[:cntrl:]", "\001\002\003\004\005\006\a\b\t\n\v\f\r\016\017\020\021\022"
			      "\023\024\025\026\027\030\031\032\033\034\035\036\037\177"},
		{"[:", "[:"}, {"[:alpha", "[:alpha"}, {"[::]", "[::]"}, {"\[:alpha:", "[:alpha:"},
		{"z-a[:lower:]", "abcdefghijklmnopqrstuvwxyz"},
	};
	for (auto &c : cases) {
		// The expanded string belongs to the caller, which frees it.
		char *out = cclenter(tostring(c.in));
		EXPECT_STREQ(out, c.out) << c.in;
		free(out);
	}
}

// Alternation and concatenation group to the left, an empty group shows as an empty class [], and
// an interval is copied out: a{1,3} becomes a followed by nested optional copies, and a{0} becomes
// the empty group.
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
		// A newline in a bracket expression is a member (deliberate: it
		// used to be an error).
		{"[a\nb]", "[a\nb]"},
		{"[^\n]", "[^\n]"},
		{"[[:digit:]]", "[0123456789]"},
		{"[^[:digit:]x]", "[^0123456789x]"},
		{"[[:alpha:]]]", "CAT([ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz],])"},
		{"[]:]", "[]:]"},
		{"[[:]]", "CAT([[:],])"},
		// Intervals are written out as copies; a brace that begins none
		// is a character (deliberate: braces were always characters).
		{"a{2}", "CAT(a,a)"},
		{"a{2,}", "CAT(CAT(a,a),STAR(a))"},
		{"a{1,3}", "CAT(a,QUEST(CAT(a,QUEST(a))))"},
		{"a{0,1}", "QUEST(a)"},
		{"a{0}", "[]"},
		{"a{0,0}b", "CAT([],b)"},
		{"a{,2}", "CAT(CAT(CAT(CAT(a,{),,),2),})"},
		{"(ab){2}", "CAT(CAT(a,b),CAT(a,b))"},
		{"[xy]{2}", "CAT([xy],[xy])"},
		{"a*{2}", "CAT(STAR(a),STAR(a))"},
		{"a{2}{2}", "CAT(CAT(a,a),CAT(a,a))"},
		{"a{2}+", "PLUS(CAT(a,a))"},
		{"{2}", "CAT(CAT({,2),})"},
		{"^{2}", "CAT(CAT(CAT(^,{),2),})"},
		{"a|{1}", "OR(a,CAT(CAT({,1),}))"},
		{"({1})", "CAT(CAT({,1),})"},
		{"a{", "CAT(a,{)"},
		{"a{1", "CAT(CAT(a,{),1)"},
		{"a{1,2", "CAT(CAT(CAT(CAT(a,{),1),,),2)"},
		{"a{ 1}", "CAT(CAT(CAT(CAT(a,{),#32),1),})"},
		{"x{y}", "CAT(CAT(CAT(x,{),y),})"},
		{"}", "}"},
		{"a\\{2}", "CAT(CAT(CAT(a,{),2),})"},
	};
	for (auto &c : cases)
		EXPECT_EQ(tree(c.re), c.want) << c.re;
}

// Each message is fatal, so the parse runs in a child; status 2 and the exact stderr line are
// checked, where the text after "at" is what remains from the point of the error.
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
		{"[[:foo:]]", "unknown character class [:foo:] in regular expression [[:foo:]]"},
		{"x[^a[:Alpha:]]", "unknown character class [:Alpha:] in regular expression x[^a[:Alpha:]]"},
		{"a{3,2}", "syntax error in regular expression a{3,2} at {3,2}"},
		{"(ab){2,1}c", "syntax error in regular expression (ab){2,1}c at {2,1}c"},
		{"a{256}", "regular expression too big: a{256}..."},
		{"a{0,256}", "regular expression too big: a{0,256}..."},
		{"a{99999999999999999999}", "regular expression too big: a{99999999999999999999}..."},
		{"abcdefghij[klmnopqrstuvwxyz", "nonterminated character class abcdefghij[klmnopqrs"},
	};
	for (auto &c : cases) {
		// A fatal error ends only the child process, not the test binary.
		Outcome o = runchild([&] { reparse(c.re); });
		EXPECT_EQ(o.status, 2) << c.re;
		EXPECT_EQ(o.err, std::string("krell: ") + c.msg + "\n") << c.re;
	}
}

// The expression is 5000 a's, then ), then 5000 b's; both the whole text and the part after the
// error point are cut to 100 characters followed by "...".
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

// With debuglevel 1, reparse and cclenter print their traces to stdout; the level is reset before
// the capture ends so that later tests run silent.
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
