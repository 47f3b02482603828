// The lexer: program texts to the token sequence the parser receives, and
// the values and state that come with the tokens.
#include <cstring>
#include "base/diag.h"
#include "base/options.h"
#include "front/lex.h"
#include "front/node.h"
#include "front/parse.h"
#include "front_fixture.h"
#include "run/handlers.h"
#include "values/cell.h"

// Every token up to the end of the text; character tokens in quotes.
static std::string lexall()
{
	// yylex returns 0 at the end of the text. Values below FIRSTTOKEN are single characters and
	// are quoted; the others are named by tokenname. So "f(x)" comes out as "CALL '(' VAR ')'".
	std::string out;
	for (int t; (t = yylex()) != 0;) {
		if (!out.empty())
			out += ' ';
		if (t < FIRSTTOKEN)
			out += std::string("'") + (char)t + "'";
		else
			out += tokenname(t);
	}
	return out;
}

static std::string tokens(const char *text)
{
	// Stderr is captured and thrown away, so diagnostics from texts such as "} /=" don't clutter
	// the test output. The returned string holds only the tokens.
	frontsetup(text);
	testing::internal::CaptureStderr();
	std::string out = lexall();
	testing::internal::GetCapturedStderr();
	return out;
}

// Set up a parameter list as the grammar does inside function f(a, b).
static void params(const char *a, const char *b)
{
	// Both cells are global, numeric-and-string and F_NOFREE. They are chained a then b, so a is
	// parameter 0 and b is parameter 1, the position the lexer reports in tokval.i.
	Node *pa = valnode(setsymtab(a, "", 0, F_NUM | F_STR | F_NOFREE, globaltab), S_VAR);
	Node *pb = valnode(setsymtab(b, "", 0, F_NUM | F_STR | F_NOFREE, globaltab), S_VAR);
	pa->next = pb;
	paramlist = pa;
}

TEST(Lex, TokenSequences)
{
	// A name directly followed by '(' is CALL, but one blank before it leaves VAR. '$' directly
	// followed by a name is one IVAR token. '$' with a blank, a '_' name, NF or '(' stays
	// INDIRECT. A ';' is inserted before every '}'.
	struct { const char *text, *want; } cases[] = {
		{ "x = 1e3 + .5", "VAR ASGNOP NUMBER '+' NUMBER" },
		{ "a+++b", "VAR INCR '+' VAR" },
		{ "$NF", "INDIRECT '(' VARNF ')'" },
		{ "$1", "INDIRECT NUMBER" },
		{ "$x", "IVAR" },
		{ "$length", "IVAR" },
		{ "$ x", "INDIRECT VAR" },
		{ "$_x", "INDIRECT VAR" },
		{ "$(i)", "INDIRECT '(' VAR ')'" },
		{ "$", "INDIRECT" },
		{ "f (x)", "VAR '(' VAR ')'" },
		{ "f(x)", "CALL '(' VAR ')'" },
		{ "length(x) length", "BLTIN '(' VAR ')' BLTIN" },
		// What precedes decides /=: after an operand it divides and
		// assigns, anywhere else it is the / that opens a regular
		// expression (deliberately: /=/ used to read as the operator).
		// Without a parser to call regexnext the = then lexes alone.
		{ "x /= 2", "VAR ASGNOP NUMBER" },
		{ "/=/", "'/' ASGNOP '/'" },
		{ "a[1] /= 2; $(i) /= 2", "VAR '[' NUMBER ']' ASGNOP NUMBER ';' INDIRECT '(' VAR ')' ASGNOP NUMBER" },
		{ "$NF /= 2; NF /= 2; $x /= 2", "INDIRECT '(' VARNF ')' ASGNOP NUMBER ';' VARNF ASGNOP NUMBER ';' IVAR ASGNOP NUMBER" },
		{ "x++ /= 2", "VAR INCR ASGNOP NUMBER" },
		{ "~ /=", "MATCHOP '/' ASGNOP" },
		{ ", /=", "',' '/' ASGNOP" },
		{ "( /=", "'(' '/' ASGNOP" },
		{ "x\n/=", "VAR NL '/' ASGNOP" },
		{ "} /=", "';' '}' '/' ASGNOP" },
		{ "$x[1]", "IVAR '[' NUMBER ']'" },
		{ "a # comment ( [\nb", "VAR NL VAR" },
		{ "a \\\nb", "VAR VAR" },
		{ "a \\\r\nb", "VAR VAR" },
		{ "a \\ b", "VAR '\\' VAR" },
		{ "{ x }", "'{' VAR ';' '}'" },
		{ "a != b !~ c ! d ~ e", "VAR NE VAR MATCHOP VAR NOT VAR MATCHOP VAR" },
		{ "a && b || c & d | e", "VAR AND VAR BOR VAR '&' VAR '|' VAR" },
		{ "< <= > >= >> == =", "LT LE GT GE APPEND EQ ASGNOP" },
		{ "-- -= - ++ += +", "DECR ASGNOP '-' INCR ASGNOP '+'" },
		{ "* *= ** **= ^ ^= % %=", "'*' ASGNOP POWER ASGNOP POWER ASGNOP '%' ASGNOP" },
		{ "BEGIN END function func getline in", "XBEGIN XEND FUNC FUNC GETLINE IN" },
		{ "print printf sub gsub sprintf", "PRINT PRINTF SUB GSUB SPRINTF" },
		{ "Print BEGINx", "VAR VAR" },
		{ "1.2.3", "NUMBER NUMBER" },
		{ "2e", "NUMBER VAR" },
		{ "1e+x", "NUMBER VAR '+' VAR" },
		{ "1+2", "NUMBER '+' NUMBER" },
		{ "x . y", "VAR '.' VAR" },
		{ "\"s\" \"t\"", "STRING STRING" },
		{ "@ `", "'@' '`'" },
	};
	for (auto &c : cases)
		EXPECT_EQ(tokens(c.text), c.want) << "text: " << c.text;
}

