// The grammar: programs to the trees they build, printed compactly as
// KIND(operand,...), and the parse-time errors they report. A value leaf
// prints as its cell's name (string constants quoted), a list as [a, b],
// a compiled expression as fa, null as -, the null constant as null and
// the record as $0.
#include <cstring>
#include "base/diag.h"
#include "base/options.h"
#include "front/node.h"
#include "front/parse.h"
#include "front_fixture.h"
#include "values/cell.h"

// Declared ahead because show and slot call each other: show prints lists and nodes, and slot
// recurses into show for any operand that is itself a tree.
static std::string show(Node *n);

// Turns an integer stored in an operand slot into text. The pipe redirection is stored as the
// character '|', so it is checked first and prints as "|" rather than 124. Values in the token
// range print by token name, such as REGEXPR in a SPLIT or LT for a getline redirection.
// Everything else prints as a decimal, such as the built-in code 1 in BLTIN(1,$0).
static std::string showint(intptr_t i)
{
	if (i == '|')
		return "|";
	if (i >= FIRSTTOKEN && i <= LASTTOKEN)
		return tokenname((int)i);
	return std::to_string(i);
}

static std::string showleaf(Node *n)
{
	// The shared null constant is matched by pointer before its cell is read, so it shows as null,
	// as in NE(a,null), and not under its cell's name.
	if (n == nullvalnode)
		return "null";
	Cell *c = leafcell(n);
	std::string name = c->name;
	// A string constant is recognised by constant subkind, string flag and a name ending in a
	// space. It then prints its string value in quotes. Any other leaf, including numeric
	// constants such as 1e3 and variables, prints its cell name as it stands.
	if (c->subkind == S_CONST && (c->flags & F_STR) && !name.empty() && name.back() == ' ')
		return "\"" + std::string(c->str) + "\"";
	return name;
}

// What each operand slot holds, by kind: n node, i integer, f compiled
// expression (when the slot named by the integer says so), c cell.
static std::string slot(Node *n, int i)
{
	// Slot 0 is read as an integer for every node, but v0 is only used for kinds whose slot 0
	// holds a flag or code rather than a node.
	Node *p = n->opnd[i];
	intptr_t v0 = ptoi(n->opnd[0]);
	switch (n->kind) {
	// The fourth slot of a range pattern holds its index among the ranges, as the 0 and 1 of two
	// /a/,/b/ items show.
	case PASTAT2:
		if (i == 3)
			return showint(ptoi(p));
		break;
	// Slot 1 of print, printf and getline holds the redirection token, or null when there is none,
	// which prints as "-".
	case PRINT: case PRINTF: case GETLINE:
		if (i == 1)
			return p ? showint(ptoi(p)) : "-";
		break;
	// Slot 0 is 0 when the pattern was compiled at parse time; only then is slot 2 a compiled
	// expression printed as fa. A dynamic pattern keeps flag 1 and a tree, as in MATCH(1,y,z).
	case MATCH: case NOTMATCH: case MATCHFCN:
		if (i == 0)
			return showint(v0);
		if (i == 2 && v0 == 0)
			return "fa";
		break;
	// sub and gsub put the same flag in slot 0, with the pattern in slot 1: SUB(0,fa,...) for a
	// literal, GSUB(1,x,...) for a variable.
	case SUB: case GSUB:
		if (i == 0)
			return showint(v0);
		if (i == 1 && v0 == 0)
			return "fa";
		break;
	// Slot 3 says how the separator in slot 2 is held. With REGEXPR slot 2 is compiled and prints
	// as fa; with STRING it stays a tree or null, as in SPLIT(s,h,",",STRING).
	case SPLIT:
		if (i == 3)
			return showint(ptoi(p));
		if (i == 2 && ptoi(n->opnd[3]) == REGEXPR)
			return "fa";
		break;
	// For a built-in, slot 0 is its function code, such as 15 for close; for a parameter reference
	// it is the parameter's position, as in ARG(1).
	case BLTIN: case ARG:
		if (i == 0)
			return showint(v0);
		break;
	// NF references hold the cell itself in every slot shown, so they print its name, giving
	// VARNF(NF).
	case VARNF:
		return nptocell(p)->name;
	}
	// Any other slot is a node or a list, printed through show.
	return show(p);
}

