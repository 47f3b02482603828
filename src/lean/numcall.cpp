// Calls of numeric functions. A function whose body is one return of an
// expression made only of number constants, its parameters, arithmetic,
// comparisons, ?:, && || ! and calls of such functions (fib, gcd, ack) is
// numeric: given numbers, it can only ever yield a number, and nothing it
// does can be seen but that number or a fatal error. A call of one whose
// arguments are all fresh numbers, made where only its number is wanted,
// runs on doubles, in the code numcode.cpp compiles each such function to.
#include <cstdint>
#include <cstdlib>
#include "base/diag.h"
#include "base/platform.h"
#include "front/node.h"
#include "lean/lean.h"
#include "values/cell.h"

namespace {

// While numericcalls runs: the functions that may be numeric, sorted,
// and which of them are.
struct Candidate {
	Cell *f;
	bool numeric;
};
Candidate *candidates;
size_t ncandidates, candidatecap;

void dropcandidates()
{
	free(candidates);
	candidates = nullptr;
	ncandidates = candidatecap = 0;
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
	if (n->ncls != N_EXPR || n->kind != CALL || n->eval != calllean)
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
	case UMINUS: case UPLUS:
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
	if (f == nullptr || !lonereturn(f->body) || ndefof(f) > NUMARGS)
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

} // namespace

bool numericcall(const Node *n)
{
	return ((uint64_t)ptoi(n->opnd[3]) & NUMSITE) != 0;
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
			if (c.numeric && !numexpr(c.f->body->opnd[0], ndefof(c.f))) {
				c.numeric = false;
				changed = true;
			}
		}
	}
	eachnode(marksite);
	for (size_t i = 0; i < ncandidates; i++)
		if (candidates[i].numeric)
			newcode(candidates[i].f);
	for (size_t i = 0; i < ncandidates; i++)
		if (candidates[i].numeric)
			compilecode(candidates[i].f);
	dropcandidates();
}

void resetnumeric()
{
	dropcandidates();
	freecode();
}