TEST(Lex, ParametersInsideAFunctionBody)
{
	// Inside a body, names in paramlist become ARG and other names stay VAR. A parameter called
	// like "a(" is still CALL. After '$' a parameter gives INDIRECT ARG rather than IVAR.
	struct { const char *text, *want; } cases[] = {
		{ "a b c", "ARG ARG VAR" },
		{ "a(", "CALL '('" },
		{ "$a", "INDIRECT ARG" },
		{ "$b++", "INDIRECT ARG INCR" },
		{ "$c", "IVAR" },
	};
	for (auto &c : cases) {
		frontsetup(c.text);
		params("a", "b");
		// funcdepth and paramlist are globals the lexer consults. They are restored after each
		// case so later cases and tests lex at top level.
		funcdepth = 1;
		std::string out = lexall();
		funcdepth = 0;
		paramlist = nullptr;
		EXPECT_EQ(out, c.want) << "text: " << c.text;
	}
	frontsetup("b");
	params("a", "b");
	funcdepth = 1;
	// b is second in paramlist, so its ARG carries index 1.
	EXPECT_EQ(yylex(), ARG);
	EXPECT_EQ(tokval.i, 1);
	funcdepth = 0;
	paramlist = nullptr;
}

// The token values the parser builds nodes from.
TEST(Lex, TokenValues)
{
	// The kind is what the grammar matches; the value tells operators of one kind apart. For
	// example, "**" and "^" are both POWER with values '*' and '^'. "close" is BLTIN only when '('
	// follows, even after blanks and a tab; otherwise it is CLOSE.
	struct { const char *text; int kind; intptr_t val; } cases[] = {
		{ "+=", ASGNOP, ADDEQ }, { "^=", ASGNOP, POWEQ }, { "**=", ASGNOP, POWEQ },
		{ "=", ASGNOP, ASSIGN }, { "%=", ASGNOP, MODEQ },
		{ "~", MATCHOP, MATCH }, { "!~", MATCHOP, NOTMATCH },
		{ ">>", APPEND, APPEND }, { "<", LT, LT }, { "!=", NE, NE },
		{ "|", '|', '|' }, { "**", POWER, '*' }, { "^", POWER, '^' },
		{ "sqrt", BLTIN, B_SQRT }, { "fflush", BLTIN, B_FFLUSH }, { "length", BLTIN, B_LENGTH },
		{ "printf", PRINTF, PRINTF }, { "gsub", GSUB, GSUB },
		{ "close(", BLTIN, B_CLOSE }, { "close \t (", BLTIN, B_CLOSE }, { "close \"f\"", CLOSE, CLOSE },
	};
	for (auto &c : cases) {
		frontsetup(c.text);
		EXPECT_EQ(yylex(), c.kind) << c.text;
		EXPECT_EQ(tokval.i, c.val) << c.text;
	}
	// /= is the operator only after an operand.
	frontsetup("x /=");
	// Lexing x first puts /= after an operand, which is the only place it means divide-assign.
	yylex();
	EXPECT_EQ(yylex(), ASGNOP);
	EXPECT_EQ(tokval.i, DIVEQ);
}