static std::string showone(Node *n)
{
	if (n->kind == 0)   // a value leaf, also one made a statement
		return showleaf(n);
	// A field reference whose operand is the zero cell is the whole record and prints as $0. This
	// is why a bare print shows PRINT($0,...).
	if (n->kind == INDIRECT && n->opnd[0]->ncls == N_VALUE && leafcell(n->opnd[0]) == zerocell)
		return "$0";
	// Prints exactly nslots operands, so nodes of one kind can differ in width. The default action
	// of a pattern-only item prints as PRINT($0,-), while a written print statement prints as
	// PRINT($0,-,-).
	std::string s = tokenname(n->kind);
	s += '(';
	for (int i = 0; i < n->nslots; i++)
		s += (i ? "," : "") + slot(n, i);
	return s + ')';
}

static std::string show(Node *n)
{
	if (n == nullptr)
		return "-";
	// A node with no successor prints bare; only a chain of two or more gets brackets, so a
	// one-statement block shows as x, not [x].
	if (n->next == nullptr)
		return showone(n);
	std::string s = "[";
	for (Node *p = n; p; p = p->next)
		s += (p == n ? "" : ", ") + showone(p);
	return s + "]";
}

// result is parseprogram's return code, tree is the printed root or "no tree" when none was built,
// and err is everything written to standard error during the parse.
struct Parsed {
	int result;
	std::string tree;   // the whole PROGRAM, or the errors reported
	std::string err;
};

// frontsetup clears the parser and error counts before each parse, so results do not carry over
// between cases. Only parseprogram runs while standard error is captured.
static Parsed parse(const char *text, bool safe = false)
{
	frontsetup(text, safe);
	testing::internal::CaptureStderr();
	int r = parseprogram();
	std::string err = testing::internal::GetCapturedStderr();
	return { r, progroot ? show(progroot) : "no tree", err };
}

// The first BEGIN statement of BEGIN { text }.
static std::string stmt(const std::string &text)
{
	// Wrapping the text in BEGIN puts its statements in the program's first slot, so opnd[0] is
	// that statement or the list of them.
	std::string prog = "BEGIN { " + text + " }";
	Parsed p = parse(prog.c_str());
	// No tree means the parse failed; returning the captured reports puts them in the failure
	// message next to the expected tree.
	if (progroot == nullptr)
		return "error: " + p.err;
	return show(progroot->opnd[0]);
}

