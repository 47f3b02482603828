// Lean evaluators of operators: arithmetic that hands its numbers up
// without temporaries, comparisons that need not hold their left operand,
// and assignments of a number. Each is chosen only where it gives what
// the kind's handler gives (ops.cpp), with the operands evaluated, read
// and converted in the same order.
#include <cmath>
#include "base/diag.h"
#include "front/node.h"
#include "lean/lean.h"
#include "run/core.h"
#include "run/frames.h"
#include "run/run.h"
#include "values/cell.h"

namespace {

// An operand that is a value leaf (for a node whose operands are nodes).
inline bool isleaf(const Node *a) { return a != nullptr && isvalue(a); }

// NF on the right of a comparison (i <= NF) is read like a leaf: reading
// it may split the record, which changes no cell the left operand gave
// (a field it gave was split already).
inline bool isnf(const Node *a) { return a != nullptr && a->ncls == N_EXPR && a->kind == VARNF; }

// The entry of an evaluator of a node with operands.
inline void enter(Node *n)
{
	checkstack();
	activenode = n;
}

} // namespace

bool numeric(const Node *n)
{
	if (n == nullptr)
		return false;
	if (isvalue(n)) {
		// A constant converted to text keeps the text, which an assignment
		// or a return copies along; made under CONVFMT, it is the number's
		// own only when the number is integral.
		const Cell *c = leafcell(n);
		return c->subkind == S_CONST && (c->flags & (F_NUM | F_STR)) == F_NUM
		       && std::trunc(c->num) == c->num;
	}
	switch (n->kind) {
	case ADD: case MINUS: case MULT: case DIVIDE: case MOD: case POWER: case UMINUS: case UPLUS:
	case INDEX:
		return true;
	case BLTIN: {
		int code = (int)ptoi(n->opnd[0]);
		return code != B_TOUPPER && code != B_TOLOWER;
	}
	}
	return false;
}