TEST(Lex, ConstantsAreSharedCellsApartFromVariables)
{
	// Equal constants share one cell. The second "x" and the second 1e3 return the cells made for
	// the first. The string constant's cell is named "x " rather than "x", which keeps it apart
	// from the variable x.
	frontsetup("x = 1e3 \"x\" \"x\" 1e3");
	ASSERT_EQ(yylex(), VAR);
	Cell *var = tokval.cp;
	// Skips the ASGNOP for '='.
	yylex();
	ASSERT_EQ(yylex(), NUMBER);
	Cell *num = tokval.cp;
	EXPECT_STREQ(num->name, "1e3");
	EXPECT_EQ(num->num, 1000);
	EXPECT_EQ(num->flags, F_NUM | F_CONST);
	ASSERT_EQ(yylex(), STRING);
	Cell *s1 = tokval.cp;
	ASSERT_EQ(yylex(), STRING);
	EXPECT_EQ(tokval.cp, s1);
	EXPECT_NE(s1, var);
	EXPECT_STREQ(s1->name, "x ");
	EXPECT_STREQ(s1->str, "x");
	ASSERT_EQ(yylex(), NUMBER);
	EXPECT_EQ(tokval.cp, num);
}

TEST(Lex, StringEscapes)
{
	// Octal escapes take at most three digits, so "\1012" is 'A' then '2'. "\x" takes every
	// following hex digit and keeps the low byte, so "\x141" and the long run both give 'A'.
	// Unknown escapes and a bare "\x" keep the character. "\0" cuts the C string at "ab".
	struct { const char *text, *want; } cases[] = {
		{ "\"a\\tb\\101\\x41\"", "a\tbAA" },
		{ "\"\\q\"", "q" },
		{ "\"\\\"\\\\\\/\"", "\"\\/" },
		{ "\"\\a\\b\\f\\n\\r\\v\"", "\a\b\f\n\r\v" },
		{ "\"\\777\"", "\377" },
		{ "\"\\1012\"", "A2" },
		{ "\"\\x141\"", "A" },
		{ "\"\\x\"", "x" },
		{ "\"\\xg\"", "xg" },
		{ "\"\\x123456789abcdef41z\"", "Az" },
		{ "\"ab\\0cd\"", "ab" },
		{ "\"a\\\nb\"", "a\nb" },
	};
	for (auto &c : cases) {
		frontsetup(c.text);
		ASSERT_EQ(yylex(), STRING) << c.text;
		EXPECT_STREQ(tokval.cp->str, c.want) << c.text;
		// Each literal must be the whole text, so nothing is left after the STRING.
		EXPECT_EQ(yylex(), 0) << c.text;
	}
}