TEST(Grammar, Groupings)
{
	struct { const char *text, *want; } cases[] = {
		// concatenation between comparison and + -
		{ "x = a b < c", "ASSIGN(x,LT(CAT(a,b),c))" },
		{ "x = a -1", "ASSIGN(x,MINUS(a,1))" },
		{ "x = a \" \" -1", "ASSIGN(x,CAT(a,MINUS(\" \",1)))" },
		{ "x = a /x/ 1", "ASSIGN(x,DIVIDE(DIVIDE(a,x),1))" },
		// $ binds tightest; $name is one token for a global name
		{ "x = $i+1", "ASSIGN(x,ADD(INDIRECT(i),1))" },
		{ "x = $x^2", "ASSIGN(x,POWER(INDIRECT(x),2))" },
		{ "x = $i++", "ASSIGN(x,POSTINCR(INDIRECT(i)))" },
		{ "x = $ i++", "ASSIGN(x,INDIRECT(POSTINCR(i)))" },
		{ "x = $-1", "ASSIGN(x,INDIRECT(UMINUS(1)))" },
		{ "x = $NF", "ASSIGN(x,INDIRECT(VARNF(NF)))" },
		// $f[i] of a global array is $(f[i]), and its ++ the field's
		// (deliberately: a parse error before)
		{ "x = $f[1]", "ASSIGN(x,INDIRECT(ARRAY(f,1)))" },
		{ "x = $f [1, 2]", "ASSIGN(x,INDIRECT(ARRAY(f,[1, 2])))" },
		{ "$f[i] = $f[j]++", "ASSIGN(INDIRECT(ARRAY(f,i)),POSTINCR(INDIRECT(ARRAY(f,j))))" },
		{ "x = $f[1]^2", "ASSIGN(x,POWER(INDIRECT(ARRAY(f,1)),2))" },
		// unary operators below ^, ^ to the right
		{ "x = -2^2", "ASSIGN(x,UMINUS(POWER(2,2)))" },
		{ "x = !x^2", "ASSIGN(x,NOT(NE(POWER(x,2),null)))" },
		{ "x = 2^3^2", "ASSIGN(x,POWER(2,POWER(3,2)))" },
		// unary plus converts (deliberately: it was the operand itself)
		{ "x = +y", "ASSIGN(x,UPLUS(y))" },
		{ "x = -+y^2", "ASSIGN(x,UMINUS(UPLUS(POWER(y,2))))" },
		{ "x = a+++b", "ASSIGN(x,ADD(POSTINCR(a),b))" },
		{ "x = y = z", "ASSIGN(x,ASSIGN(y,z))" },
		{ "x += y -= 2", "ADDEQ(x,SUBEQ(y,2))" },
		{ "x = a ? b : c ? d : e", "ASSIGN(x,CONDEXPR(NE(a,null),b,CONDEXPR(NE(c,null),d,e)))" },
		{ "x = a || b && c", "ASSIGN(x,BOR(NE(a,null),AND(NE(b,null),NE(c,null))))" },
		// in: comparison level, plain name on the right
		{ "x = a b in c", "ASSIGN(x,INTEST(CAT(a,b),c))" },
		{ "x = !x in d", "ASSIGN(x,INTEST(NOT(NE(x,null)),d))" },
		{ "x = a in e f", "ASSIGN(x,CAT(INTEST(a,e),f))" },
		{ "x = (i, j) in g", "ASSIGN(x,INTEST([i, j],g))" },
		// getline
		{ "\"sort \" f | getline", "GETLINE(-,|,CAT(\"sort \",f))" },
		{ "x = \"cmd\" | getline > 0", "ASSIGN(x,GT(GETLINE(-,|,\"cmd\"),0))" },
		{ "x = getline < \"a\" \"b\"", "ASSIGN(x,CAT(GETLINE(-,LT,\"a\"),\"b\"))" },
		{ "getline", "GETLINE(-,-,-)" },
		{ "getline x", "GETLINE(x,-,-)" },
		{ "getline < f", "GETLINE(-,LT,f)" },
		{ "getline x < f", "GETLINE(x,LT,f)" },
		{ "\"c\" | getline", "GETLINE(-,|,\"c\")" },
		{ "\"c\" | getline x", "GETLINE(x,|,\"c\")" },
		// matches: literals and constants are compiled now
		{ "x = y ~ \"a+\"", "ASSIGN(x,MATCH(0,y,fa))" },
		{ "x = y ~ z", "ASSIGN(x,MATCH(1,y,z))" },
		{ "x = y !~ 1", "ASSIGN(x,NOTMATCH(0,y,fa))" },
		{ "x = y ~ /re/ \"s\"", "ASSIGN(x,CAT(MATCH(0,y,fa),\"s\"))" },
		{ "x = y ~ !/re/", "ASSIGN(x,MATCH(1,y,NOT(NE(MATCH(0,$0,fa),null))))" },
		{ "x = /re/", "ASSIGN(x,MATCH(0,$0,fa))" },
		// /= opens a literal where an operand is expected (deliberately:
		// it was always the operator)
		{ "x = y ~ /=/", "ASSIGN(x,MATCH(0,y,fa))" },
		{ "split(s, h, /=+/)", "SPLIT(s,h,fa,REGEXPR)" },
		{ "x = !/=/", "ASSIGN(x,NOT(NE(MATCH(0,$0,fa),null)))" },
		{ "x /= 2", "DIVEQ(x,2)" },
		{ "$(i) /= y /= 2", "DIVEQ(INDIRECT(i),DIVEQ(y,2))" },
		{ "x = match(s, /re/)", "ASSIGN(x,MATCHFCN(0,s,fa))" },
		{ "x = match(s, \"re\")", "ASSIGN(x,MATCHFCN(0,s,fa))" },
		{ "x = match(s, r)", "ASSIGN(x,MATCHFCN(1,s,r))" },
		{ "x = match(s, /re/ t)", "ASSIGN(x,MATCHFCN(1,s,CAT(MATCH(0,$0,fa),t)))" },
		// the regular-expression functions
		{ "split(s, h, /,/)", "SPLIT(s,h,fa,REGEXPR)" },
		{ "split(s, h, \",\")", "SPLIT(s,h,\",\",STRING)" },
		{ "split(s, h)", "SPLIT(s,h,-,STRING)" },
		{ "sub(/x/, \"y\")", "SUB(0,fa,\"y\",$0)" },
		{ "gsub(\"x\", \"y\", k[1])", "GSUB(0,fa,\"y\",ARRAY(k,1))" },
		{ "gsub(x, \"y\", $2)", "GSUB(1,x,\"y\",INDIRECT(2))" },
		{ "sub(/x/, \"y\", z)", "SUB(0,fa,\"y\",z)" },
		// built-ins and calls
		{ "x = length", "ASSIGN(x,BLTIN(1,$0))" },
		{ "x = length()", "ASSIGN(x,BLTIN(1,$0))" },
		{ "x = length(y) z", "ASSIGN(x,CAT(BLTIN(1,y),z))" },
		{ "x = atan2(y, 1)", "ASSIGN(x,BLTIN(11,[y, 1]))" },
		{ "x = substr(s, 2)", "ASSIGN(x,SUBSTR(s,2,-))" },
		{ "x = substr(s, 2, 3)", "ASSIGN(x,SUBSTR(s,2,3))" },
		{ "x = index(s, t)", "ASSIGN(x,INDEX(s,t))" },
		{ "x = sprintf(\"%d\", 1)", "ASSIGN(x,SPRINTF([\"%d\", 1]))" },
		{ "x = fn(1, 2)", "ASSIGN(x,CALL(fn,[1, 2]))" },
		{ "x = fn()", "ASSIGN(x,CALL(fn,-))" },
		{ "x = fn (1)", "ASSIGN(x,CAT(fn,1))" },
		{ "x = 1e3", "ASSIGN(x,1e3)" },
		// lvalues
		{ "m[1, 2]++", "POSTINCR(ARRAY(m,[1, 2]))" },
		{ "--NF", "PREDECR(VARNF(NF))" },
		{ "$(1)++", "POSTINCR(INDIRECT(1))" },
		// print and its redirections
		{ "print", "PRINT($0,-,-)" },
		{ "print a, b > \"f\"", "PRINT([a, b],GT,\"f\")" },
		{ "print > (\"out\" x)", "PRINT($0,GT,CAT(\"out\",x))" },
		{ "print (1, 2) >> \"f\"", "PRINT([1, 2],APPEND,\"f\")" },
		{ "print (a > b)", "PRINT(GT(a,b),-,-)" },
		{ "printf \"%s\", a | \"cat\"", "PRINTF([\"%s\", a],|,\"cat\")" },
		{ "print a b, c", "PRINT([CAT(a,b), c],-,-)" },
		// statements
		{ "if (a) if (b) x; else y", "IF(NE(a,null),IF(NE(b,null),x,y),-)" },
		{ "if (x > 1) y", "IF(GT(x,1),y,-)" },
		{ "while (x) x--", "WHILE(NE(x,null),POSTDECR(x))" },
		{ "do x++; while (x < 3)", "DO(POSTINCR(x),LT(x,3))" },
		{ "for (i = 0; i < 3; i++) s", "FOR(ASSIGN(i,0),LT(i,3),POSTINCR(i),s)" },
		{ "for (;;) break", "FOR(-,-,-,BREAK(-))" },
		{ "for (k in q) continue", "IN(k,q,CONTINUE(-))" },
		{ "for ((k in q);;) break", "FOR(INTEST(k,q),-,-,BREAK(-))" },
		{ "delete r[1]", "DELETE(r,1)" },
		{ "delete r", "DELETE(r,-)" },
		{ "exit", "EXIT(-)" },
		{ "exit 3", "EXIT(3)" },
		// close( is the function (code 15), with a value; close without
		// a parenthesis is the statement, its name all of what follows.
		// close(f) once was the statement alone: deliberate.
		{ "close(f)", "BLTIN(15,f)" },
		{ "x = close (f) + 1", "ASSIGN(x,ADD(BLTIN(15,f),1))" },
		{ "if (close(c) != 0) y", "IF(NE(BLTIN(15,c),0),y,-)" },
		{ "close f", "CLOSE(f)" },
		{ "close \"d/\" f", "CLOSE(CAT(\"d/\",f))" },
		{ "{ x; y }", "[x, y]" },
		{ "; ; x", "x" },
	};
	// The program text is streamed into the failure message, so a broken case is named directly.
	for (auto &c : cases)
		EXPECT_EQ(stmt(c.text), c.want) << "program: " << c.text;
}