namespace {

template <int K>
double arith(Node *n)
{
	countstep();
	enter(n);
	double l = evalnum(n->opnd[0]);
	double r = K == UMINUS || K == UPLUS ? 0 : evalnum(n->opnd[1]);
	return applyop(K, l, r);
}

// Two leaves: nothing below to recurse into, so no stack check, and each
// read names its leaf as evalnum's does.
template <int K>
double arithleaves(Node *n)
{
	countstep();
	Node *a = n->opnd[0], *b = n->opnd[1];
	activenode = a;
	double l = leannum(leafcell(a));
	activenode = b;
	return applyop(K, l, leannum(leafcell(b)));
}

template <int K>
Cell *arithcell(Node *n)
{
	return numtemp(arith<K>(n));
}

// Two numbers compared: no cell on either side.
template <int K>
Cell *comparenum(Node *n)
{
	enter(n);
	double l = evalnum(n->opnd[0]);
	double r = evalnum(n->opnd[1]);
	return relation(K, ordernum(l, r)) ? truecell : falsecell;
}

// A leaf (or NF) on the right cannot change the left operand while it is
// read.
template <int K>
Cell *compareleaf(Node *n)
{
	enter(n);
	Cell *l = evalnode(n->opnd[0]);
	Cell *y = evalnode(n->opnd[1]);
	// Two plain numbers, with nothing to split, rebuild or test first.
	constexpr int unsettled = F_NUMQ | F_FIELD | F_RECORD;
	if (((l->flags | y->flags) & unsettled) == 0 && (l->flags & y->flags & F_NUM)) {
		bool t = relation(K, ordernum(l->num, y->num));
		tempfree(l);
		return t ? truecell : falsecell;
	}
	return comparecells(l, y, K);
}

// Two leaves: read in place, with nothing below to recurse into (no stack
// check) and the right leaf active after, as evalnode leaves it; anything
// but two plain numbers goes the way compareleaf goes (reading a leaf
// again changes nothing).
template <int K>
Cell *compareleaves(Node *n)
{
	Node *b = n->opnd[1];
	Cell *l = leafcell(n->opnd[0]), *y = leafcell(b);
	constexpr int unsettled = F_NUMQ | F_FIELD | F_RECORD;
	if (((l->flags | y->flags) & unsettled) == 0 && (l->flags & y->flags & F_NUM)) {
		activenode = b;
		return relation(K, ordernum(l->num, y->num)) ? truecell : falsecell;
	}
	return compareleaf<K>(n);
}

// The target of an assignment, a leaf when LEAF: evaluated in place.
template <bool LEAF>
inline Cell *target(Node *t)
{
	if constexpr (LEAF) {
		activenode = t;
		Cell *x = leafcell(t);
		if (x->flags & (F_FIELD | F_RECORD)) [[unlikely]]
			freshleaf(x);
		return x;
	}
	return evalnode(t);
}

// target = number: a fresh number is never the target itself.
template <bool LEAF>
Cell *assignnum(Node *n)
{
	enter(n);
	double v = evalnum(n->opnd[1]);
	Cell *x = target<LEAF>(n->opnd[0]);
	leanset(x, v);
	return x;
}

// target op= value, the value a fresh number or the target a leaf (whose
// evaluation changes nothing the value's reading could see).
template <int K, bool LEAF>
Cell *compoundop(Node *n)
{
	enter(n);
	double v = evalnum(n->opnd[1]);
	Cell *x = target<LEAF>(n->opnd[0]);
	double t = leannum(x);
	leanset(x, compound(K, t, v));
	return x;
}

// ++ and -- as their handler does them; a statement x++ runs as ++x. A
// leaf operand has nothing below it to recurse into, and is the active
// node once read.
template <int K, bool LEAF>
Cell *incdeclean(Node *n)
{
	if constexpr (!LEAF)
		enter(n);
	Cell *x = evalnode(n->opnd[0]);
	double v = leannum(x);
	constexpr double k = K == PREINCR || K == POSTINCR ? 1 : -1;
	if constexpr (K == PREINCR || K == PREDECR) {
		leanset(x, v + k);
		return x;
	} else {
		Cell *z = numtemp(v);
		leanset(x, v + k);
		tempfree(x);
		return z;
	}
}

template <int K>
constexpr Evaluator incdecchoice[2] = {incdeclean<K, false>, incdeclean<K, true>};

Evaluator incdecform(const Node *n)
{
	bool stat = n->ncls == N_STAT;
	bool leaf = isleaf(n->opnd[0]);
	switch (n->kind) {
	case PREINCR: return incdecchoice<PREINCR>[leaf];
	case PREDECR: return incdecchoice<PREDECR>[leaf];
	case POSTINCR: return stat ? incdecchoice<PREINCR>[leaf] : incdecchoice<POSTINCR>[leaf];
	case POSTDECR: return stat ? incdecchoice<PREDECR>[leaf] : incdecchoice<POSTDECR>[leaf];
	}
	return nullptr;
}

// ?: as its handler does it; its number is its chosen operand's.
Node *choosebranch(Node *n)
{
	enter(n);
	Cell *x = evalnode(n->opnd[0]);
	if (istrue(x))
		return n->opnd[1];
	tempfree(x);
	return n->opnd[2];
}

Cell *ternarylean(Node *n)
{
	return evalnode(choosebranch(n));
}

double ternarynum(Node *n)
{
	countstep();
	return evalnum(choosebranch(n));
}

// What return n returns, past any ?: that chooses it (each chosen in turn).
Node *returned(Node *n)
{
	enter(n);
	Node *e = n->opnd[0];
	while (e != nullptr && e->ncls == N_EXPR && e->kind == CONDEXPR) {
		countstep();
		e = choosebranch(e);
	}
	return e;
}

// return: a number goes to the result cell without a temporary, through
// any ?: that chooses it.
Cell *returnlean(Node *n)
{
	Node *e = returned(n);
	if (e == nullptr)
		return returnjump;
	if (numeric(e))
		leanset(frameresult(), evalnum(e));
	else
		givereturn(e);
	return returnjump;
}

} // namespace

double returnnum(Node *n)
{
	Node *e = returned(n);
	if (numeric(e))
		return evalnum(e);
	if (e->ncls == N_EXPR && e->kind == ARG && scalarparam(e))
		return evalnum(e);
	// As return gives it: copied to the result cell, and read from there.
	Cell *z = newtemp();
	setframeresult(z);
	givereturn(e);
	double v = leannum(z);
	setframeresult(nullptr);
	tempfree(z);
	return v;
}

