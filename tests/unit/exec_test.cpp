// The execution core and the operators driven by hand-built trees: the
// temporaries pool, dispatch errors, comparisons by the flags of the moment,
// arithmetic rules, the order operands are read in, range states, the exit
// status conversion and the bound on evaluation depth.
#include <gtest/gtest.h>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include "base/diag.h"
#include "base/platform.h"
#include "front/node.h"
#include "main/startup.h"
#include "records/records.h"
#include "run/core.h"
#include "run/run.h"
#include "values/cell.h"

namespace {

// Every test starts here so the diagnostics' phase is 0 rather than the 2 that childrun.h sets for
// reports made of the message line alone.
void setup()
{
	phase = 0;
}

// A value leaf for a cell of our own: text s (not owned), number n.
Node *leaf(const char *s, double n, int flags)
{
	Cell *c = static_cast<Cell *>(calloc(1, sizeof(Cell)));
	settext(c, const_cast<char *>(s ? s : ""));
	c->num = n;
	c->flags = flags | F_NOFREE;
	return valnode(c, S_CONST);
}
Node *num(double n) { return leaf(nullptr, n, F_NUM); }
Node *str(const char *s) { return leaf(s, 0, F_STR); }
// A field-like value: text that also holds its number when it looks numeric.
Node *input(const char *s)
{
	// The flags follow the text. For example, "10" gives the number 10 with F_STR|F_NUM, while
	// "abc" gives 0 with F_STR alone, so comparisons treat it as text.
	return leaf(s, looksnumeric(s) ? atof(s) : 0, F_STR | (looksnumeric(s) ? F_NUM : 0));
}

// A fresh uninitialised variable.
Node *var()
{
	// The counter gives each call a distinct name (v1, v2, ...), so setsymtab adds a new global
	// instead of returning one an earlier test changed. The empty text, the number 0 and
	// F_NUM|F_STR make it equal to both 0 and "".
	static int n;
	std::string name = "v" + std::to_string(++n);
	return valnode(setsymtab(name.c_str(), "", 0, F_NUM | F_STR, globaltab), S_VAR);
}

// A leaf holding one of the static cells (valnode would reclassify it).
Node *fixed(Cell *c)
{
	// The node is built by hand so it keeps pointing at the shared cell. The Range test swaps
	// opnd[0] between records through it.
	Node *n = nodealloc(1);
	n->ncls = N_VALUE;
	n->opnd[0] = celltonp(c);
	return n;
}

std::string sval(Node *n)
{
	// The text is copied into a std::string before tempfree, because the cell may be a temporary
	// whose text goes back to the pool.
	Cell *x = evalnode(n);
	std::string s = getsval(x);
	tempfree(x);
	return s;
}

double fval(Node *n)
{
	Cell *x = evalnode(n);
	double d = getfval(x);
	tempfree(x);
	return d;
}

bool truth(Node *n) { return istrue(evalnode(n)); }

TEST(Temps, FreshTemporaryIsEmptyAndZeroAndOwnsNothing)
{
	setup();
	Cell *x = newtemp();
	// Giving x text it owns checks that freetemp drops that text, so the cell handed out next is
	// empty again.
	setsval(x, "owned");
	freetemp(x);
	Cell *y = newtemp();
	EXPECT_EQ(y->subkind, S_TEMP);
	EXPECT_STREQ(getsval(y), "");
	EXPECT_EQ(getfval(y), 0);
	freetemp(y);   // owns nothing: freeing it frees no string
	Cell *z = newtemp();
	EXPECT_STREQ(getsval(z), "");   // the released cell came back empty
	freetemp(z);
}

TEST(Temps, PoolRefillsPastOneBlock)
{
	setup();
	// All 250 temporaries are held at once, more than one block of the pool, so the pool has to
	// refill. The pairwise check shows that no cell is handed out twice.
	Cell *held[250];
	for (auto &c : held)
		c = newtemp();
	for (int i = 0; i < 250; i++)
		for (int j = i + 1; j < 250; j++)
			ASSERT_NE(held[i], held[j]);
	for (auto &c : held)
		freetemp(c);
}

TEST(TempsDeath, ReleasingTwiceIsCurdled)
{
	setup();
	// EXPECT_EXIT runs the block in a child process. The second release must end it with status 2
	// and the "curdled" report.
	EXPECT_EXIT({
		Cell *x = newtemp();
		freetemp(x);
		freetemp(x);
	}, testing::ExitedWithCode(2), "tempcell list is curdled");
}

TEST(EvalDeath, TokenOnlyKindIsIllegalStatement)
{
	setup();
	// These kinds are tokens but not statements, and 0x7fff is beyond every token. Each one must
	// make evalnode exit with status 2.
	for (int kind : {(int)XBEGIN, (int)NL, (int)VAR, (int)LASTTOKEN, 0x7fff}) {
		Node *n = mkstat1(kind, nullptr);
		EXPECT_EXIT(evalnode(n), testing::ExitedWithCode(2), "illegal statement") << kind;
	}
}

TEST(Eval, NullNodeIsTrueAndListYieldsLastOrJump)
{
	setup();
	EXPECT_EQ(evalnode(nullptr), truecell);
	Node *v = var();
	Node *a = tostatement(mkop1(PREINCR, v));
	Node *b = tostatement(mkop1(PREINCR, v));
	Node *c = mkstat1(NEXT, nullptr);
	Node *d = tostatement(mkop1(PREINCR, v));
	// The statements are linked through next into one list. NEXT stops the list and becomes its
	// result, so v is incremented only by a and b.
	a->next = b;
	b->next = c;
	c->next = d;
	EXPECT_EQ(evalnode(a), nextjump);
	EXPECT_EQ(fval(v), 2);   // d never ran
}

struct CmpCase {
	Node *l, *r;
	int kind;
	bool want;
	const char *what;
};

TEST(Compare, NumericOnlyWhenBothHoldNumbers)
{
	setup();
	double nan = std::nan("");
	const CmpCase cases[] = {
		{str("10"), str("9"), LT, true, "string constants compare as text"},
		{num(10), num(9), LT, false, "numbers compare as numbers"},
		{input("10"), input("9"), LT, false, "numeric-looking input is numeric"},
		{input("10"), str("9"), LT, true, "input against a string constant is text"},
		{input(" 10 "), input("9"), GT, true, "blanks around a number keep it numeric"},
		{input("abc"), num(0), EQ, false, "text against number is text"},
		{var(), num(0), EQ, true, "uninitialised equals 0"},
		{var(), str(""), EQ, true, "uninitialised equals the empty string"},
		{num(nan), num(1), EQ, true, "NaN compares equal"},
		{num(nan), num(1), LT, false, "NaN is not less"},
		{str("\xe9"), str("z"), GT, true, "bytes compare unsigned"},
		{str("ab"), str("abc"), LT, true, "a prefix is lower"},
		{num(1e300), num(-1e300), GE, true, "large numbers"},
		{num(2), num(2), NE, false, "equal numbers"},
		{num(2), num(3), LE, true, "le"},
	};
	for (const auto &c : cases)
		EXPECT_EQ(truth(mkop2(c.kind, c.l, c.r)), c.want) << c.what;
}

struct ArithCase {
	int kind;
	double l, r, want;
};

TEST(Arith, PowerAndModRules)
{
	setup();
	const ArithCase cases[] = {
		{POWER, 2, 10, 1024}, {POWER, 2, -1, 0.5}, {POWER, 0, 0, 1},
		{POWER, 3, 0, 1}, {POWER, -2, 3, -8}, {POWER, 10, 15, 1e15},
		{POWER, 1.5, 2, 2.25}, {POWER, 2, 0.5, std::sqrt(2.0)},
		{MOD, -7, 3, -1}, {MOD, 7, -3, 1}, {MOD, 5.5, 2, 1.5}, {MOD, 7.5, 2, 1.5},
		// the exact remainder, also where the quotient passes 2^53
		{MOD, 1152921504606846976.0, 10, 6}, {MOD, 1e17, 7, 5}, {MOD, -1e17, 7, -5},
		{MOD, 1e17, -7, 5}, {MOD, 1e300, 7, 1}, {MOD, 10, 0.1, 0.09999999999999945},
		{MOD, 2251799813685248.5, 3, 2.5}, {MOD, -2251799813685248.5, 3, -2.5},
		{ADD, 0.1, 0.2, 0.1 + 0.2}, {MINUS, 1, 3, -2}, {MULT, 3, -4, -12},
		{DIVIDE, 1, 4, 0.25},
	};
	// EXPECT_DOUBLE_EQ allows a few units in the last place, which the 0.1 + 0.2 and sqrt rows
	// rely on. The MOD rows show that the result takes the dividend's sign, as in -7 mod 3 = -1
	// and 7 mod -3 = 1.
	for (const auto &c : cases)
		EXPECT_DOUBLE_EQ(fval(mkop2(c.kind, num(c.l), num(c.r))), c.want)
			<< tokenname(c.kind) << " " << c.l << " " << c.r;
	EXPECT_EQ(fval(mkop1(UMINUS, num(4))), -4);
	EXPECT_EQ(fval(mkop1(UPLUS, num(4))), 4);
	// A zero remainder is +0 on both roads (whole and fractional).
	EXPECT_FALSE(std::signbit(fval(mkop2(MOD, num(-4), num(2)))));
	EXPECT_FALSE(std::signbit(fval(mkop2(MOD, num(-4.5), num(0.5)))));
	EXPECT_FALSE(std::signbit(fval(mkop2(MOD, num(-0.0), num(3)))));
}

TEST(Arith, HugeWholeExponentIsNotTruncated)
{
	setup();
	// 2^(2^32 + 1) must not wrap to 2^1; the 16-bit build's pow reports
	// the range error, which makes the value 1.
	testing::internal::CaptureStderr();
	double big = fval(mkop2(POWER, num(2), num(4294967297.0)));
	std::string err = testing::internal::GetCapturedStderr();
	if (plat::is16) {
		EXPECT_EQ(big, 1);
		// rfind with position 0 is a prefix test: stderr must begin with the pow range report
		// followed by krell's own message.
		EXPECT_EQ(err.rfind("pow: RANGE error\nkrell: pow result out of range\n", 0), 0u) << err;
	} else {
		EXPECT_TRUE(std::isinf(big));
		EXPECT_EQ(err, "");
	}
	EXPECT_EQ(fval(mkop2(POWER, num(1), num(1e300))), 1);
	// An odd whole exponent keeps the sign of -1, however large the exponent is.
	EXPECT_EQ(fval(mkop2(POWER, num(-1), num(70001))), -1);
}

TEST(ArithDeath, DivisionByZeroMessages)
{
	setup();
	// Each message is matched as a pattern against the child's stderr. The trailing newline on the
	// DIVIDE case keeps it from also matching the longer "in mod" or "in /=" messages.
	const struct { Node *n; const char *msg; } cases[] = {
		{mkop2(DIVIDE, num(1), num(0)), "division by zero\n"},
		{mkop2(MOD, num(1), num(0)), "division by zero in mod"},
		{mkop2(DIVEQ, var(), num(0)), "division by zero in /="},
		{mkop2(MODEQ, var(), num(0)), "division by zero in %="},
	};
	for (const auto &c : cases)
		EXPECT_EXIT(evalnode(c.n), testing::ExitedWithCode(2), c.msg);
}

TEST(Order, ArithReadsLeftFirstConcatReadsAfterBoth)
{
	setup();
	Node *x = var();
	evalnode(mkop2(ASSIGN, x, num(1)));
	// ADD reads x (1) before the right operand assigns 5, so 1 + 5 = 6. CAT and EQ read x only
	// after both sides have run: CAT sees "b" twice, and EQ compares 2 with 2.
	EXPECT_EQ(fval(mkop2(ADD, x, mkop2(ASSIGN, x, num(5)))), 6);
	evalnode(mkop2(ASSIGN, x, str("a")));
	EXPECT_EQ(sval(mkop2(CAT, x, mkop2(ASSIGN, x, str("b")))), "bb");
	evalnode(mkop2(ASSIGN, x, num(1)));
	EXPECT_TRUE(truth(mkop2(EQ, x, mkop2(ASSIGN, x, num(2)))));
}

TEST(Assign, KeepsBothFormsAndCompoundForms)
{
	setup();
	Node *x = var(), *y = var();
	// Assigning a numeric-looking input keeps both forms, the number 12 and the text "12".
	evalnode(mkop2(ASSIGN, x, input("12")));
	Cell *c = leafcell(x);
	EXPECT_EQ(c->flags & (F_NUM | F_STR), F_NUM | F_STR);
	EXPECT_EQ(c->num, 12);
	EXPECT_STREQ(c->str, "12");
	evalnode(mkop2(ASSIGN, y, num(7)));
	// The rows chain on y, starting from 7: 7+3=10, 10-4=6, 6*2.5=15, 15/4=3.75, 3.75 mod 2=1.75,
	// 1.75^2=3.0625.
	const struct { int kind; double v, want; } cases[] = {
		{ADDEQ, 3, 10}, {SUBEQ, 4, 6}, {MULTEQ, 2.5, 15}, {DIVEQ, 4, 3.75},
		{MODEQ, 2, 1.75}, {POWEQ, 2, 3.0625},
	};
	for (const auto &k : cases)
		EXPECT_DOUBLE_EQ(fval(mkop2(k.kind, y, num(k.v))), k.want) << tokenname(k.kind);
}

TEST(Incdec, PostfixYieldsOldValuePrefixTheCell)
{
	setup();
	Node *x = var();
	Cell *r = evalnode(mkop1(POSTINCR, x));
	EXPECT_EQ(r->subkind, S_TEMP);
	EXPECT_EQ(getfval(r), 0);
	tempfree(r);
	EXPECT_EQ(getfval(leafcell(x)), 1);
	EXPECT_EQ(evalnode(mkop1(PREDECR, x)), leafcell(x));
	EXPECT_EQ(getfval(leafcell(x)), 0);
}

TEST(Concat, ChainsAndNumbers)
{
	setup();
	Node *n = mkop2(CAT, mkop2(CAT, mkop2(CAT, num(1), str("-")), num(0.5)), num(1e6));
	EXPECT_EQ(sval(n), "1-0.51000000");
	Cell *x = evalnode(mkop2(CAT, str("a"), num(2)));
	EXPECT_EQ(x->flags, F_STR);
	tempfree(x);
}

TEST(Logical, ShortCircuits)
{
	setup();
	Node *x = var();
	// bump increments x only when it is evaluated, so the count in x shows whether AND or BOR
	// reached their right operand.
	Node *bump = mkop2(NE, mkop1(PREINCR, x), fixed(nullcell));
	EXPECT_FALSE(truth(mkop2(AND, fixed(falsecell), bump)));
	EXPECT_TRUE(truth(mkop2(BOR, fixed(truecell), bump)));
	EXPECT_EQ(getfval(leafcell(x)), 0);
	EXPECT_TRUE(truth(mkop2(AND, fixed(truecell), bump)));
	EXPECT_TRUE(truth(mkop1(NOT, fixed(falsecell))));
	EXPECT_EQ(getfval(leafcell(x)), 1);
}

TEST(Range, OpensAndClosesOnOneRecordAndStaysOpen)
{
	setup();
	// Patterns read leaves whose cells the test switches per record.
	Node *from = fixed(falsecell), *to = fixed(falsecell);
	Node *count = var();
	Node *r = mkstat4(PASTAT2, from, to, tostatement(mkop1(PREINCR, count)), itonp(7));
	// One call acts as one record. It points the two pattern leaves at true or false cells, runs
	// the range once, and reports whether the body ran. The open or closed state carries over
	// between calls on the same node r.
	auto record = [&](bool f, bool t) {
		from->opnd[0] = celltonp(f ? truecell : falsecell);
		to->opnd[0] = celltonp(t ? truecell : falsecell);
		double before = getfval(leafcell(count));
		evalnode(r);
		return getfval(leafcell(count)) > before;
	};
	EXPECT_TRUE(record(true, true));     // opens and closes at once
	EXPECT_FALSE(record(false, true));   // closed: the end pattern alone does nothing
	EXPECT_TRUE(record(true, false));    // opens
	EXPECT_TRUE(record(false, false));   // stays open
	EXPECT_TRUE(record(true, true));     // closes
	EXPECT_FALSE(record(false, false));
}

TEST(Loops, BodyJumpsDecideTheResult)
{
	setup();
	Node *cond = fixed(truecell);
	// A loop's result depends on how its body ended. BREAK ends the loop with truecell, while NEXT
	// and a return jump pass out unchanged.
	EXPECT_EQ(evalnode(mkstat2(WHILE, cond, mkstat1(BREAK, nullptr))), truecell);
	EXPECT_EQ(evalnode(mkstat2(WHILE, cond, mkstat1(NEXT, nullptr))), nextjump);
	EXPECT_EQ(evalnode(mkstat2(DO, fixed(returnjump), cond)), returnjump);
	EXPECT_EQ(evalnode(mkstat4(FOR, nullptr, nullptr, nullptr, mkstat1(BREAK, nullptr))), truecell);
	Node *x = var();
	Node *test = mkop2(LT, mkop1(PREINCR, x), num(5));
	// CONTINUE goes on to the test, which increments x until x < 5 fails at 5. The loop then
	// yields falsecell.
	EXPECT_EQ(evalnode(mkstat2(DO, mkstat1(CONTINUE, nullptr), test)), falsecell);
	EXPECT_EQ(getfval(leafcell(x)), 5);
}

TEST(Exit, StatusIsTruncatedThroughTheBuildInt)
{
	setup();
	// The status is truncated toward zero (2.9 gives 2, -1.5 gives -1), and NaN gives 0. Values
	// out of range depend on the width of int: 65543 keeps only its low 16 bits (7) on the 16-bit
	// build.
	const struct { double v; int want; } cases[] = {
		{3, 3}, {2.9, 2}, {-1.5, -1}, {std::nan(""), 0},
		{1e300, plat::is16 ? -1 : 2147483647}, {65536 + 7, plat::is16 ? 7 : 65543},
	};
	for (const auto &c : cases) {
		errorflag = 0;
		EXPECT_THROW(evalnode(mkstat1(EXIT, num(c.v))), ExitTransfer);
		EXPECT_EQ(errorflag, c.want) << c.v;
	}
	// EXIT without a value leaves an earlier status (5) as it was.
	errorflag = 5;
	EXPECT_THROW(evalnode(mkstat1(EXIT, nullptr)), ExitTransfer);
	EXPECT_EQ(errorflag, 5);
	errorflag = 0;
}

TEST(Exit, LeavesTheSectionAtOnce)
{
	setup();
	Node *x = var();
	Node *a = tostatement(mkop2(ASSIGN, x, str("a")));
	Node *e = mkstat1(EXIT, num(4));
	Node *b = tostatement(mkop2(ASSIGN, x, str("b")));
	a->next = e;
	e->next = b;
	errorflag = 0;
	// EXIT throws ExitTransfer, but PROGRAM catches it and returns truecell. Statement b never
	// runs, so x stays "a".
	EXPECT_EQ(evalnode(mkstat3(PROGRAM, a, nullptr, nullptr)), truecell);
	EXPECT_EQ(errorflag, 4);
	EXPECT_STREQ(getsval(leafcell(x)), "a");
	errorflag = 0;
}

// A chain of n unary minuses over 1.
Node *chain(int n)
{
	Node *e = num(1);
	for (int i = 0; i < n; i++)
		e = mkop1(UMINUS, e);
	return e;
}

TEST(Depth, DeepTreeRunsAndDeeperIsFatal)
{
	setup();
	Node *x = var();
	// 100001 minuses is an odd count, so x ends as -1, and the default stack holds this depth.
	// Cutting runstacksize to 1 MiB makes the same depth fatal, and it is set back to 256 MiB
	// afterwards.
	runall(mkstat3(PROGRAM, tostatement(mkop2(ASSIGN, x, chain(100001))), nullptr, nullptr));
	EXPECT_EQ(getfval(leafcell(x)), -1);
	Node *deep = mkstat3(PROGRAM, tostatement(chain(100001)), nullptr, nullptr);
	runstacksize = (size_t)1 << 20;
	EXPECT_EXIT(runall(deep), testing::ExitedWithCode(2), "evaluation nested too deeply");
	runstacksize = (size_t)256 << 20;
}

} // namespace

// A fatal error deep in recursion leaves calls unfinished: the reset
// releases their parameters (copies and local arrays) and results, and the
// next program runs in the same process.
TEST(Reset, UnfinishedCallsAreReleased)
{
	static char prog[] = "function f(n, a) { a[n] = n; s = s \"x\"; if (n == 0) print 1 / n; return f(n - 1) } BEGIN { f(40) }";
	static char name[] = "krell";
	char *argv[] = {name, prog, nullptr};
	resetstate();
	// The exit hook throws the status so the fatal error unwinds out of krellmain. This leaves 40
	// calls of f, each with its own local array, unfinished for resetstate to release.
	exithook = [](int) { throw 2; };
	testing::internal::CaptureStderr();
	EXPECT_THROW(krellmain(2, argv), int);
	std::string err = testing::internal::GetCapturedStderr();
	EXPECT_EQ(err.rfind("krell: division by zero", 0), 0u) << err;
	resetstate();
	static char again[] = "BEGIN { x = 1 }";
	char *argv2[] = {name, again, nullptr};
	// A second program must run to a status of 0 in the same process after the reset.
	EXPECT_EQ(krellmain(2, argv2), 0);
	exithook = nullptr;
}