TEST(Grammar, ItemsAndProgram)
{
	struct { const char *text, *want; } cases[] = {
		{ "BEGIN { x = 1 } END { print x }", "PROGRAM(ASSIGN(x,1),-,PRINT(x,-,-))" },
		{ "BEGIN { a } BEGIN { b }", "PROGRAM([a, b],-,-)" },
		{ "/a/", "PROGRAM(-,PASTAT(NE(MATCH(0,$0,fa),null),PRINT($0,-)),-)" },
		{ "/a/,/b/\n/c/,/d/", "PROGRAM(-,[PASTAT2(NE(MATCH(0,$0,fa),null),NE(MATCH(0,$0,fa),null),PRINT($0,-),0), "
				     "PASTAT2(NE(MATCH(0,$0,fa),null),NE(MATCH(0,$0,fa),null),PRINT($0,-),1)],-)" },
		{ "NR==1, NR==3 { print }", "PROGRAM(-,PASTAT2(EQ(NR,1),EQ(NR,3),PRINT($0,-,-),0),-)" },
		{ "/=1/\n/=/ { x /= 2 }", "PROGRAM(-,[PASTAT(NE(MATCH(0,$0,fa),null),PRINT($0,-)), "
					 "PASTAT(NE(MATCH(0,$0,fa),null),DIVEQ(x,2))],-)" },
		{ "$1 > 0\n{ n++ }", "PROGRAM(-,[PASTAT(GT(INDIRECT(1),0),PRINT($0,-)), PASTAT(-,POSTINCR(n))],-)" },
		{ "x { print } y", "PROGRAM(-,[PASTAT(NE(x,null),PRINT($0,-,-)), PASTAT(NE(y,null),PRINT($0,-))],-)" },
		{ "\n;\n{}\n", "PROGRAM(-,PASTAT(-,-),-)" },
		{ "", "PROGRAM(-,-,-)" },
		{ "function fa1(a, b) { return a b }\nBEGIN { fa1(1, 2) }", "PROGRAM(CALL(fa1,[1, 2]),-,-)" },
		{ "{ if (x) {\n print\n }\n else\n print 2 }", "PROGRAM(-,PASTAT(-,IF(NE(x,null),PRINT($0,-,-),PRINT(2,-,-))),-)" },
		{ "{ print a,\n b; x = c &&\n d }", "PROGRAM(-,PASTAT(-,[PRINT([a, b],-,-), ASSIGN(x,AND(NE(c,null),NE(d,null)))]),-)" },
		{ "{ for (;;\n) break }", "PROGRAM(-,PASTAT(-,FOR(-,-,-,BREAK(-))),-)" },
		{ "{ for (i = 0;\n i < 3;\n i++)\n x }", "PROGRAM(-,PASTAT(-,FOR(ASSIGN(i,0),LT(i,3),POSTINCR(i),x)),-)" },
	};
	// Each whole program must both print as expected and parse with result 0, so a tree produced
	// after error recovery still fails.
	for (auto &c : cases) {
		Parsed p = parse(c.text);
		EXPECT_EQ(p.tree, c.want) << "program: " << c.text << "\n" << p.err;
		EXPECT_EQ(p.result, 0) << c.text;
	}
}