namespace {

struct Choice {
	Evaluator eval;
	NumEvaluator num;
};

template <int K>
constexpr Choice arithchoice[2] = {{arithcell<K>, arith<K>}, {arithcell<K>, arithleaves<K>}};

Choice arithmetic(int kind, bool leaves)
{
	switch (kind) {
	case ADD: return arithchoice<ADD>[leaves];
	case MINUS: return arithchoice<MINUS>[leaves];
	case MULT: return arithchoice<MULT>[leaves];
	case DIVIDE: return arithchoice<DIVIDE>[leaves];
	case MOD: return arithchoice<MOD>[leaves];
	case POWER: return arithchoice<POWER>[leaves];
	case UMINUS: return arithchoice<UMINUS>[0];
	case UPLUS: return arithchoice<UPLUS>[0];
	}
	return {nullptr, nullptr};
}

// The forms of a comparison: its right operand a leaf or NF, both
// operands leaves, both fresh numbers.
enum { C_LEAF, C_LEAVES, C_NUMS };
template <int K>
constexpr Evaluator comparechoice[3] = {compareleaf<K>, compareleaves<K>, comparenum<K>};

Evaluator comparison(int kind, int form)
{
	switch (kind) {
	case EQ: return comparechoice<EQ>[form];
	case NE: return comparechoice<NE>[form];
	case LT: return comparechoice<LT>[form];
	case LE: return comparechoice<LE>[form];
	case GT: return comparechoice<GT>[form];
	case GE: return comparechoice<GE>[form];
	}
	return nullptr;
}

template <int K>
constexpr Evaluator compoundchoice[2] = {compoundop<K, false>, compoundop<K, true>};

Evaluator assignment(int kind, bool leaf)
{
	switch (kind) {
	case ADDEQ: return compoundchoice<ADDEQ>[leaf];
	case SUBEQ: return compoundchoice<SUBEQ>[leaf];
	case MULTEQ: return compoundchoice<MULTEQ>[leaf];
	case DIVEQ: return compoundchoice<DIVEQ>[leaf];
	case MODEQ: return compoundchoice<MODEQ>[leaf];
	case POWEQ: return compoundchoice<POWEQ>[leaf];
	}
	return nullptr;
}

template <int... K>
void namearith(void (*add)(const void *, const char *))
{
	((add((const void *)arithcell<K>, "arithcell"), add((const void *)arith<K>, "arith"),
	  add((const void *)arithleaves<K>, "arithleaves")), ...);
}

template <int... K>
void namecompare(void (*add)(const void *, const char *))
{
	((add((const void *)compareleaf<K>, "compareleaf"),
	  add((const void *)compareleaves<K>, "compareleaves"),
	  add((const void *)comparenum<K>, "comparenum")), ...);
}

template <int... K>
void namecompound(void (*add)(const void *, const char *))
{
	((add((const void *)compoundop<K, false>, "compoundop"),
	  add((const void *)compoundop<K, true>, "compoundop leaf")), ...);
}

template <int... K>
void nameincdec(void (*add)(const void *, const char *))
{
	((add((const void *)incdeclean<K, false>, "incdeclean"),
	  add((const void *)incdeclean<K, true>, "incdeclean leaf")), ...);
}

} // namespace

void leanopnames(void (*add)(const void *form, const char *name))
{
	namearith<ADD, MINUS, MULT, DIVIDE, MOD, POWER, UMINUS, UPLUS>(add);
	namecompare<EQ, NE, LT, LE, GT, GE>(add);
	namecompound<ADDEQ, SUBEQ, MULTEQ, DIVEQ, MODEQ, POWEQ>(add);
	nameincdec<PREINCR, PREDECR, POSTINCR, POSTDECR>(add);
	add((const void *)assignnum<false>, "assignnum");
	add((const void *)assignnum<true>, "assignnum leaf");
	add((const void *)ternarylean, "ternarylean");
	add((const void *)ternarynum, "ternarynum");
	add((const void *)returnlean, "returnlean");
}

bool leanop(Node *n)
{
	Node **a = n->opnd;
	Evaluator e = nullptr;
	switch (n->kind) {
	case ADD: case MINUS: case MULT: case DIVIDE: case MOD: case POWER: case UMINUS: case UPLUS: {
		bool leaves = isleaf(a[0]) && isleaf(a[1]);
		Choice c = arithmetic(n->kind, leaves);
		n->num = c.num;
		e = c.eval;
		break;
	}
	case EQ: case NE: case LT: case LE: case GT: case GE:
		if (numeric(a[0]) && numeric(a[1]))
			e = comparison(n->kind, C_NUMS);
		else if (isleaf(a[1]))
			e = comparison(n->kind, isleaf(a[0]) ? C_LEAVES : C_LEAF);
		else if (isnf(a[1]))
			e = comparison(n->kind, C_LEAF);
		break;
	case PREINCR: case PREDECR: case POSTINCR: case POSTDECR:
		e = incdecform(n);
		break;
	case CONDEXPR:
		n->num = ternarynum;
		e = ternarylean;
		break;
	case RETURN:
		e = returnlean;
		break;
	case CAT:
		e = catlean;
		break;
	case ASSIGN:
		if (numeric(a[1]))
			e = isleaf(a[0]) ? assignnum<true> : assignnum<false>;
		else if (a[1] != nullptr && iscat(a[1]))
			e = appendsto(a[0], a[1]) ? appendcat : assigncat;
		break;
	case ADDEQ: case SUBEQ: case MULTEQ: case DIVEQ: case MODEQ: case POWEQ:
		if (numeric(a[1]) || isleaf(a[0]))
			e = assignment(n->kind, isleaf(a[0]));
		break;
	}
	if (e == nullptr)
		return false;
	n->eval = e;
	return true;
}