TEST(Lex, RegularExpressionLiteralKeepsEscapes)
{
	frontsetup("/a\\/b[/]c/ x");
	// regexnext must follow the '/' token; only then does the next yylex read a regular expression
	// body. The body ends at the first unescaped '/', even inside brackets, so it is "a\/b[" with
	// the backslash kept.
	ASSERT_EQ(yylex(), '/');
	regexnext();
	ASSERT_EQ(yylex(), REGEXPR);
	EXPECT_STREQ(tokval.s, "a\\/b[");
	EXPECT_EQ(yylex(), '/');
}

TEST(Lex, UnterminatedLiteralsReportAndEnd)
{
	// The message quotes what was read before the error, and errorflag becomes 2. A string cut by
	// a newline still yields STRING, and lexing goes on to the next token.
	struct { const char *text, *err; int after; } cases[] = {
		{ "\"abc", "non-terminated string abc...", 0 },
		{ "\"ab\\", "non-terminated string ab...", 0 },
		{ "\"ab\ncd\" x", "non-terminated string ab...", VAR },
	};
	for (auto &c : cases) {
		frontsetup(c.text);
		testing::internal::CaptureStderr();
		EXPECT_EQ(yylex(), STRING) << c.text;
		std::string err = testing::internal::GetCapturedStderr();
		EXPECT_NE(err.find(c.err), std::string::npos) << c.text << ": " << err;
		EXPECT_EQ(errorflag, 2);
		EXPECT_EQ(yylex(), c.after) << c.text;
	}
	// A newline ends the expression body at "ab". The same newline then comes back as the '/'
	// token followed by NL, so the parser still sees a closed expression.
	frontsetup("/ab\ncd/");
	testing::internal::CaptureStderr();
	yylex();
	regexnext();
	EXPECT_EQ(yylex(), REGEXPR);
	EXPECT_STREQ(tokval.s, "ab");
	EXPECT_EQ(yylex(), '/');
	EXPECT_EQ(yylex(), NL);
	std::string err = testing::internal::GetCapturedStderr();
	EXPECT_NE(err.find("newline in regular expression ab..."), std::string::npos) << err;
}

// A long run of number characters must neither overflow the push-back
// stack nor swallow the signs between the numbers.
TEST(Lex, LongSumsWithoutBlanksScanAsNumbers)
{
	// The text is "1" followed by 300 copies of "+2.5e1-3", which makes 1 + 300*4 = 1201 tokens.
	// Even positions are numbers, position n%4==1 is '+' and n%4==3 is '-'. Position 2 of each
	// group is 2.5e1, which is 25.
	std::string text = "1";
	for (int i = 0; i < 300; i++)
		text += "+2.5e1-3";
	frontsetup(text.c_str());
	int n = 0;
	for (int t; (t = yylex()) != 0; n++) {
		int want = n % 2 == 0 ? (int)NUMBER : n % 4 == 1 ? '+' : '-';
		ASSERT_EQ(t, want) << "token " << n;
		if (n % 4 == 2) {
			ASSERT_EQ(tokval.cp->num, 25);
		}
	}
	EXPECT_EQ(n, 1 + 300 * 4);
}

TEST(Lex, BracketCountersAndExtraClosers)
{
	// Each opener is closed once, then one more of each closer follows. Every counter ends at -1,
	// and each extra closer is reported separately.
	frontsetup("{ ( [ ] ) } } ) ]");
	testing::internal::CaptureStderr();
	while (yylex() != 0)
		;
	std::string err = testing::internal::GetCapturedStderr();
	EXPECT_EQ(bracedepth, -1);
	EXPECT_EQ(parendepth, -1);
	EXPECT_EQ(bracketdepth, -1);
	EXPECT_NE(err.find("extra }"), std::string::npos);
	EXPECT_NE(err.find("extra )"), std::string::npos);
	EXPECT_NE(err.find("extra ]"), std::string::npos);
}