TEST(Grammar, FunctionDefinition)
{
	// A definition alone builds no PROGRAM content; the function is checked through its symbol
	// table entry instead.
	Parsed p = parse("function fd1(a, b) { return a + $b }");
	ASSERT_EQ(p.err, "");
	Cell *f = findsym("fd1", globaltab);
	ASSERT_NE(f, nullptr);
	// Flags must be exactly F_FUNC, and num counts the parameters, 2 here.
	EXPECT_EQ(f->flags, F_FUNC);
	EXPECT_EQ(f->num, 2);
	// Inside the body the parameters become ARG nodes numbered by position, and $b becomes a field
	// reference through ARG(1).
	EXPECT_EQ(show(f->body), "RETURN(ADD(ARG(0),INDIRECT(ARG(1))))");
	// Both must be back to their idle values once the definition closes, or the following items
	// would be parsed as function body.
	EXPECT_EQ(funcdepth, 0);
	EXPECT_EQ(curfuncname, nullptr);
	// Outside the body the parameters are ordinary names again.
	p = parse("function fd2(a) { } { a }");
	EXPECT_EQ(p.tree, "PROGRAM(-,PASTAT(-,a),-)");
	// A nested function is refused; the body's own parameter stays an ARG.
	p = parse("function fd3(a) { a; function g() {} }");
	EXPECT_NE(p.err.find("illegal nested function"), std::string::npos) << p.err;
}

