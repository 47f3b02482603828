// Before a run, every node of the tree is given lean evaluators in place
// of the general ones (node.h): chosen once by its kind and the shape of
// its operands, and at the least its kind's handler called straight.
// Tracing shows each handler's reads and writes, so a traced run keeps
// the general ones; so does a run with KRELL_GENERAL set in the
// environment, which lets the tests compare the two.
#include <cstdlib>
#include "base/options.h"
#include "front/node.h"
#include "lean/lean.h"
#include "run/core.h"
#include "run/handlers.h"
#include "run/run.h"
#include "values/cell.h"

// The handler of a kind called straight from the node: what evalgeneral
// does without finding the handler first.
template <Handler H>
static Cell *direct(Node *n)
{
	checkstack();
	activenode = n;
	Cell *x = H(n->opnd, n->kind);
	lazyrecord(x);
	return x;
}

static Evaluator directtab[] = {
#define KIND(name, num, handler) handler == nop ? evalgeneral : direct<handler>,
#include "front/kinds.inc"
#undef KIND
};

bool isdirect(const Node *n)
{
	return n->kind >= FIRSTTOKEN && n->kind <= LASTTOKEN
	       && n->eval == directtab[n->kind - FIRSTTOKEN];
}

// The built-in functions with lean forms, each called with one argument
// (toupper and tolower ignore any more).
static void choosebuiltin(Node *n)
{
	Node *x = n->opnd[1];
	switch ((int)ptoi(n->opnd[0])) {
	case B_LENGTH:
		if (x != nullptr && x->next == nullptr) {
			n->eval = lengthlean;
			n->num = lengthnum;
		}
		return;
	case B_TOUPPER:
	case B_TOLOWER:
		if (x != nullptr)
			n->eval = caselean;
		return;
	}
}

static void choose(Node *n)
{
	if (n->ncls == N_VALUE)
		return;   // read in place (evalnode, evalnum)
	if (n->kind < FIRSTTOKEN || n->kind > LASTTOKEN)
		return;   // evalgeneral's error
	// x++ as a statement is ++x, which its own form (leanop) knows
	if (n->kind != POSTINCR && n->kind != POSTDECR)
		n->eval = directtab[n->kind - FIRSTTOKEN];
	switch (n->kind) {
	case ARG:
		n->eval = arglean;
		n->num = argnum;
		return;
	case CALL:
		if (leancallsite(n)) {
			n->eval = calllean;
			n->num = callnum;
		}
		return;
	case INDEX:
		n->eval = indexlean;
		n->num = indexnum;
		return;
	case SUBSTR:
		n->eval = substrlean;
		n->num = substrnum;
		return;
	case BLTIN:
		choosebuiltin(n);
		return;
	case PRINT:
		if (isprintrecord(n))
			n->eval = printrecord;
		return;
	case INDIRECT:
		leanfield(n);
		return;
	}
	leanop(n);
}

void leanforms()
{
	if (!leanmode)
		return;
	eachnode(choose);
	numericcalls();
}