// A newline read and pushed back is counted once; a joined line counts.
TEST(Lex, SourceLineCounting)
{
	// The first NL moves srcline to 2. The backslash-newline join produces no token but still
	// counts, giving 3. Peeking at the final newline must not count it again.
	frontsetup("a\nb \\\nc\n");
	EXPECT_EQ(yylex(), VAR);
	EXPECT_EQ(srcline, 1);
	EXPECT_EQ(yylex(), NL);
	EXPECT_EQ(srcline, 2);
	EXPECT_EQ(yylex(), VAR);
	EXPECT_EQ(yylex(), VAR);
	EXPECT_EQ(srcline, 3);
	EXPECT_EQ(lexpeek(), '\n');
	EXPECT_EQ(srcline, 3);
}

// Reading a character again after pushing it back leaves the ring and
// its write position as if it had been read once.
TEST(Lex, PushBackAndContextRing)
{
	// After "abc" has been read the write position is 3. Pushing back two characters moves it to
	// 1, and re-reading them restores 3 with the ring still holding "abc".
	frontsetup("abc");
	lexgetc();
	lexgetc();
	lexgetc();
	lexungets("bc");
	EXPECT_EQ(contextpos, 1);
	EXPECT_EQ(lexgetc(), 'b');
	EXPECT_EQ(lexgetc(), 'c');
	EXPECT_EQ(contextpos, 3);
	EXPECT_EQ(std::string(contextring, 3), "abc");
	EXPECT_EQ(lexgetc(), 0);
	// The ring wraps: reading CONTEXTSIZE+5 characters leaves the position at 5.
	std::string big(CONTEXTSIZE + 5, 'q');
	frontsetup(big.c_str());
	for (int i = 0; i < CONTEXTSIZE + 5; i++)
		lexgetc();
	EXPECT_EQ(contextpos, 5);
	// Pushing back at position 0 steps to CONTEXTSIZE-1. Reading the character then leaves the
	// position at CONTEXTSIZE, not 0.
	frontsetup("");
	lexungetc('z');
	EXPECT_EQ(contextpos, CONTEXTSIZE - 1);
	EXPECT_EQ(lexgetc(), 'z');
	EXPECT_EQ(contextpos, CONTEXTSIZE);
}

TEST(Lex, ParseTimeRefusals)
{
	// The token is still returned while the refusal is reported, so the parser can go on. The
	// third field is passed to frontsetup as its second argument; only the case with it true
	// reports system.
	struct { const char *text; int depth; bool safe; const char *err; int kind; } cases[] = {
		{ "function", 1, false, "illegal nested function", FUNC },
		{ "return", 0, false, "return not in function", RETURN },
		{ "system", 0, true, "system is unsafe", BLTIN },
	};
	for (auto &c : cases) {
		frontsetup(c.text, c.safe);
		funcdepth = c.depth;
		testing::internal::CaptureStderr();
		EXPECT_EQ(yylex(), c.kind);
		std::string err = testing::internal::GetCapturedStderr();
		EXPECT_NE(err.find(c.err), std::string::npos) << err;
		funcdepth = 0;
	}
	// With that flag false and funcdepth 1, neither system nor return prints anything.
	frontsetup("system return", false);
	funcdepth = 1;
	testing::internal::CaptureStderr();
	yylex();
	yylex();
	EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
	funcdepth = 0;
}

TEST(Lex, DebugTraceNamesEveryToken)
{
	// With debuglevel 1 every token is traced to stdout as "lex" plus its tokenname. The '{' is
	// below FIRSTTOKEN, so it is shown as "token 123".
	frontsetup("x{");
	debuglevel = 1;
	testing::internal::CaptureStdout();
	while (yylex() != 0)
		;
	debuglevel = 0;
	std::string out = testing::internal::GetCapturedStdout();
	std::string lexlines;
	// Keeps only the text from each "lex " to the end of its line, dropping other debug output.
	for (size_t p = 0; (p = out.find("lex ", p)) != std::string::npos; p = out.find('\n', p))
		lexlines += out.substr(p, out.find('\n', p) - p + 1);
	EXPECT_EQ(lexlines, "lex VAR\nlex token 123\n");
}