// Programs that are syntax errors, with the reports they must include.
TEST(Grammar, SyntaxErrors)
{
	struct { const char *text, *err; } cases[] = {
		{ "BEGIN { x = a < b < c }", "parse error" },
		{ "BEGIN { x = a == b ~ c }", "parse error" },
		{ "BEGIN { x = x == y in a1 }", "parse error" },
		{ "BEGIN { print > \"out\" x }", "parse error" },
		{ "BEGIN { print a > b ? c : d }", "parse error" },
		{ "BEGIN { x = close f }", "parse error" },
		{ "/a/,\n/b/", "parse error" },
		{ "{ for (;\n;) x }", "parse error" },
		{ "BEGIN { x = 1 & 2 }", "parse error" },
		{ "BEGIN { x = 1 . 2 }", "parse error" },
		{ "BEGIN { x = \"a\" \xe9 }", "parse error" },
		{ "BEGIN { print", "illegal statement" },
		{ "BEGIN { break }", "break illegal outside of loops" },
		{ "BEGIN { if (x) continue }", "continue illegal outside of loops" },
		{ "function fe1(a) { next }", "next is illegal inside a function" },
		{ "function fe2(a) { nextfile }", "nextfile is illegal inside a function" },
		{ "BEGIN { return 1 }", "return not in function" },
		{ "BEGIN { x = index(s, /re/) }", "index() doesn't permit regular expressions" },
		{ "BEGIN { ae1[1] }; function ae1(x) {}", "ae1 is an array, not a function" },
		{ "BEGIN { ae2[1] }; function ae2(x) {}", "`ae2' is an array name and a function name" },
		{ "function fe3(x) {} ; fe3[1] = 2", "fe3 is a function, not an array" },
		{ "function fe4(x) {} function fe4(y) {}", "you can't define function fe4 more than once" },
		{ "function fe5(a, b, a) {}", "duplicate argument a" },
		{ "function fe6(a) { x = ( }", "in function fe6" },
	};
	// Every syntax error must leave errorflag at 2 and no program root, as well as producing its
	// report.
	for (auto &c : cases) {
		Parsed p = parse(c.text);
		EXPECT_NE(p.err.find(c.err), std::string::npos) << "program: " << c.text << "\nreported:\n" << p.err;
		EXPECT_EQ(errorflag, 2) << c.text;
		EXPECT_EQ(progroot, nullptr) << c.text;
	}
}

TEST(Grammar, RecoveryResults)
{
	Parsed p = parse("BEGIN { print");
	// An unterminated block returns 1. The generic parse error comes before the illegal statement
	// report in the output.
	EXPECT_EQ(p.result, 1);
	EXPECT_NE(p.err.find("parse error"), std::string::npos);
	EXPECT_LT(p.err.find("parse error"), p.err.find("illegal statement"));
	// Recovery resumes after the statement's terminator, so the next bad
	// statement is reported on its own.
	p = parse("{ x = ;\n y = * }");
	// Each find starts from the previous hit, so the checks require the order: parse error,
	// illegal statement, then a second parse error.
	size_t first = p.err.find("parse error");
	ASSERT_NE(first, std::string::npos) << p.err;
	size_t second = p.err.find("illegal statement", first);
	ASSERT_NE(second, std::string::npos) << p.err;
	EXPECT_NE(p.err.find("parse error", second), std::string::npos) << p.err;
	// At most three reports.
	p = parse("{ a = ;\n b = ;\n c = ;\n d = ;\n e = ; }");
	// Counts occurrences of " at source line ", which appears once per report. at++ moves past
	// each hit so it is not found again; five bad statements must yield exactly three reports.
	size_t n = 0;
	for (size_t at = 0; (at = p.err.find(" at source line ", at)) != std::string::npos; at++)
		n++;
	EXPECT_EQ(n, 3u) << p.err;
}

