// Calls of numeric functions. A function whose body is one return of an
// expression made only of number constants, its parameters, arithmetic,
// comparisons, ?:, && || ! and calls of such functions (fib, gcd, ack) is
// numeric: given numbers, it can only ever yield a number, and nothing it
// does can be seen but that number or a fatal error. A call of one whose
// arguments are all fresh numbers, made where only its number is wanted,
// runs on doubles: its parameters are a small array on the machine stack,
// and no cell, frame or temporary is made. The nodes are read in the order
// the lean evaluators read them, and each sets the active node as theirs
// do, so an error names the same line; the call depth is counted and
// bounded as for every call.
#include <cstdint>
#include <cstdlib>
#include "front/node.h"
#include "main/diag.h"
#include "run/core.h"
#include "run/fast.h"
#include "run/frames.h"
#include "run/run.h"
#include "values/cell.h"

namespace {

constexpr int NUMARGS = 8;   // parameters of a numeric function, at most

// While numericcalls runs: the functions that may be numeric, sorted,
// and which of them are.
struct Candidate {
	Cell *f;
	bool numeric;
};
Candidate *candidates;
size_t ncandidates, candidatecap;

// A lone return statement with a value: the body of a candidate.
const Node *lonereturn(const Cell *f)
{
	const Node *b = f->body;
	if (b == nullptr || b->ncls != N_STAT || b->next != nullptr || b->kind != RETURN)
		return nullptr;
	return b->opnd[0] != nullptr ? b : nullptr;
}

int ndefof(const Cell *f) { return plat::toint(f->num); }

int callcount(const Node *call)
{
	int n = 0;
	for (const Node *p = call->opnd[1]; p; p = p->next)
		n++;
	return n;
}

// The function a lean call site calls, or null.
Cell *sitecallee(const Node *n)
{
	if (n->ncls != N_EXPR || n->kind != CALL || n->eval != callfast)
		return nullptr;
	return leafcell(n->opnd[0]);
}

Candidate *findcandidate(const Cell *f)
{
	size_t lo = 0, hi = ncandidates;
	while (lo < hi) {
		size_t mid = lo + (hi - lo) / 2;
		if (candidates[mid].f < f)
			lo = mid + 1;
		else
			hi = mid;
	}
	return lo < ncandidates && candidates[lo].f == f ? &candidates[lo] : nullptr;
}

bool isnumericfn(const Cell *f)
{
	const Candidate *c = findcandidate(f);
	return c != nullptr && c->numeric;
}

bool numexpr(const Node *e, int ndef);

// A condition as the grammar makes one: a comparison or a logical node.
bool boolexpr(const Node *e, int ndef)
{
	if (e == nullptr || isvalue(e))
		return false;
	switch (e->kind) {
	case EQ: case NE: case LT: case LE: case GT: case GE:
		return numexpr(e->opnd[0], ndef) && numexpr(e->opnd[1], ndef);
	case AND: case BOR:
		return boolexpr(e->opnd[0], ndef) && boolexpr(e->opnd[1], ndef);
	case NOT:
		return boolexpr(e->opnd[0], ndef);
	}
	return false;
}

// A numeric call: a numeric function given exactly its parameters.
bool numericsite(const Node *e)
{
	Cell *f = sitecallee(e);
	return f != nullptr && isnumericfn(f) && callcount(e) == ndefof(f);
}

bool numexpr(const Node *e, int ndef)
{
	if (e == nullptr)
		return false;
	if (isvalue(e)) {
		const Cell *c = leafcell(e);
		return c->subkind == S_CONST && (c->flags & (F_NUM | F_STR)) == F_NUM;
	}
	if (e->ncls != N_EXPR)
		return false;
	switch (e->kind) {
	case ARG: {
		intptr_t i = ptoi(e->opnd[0]);
		return i >= 0 && i < ndef;
	}
	case ADD: case MINUS: case MULT: case DIVIDE: case MOD: case POWER:
		return numexpr(e->opnd[0], ndef) && numexpr(e->opnd[1], ndef);
	case UMINUS:
		return numexpr(e->opnd[0], ndef);
	case CONDEXPR:
		return boolexpr(e->opnd[0], ndef) && numexpr(e->opnd[1], ndef)
		       && numexpr(e->opnd[2], ndef);
	case CALL:
		if (!numericsite(e))
			return false;
		for (const Node *p = e->opnd[1]; p; p = p->next)
			if (!numexpr(p, ndef))
				return false;
		return true;
	}
	return boolexpr(e, ndef);
}

void collect(Node *n)
{
	Cell *f = sitecallee(n);
	if (f == nullptr || !lonereturn(f) || ndefof(f) > NUMARGS)
		return;
	if (ncandidates == candidatecap) {
		size_t cap = candidatecap ? 2 * candidatecap : 16;
		Candidate *c = (Candidate *)realloc(candidates, cap * sizeof(Candidate));
		if (c == nullptr)
			fatal("out of space choosing how to call %s", f->name);
		candidates = c;
		candidatecap = cap;
	}
	candidates[ncandidates++] = {f, true};
}

int bycell(const void *a, const void *b)
{
	const Cell *x = ((const Candidate *)a)->f, *y = ((const Candidate *)b)->f;
	return x < y ? -1 : x > y;
}

// Sorted, each function once.
void sortcandidates()
{
	if (ncandidates == 0)
		return;
	qsort(candidates, ncandidates, sizeof(Candidate), bycell);
	size_t k = 0;
	for (size_t i = 0; i < ncandidates; i++)
		if (k == 0 || candidates[k - 1].f != candidates[i].f)
			candidates[k++] = candidates[i];
	ncandidates = k;
}

// A site in the program outside any numeric evaluation calls on doubles
// when its arguments are fresh numbers: the bit NUMSITE of its opnd[3].
constexpr uint64_t NUMSITE = uint64_t(1) << 63;

void marksite(Node *n)
{
	if (!numericsite(n))
		return;
	for (const Node *p = n->opnd[1]; p; p = p->next)
		if (!numeric(p))
			return;
	n->opnd[3] = itonp((intptr_t)((uint64_t)ptoi(n->opnd[3]) | NUMSITE));
}

double numeval(Node *e, const double *p);
double callinside(Node *e, const double *p);

// An operand: a leaf read in place, anything else evaluated.
inline double operand(Node *e, const double *p)
{
	if (e->ncls == N_VALUE) {
		activenode = e;
		return leafcell(e)->num;
	}
	if (e->kind == ARG) {
		activenode = e;
		return p[ptoi(e->opnd[0])];
	}
	return numeval(e, p);
}

inline double truth(bool t) { return t ? 1.0 : 0.0; }

// The body of the numeric function f, its parameters evaluated by arg.
template <typename A>
double runnumeric(Node *call, A arg)
{
	countstep();
	checkstack();
	Node *fn = call->opnd[0];
	activenode = fn;
	Cell *f = leafcell(fn);
	if (calldepth >= MAXDEPTH)
		fatal("function %s calls itself too deeply", f->name);
	DepthGuard depth;
	double params[NUMARGS];
	int i = 0;
	for (Node *q = call->opnd[1]; q; q = q->next)
		params[i++] = arg(q);
	Node *ret = f->body;
	countstep();
	activenode = ret;
	return operand(ret->opnd[0], params);
}

// Does a condition (boolexpr) hold?
bool holds(Node *e, const double *p)
{
	countstep();
	checkstack();
	activenode = e;
	Node **a = e->opnd;
	switch (e->kind) {
	case AND: return holds(a[0], p) && holds(a[1], p);
	case BOR: return holds(a[0], p) || holds(a[1], p);
	case NOT: return !holds(a[0], p);
	}
	double l = operand(a[0], p);
	return relation(e->kind, ordernum(l, operand(a[1], p)));
}

// holds, with a comparison made in place.
inline bool test(Node *e, const double *p)
{
	if (e->kind == AND || e->kind == BOR || e->kind == NOT)
		return holds(e, p);
	countstep();
	activenode = e;
	double l = operand(e->opnd[0], p);
	return relation(e->kind, ordernum(l, operand(e->opnd[1], p)));
}

// A call made inside a numeric function: a frame of its own, so that
// numeval's stays small.
[[gnu::noinline]] double callinside(Node *e, const double *p)
{
	return runnumeric(e, [p](Node *q) { return operand(q, p); });
}

double numeval(Node *e, const double *p)
{
	countstep();
	checkstack();
	activenode = e;
	Node **a = e->opnd;
	switch (e->kind) {
	case ADD: { double l = operand(a[0], p); return l + operand(a[1], p); }
	case MINUS: { double l = operand(a[0], p); return l - operand(a[1], p); }
	case MULT: { double l = operand(a[0], p); return l * operand(a[1], p); }
	case DIVIDE: {
		double l = operand(a[0], p), r = operand(a[1], p);
		if (r == 0)
			fatal("division by zero");
		return l / r;
	}
	case MOD: {
		double l = operand(a[0], p), r = operand(a[1], p);
		if (r == 0)
			fatal("division by zero in mod");
		return fmodulo(l, r);
	}
	case POWER: { double l = operand(a[0], p); return power(l, operand(a[1], p)); }
	case UMINUS: return -operand(a[0], p);
	case EQ: case NE: case LT: case LE: case GT: case GE:
	case AND: case BOR: case NOT:
		return truth(holds(e, p));
	case CONDEXPR: return test(a[0], p) ? operand(a[1], p) : operand(a[2], p);
	case CALL: return callinside(e, p);
	}
	fatal("can't happen: node %d in a numeric function", e->kind);
}

} // namespace

bool numericcall(const Node *n)
{
	return ((uint64_t)ptoi(n->opnd[3]) & NUMSITE) != 0;
}

double callnumeric(Node *n)
{
	return runnumeric(n, [](Node *q) { return evalnum(q); });
}

void numericcalls()
{
	resetnumeric();
	eachnode(collect);
	sortcandidates();
	// Every candidate is numeric until shown otherwise: a call of one that
	// is not makes the caller not numeric either, and so on until nothing
	// changes (functions may call each other).
	for (bool changed = true; changed;) {
		changed = false;
		for (size_t i = 0; i < ncandidates; i++) {
			Candidate &c = candidates[i];
			if (c.numeric && !numexpr(lonereturn(c.f)->opnd[0], ndefof(c.f))) {
				c.numeric = false;
				changed = true;
			}
		}
	}
	eachnode(marksite);
	resetnumeric();
}

void resetnumeric()
{
	free(candidates);
	candidates = nullptr;
	ncandidates = candidatecap = 0;
}