// The report's context display reads the rest of the offending line, so
// the definition goes on on the next line to reach defunc.
TEST(Grammar, DuplicateParameterIsNotAdded)
{
	// The duplicate a is reported but not added, so the count is 2, not 3.
	parse("function fdup(a, b, a\n) {}");
	Cell *f = findsym("fdup", globaltab);
	ASSERT_NE(f, nullptr);
	EXPECT_EQ(f->num, 2);
}

TEST(Grammar, FiftyRangesAndNoMore)
{
	// Fifty ranges are accepted without a report and counted in rangecount; the fifty-first
	// appended range must produce the limit report.
	std::string prog;
	for (int i = 0; i < 50; i++)
		prog += "/a/,/b/\n";
	Parsed p = parse(prog.c_str());
	EXPECT_EQ(p.err, "");
	EXPECT_EQ(rangecount, 50);
	prog += "/a/,/b/\n";
	p = parse(prog.c_str());
	EXPECT_NE(p.err.find("limited to 50 pat,pat statements"), std::string::npos) << p.err;
}

TEST(Grammar, SafeModeRefusals)
{
	struct { const char *text, *err; } cases[] = {
		{ "{ print > \"x\" }", "print > is unsafe" },
		{ "{ print >> \"x\" }", "print >> is unsafe" },
		{ "{ printf \"a\" | \"cat\" }", "print | is unsafe" },
		{ "{ \"ls\" | getline }", "cmd | getline is unsafe" },
		{ "{ if (\"ls\" | getline x) y }", "cmd | getline is unsafe" },
		{ "{ system(\"ls\") }", "system is unsafe" },
	};
	for (auto &c : cases) {
		// The second argument turns on safe mode. Each refused redirection or command must report
		// and leave no program.
		Parsed p = parse(c.text, true);
		EXPECT_NE(p.err.find(c.err), std::string::npos) << c.text << "\n" << p.err;
		EXPECT_EQ(progroot, nullptr);
	}
	// Printing to standard output and reading getline from a file stay allowed in safe mode and
	// must report nothing.
	EXPECT_EQ(parse("{ print; getline < \"f\" }", true).err, "");
}

TEST(Grammar, ParserStackLimit)
{
	// 12000 nested parentheses must overflow the parser stack and return 2. The 3000-deep version
	// that follows must parse cleanly, so the limit lies between the two depths.
	std::string deep(12000, '(');
	std::string prog = "BEGIN { x = " + deep + "1" + std::string(12000, ')') + " }";
	Parsed p = parse(prog.c_str());
	EXPECT_NE(p.err.find("parser stack overflow"), std::string::npos);
	EXPECT_EQ(p.result, 2);
	deep.assign(3000, '(');
	prog = "BEGIN { x = " + deep + "1" + std::string(3000, ')') + " }";
	p = parse(prog.c_str());
	EXPECT_EQ(p.result, 0);
	EXPECT_EQ(p.err, "");
}

TEST(Grammar, DefunTrace)
{
	frontsetup("function ftr(a, b, c) {}");
	// Set after frontsetup, which resets debuglevel to 0. It is reset before the checks so later
	// tests run without tracing.
	debuglevel = 1;
	testing::internal::CaptureStdout();
	parseprogram();
	debuglevel = 0;
	// The definition trace is written to standard output, not standard error, so it is captured
	// separately here.
	std::string out = testing::internal::GetCapturedStdout();
	EXPECT_NE(out.find("defining func ftr (3 args)\n"), std::string::npos) << out;
}
