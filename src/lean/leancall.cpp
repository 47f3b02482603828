// The lean call: a call site whose callee and argument count are known
// before the run (leancallsite) pushes its frame without the trace, and
// reads its parameters straight from the current call's (argcell).
#include <cstdint>
#include "base/diag.h"
#include "base/platform.h"
#include "front/node.h"
#include "lean/lean.h"
#include "run/callstack.h"
#include "run/core.h"
#include "run/handlers.h"
#include "run/run.h"
#include "values/cell.h"

namespace {

// A lean call's argument that is not a fresh number (argbits).
Param argparam(Node *p, const char *s)
{
	Cell *x = evalnode(p);
	if (x->flags & (F_FUNC | F_ARRAY)) {
		if (x->flags & F_FUNC)
			fatal("can't use function %s as argument in %s", x->name, s);
		return {x, nullptr, false};
	}
	if (x->subkind == S_TEMP)
		return {adoptarg(x), nullptr, true};
	return byvalue(x);
}

// evalargs without the trace, for a lean call. Each parameter is taken
// as soon as it is made, so that a call inside a later argument pushes its
// own above it; a bit of argbits set says that argument yields a fresh
// number (a constant's copy keeps its name, as copyarg gives it).
[[gnu::always_inline]] inline void leanargs(Node *args, int base, uint64_t argbits, const char *s)
{
	int i = base;
	for (Node *p = args; p; p = p->next, i++, argbits >>= 1) {
		// Evaluated into a local first: the argument may grow the stack,
		// and the compiler may build a returned struct straight into the
		// slot whose address it took before the call.
		Param pm = (argbits & 1) ? Param{numparam(evalnum(p)), nullptr, true}
					 : argparam(p, s);
		paramstack[i] = pm;
		paramtop = i + 1;
	}
}

} // namespace

bool leancallsite(Node *call)
{
	Node *fn = call->opnd[0];
	if (!isvalue(fn) || !(leafcell(fn)->flags & F_FUNC))
		return false;
	int ncall = 0;
	uint64_t argbits = 0;
	for (Node *p = call->opnd[1]; p; p = p->next, ncall++)
		if (!isvalue(p) && numeric(p) && ncall < 64)
			argbits |= uint64_t(1) << ncall;
	int ndef = plat::toint(leafcell(fn)->num);
	if (ncall > ndef || ncall + ndef > MAXARGS)
		return false;
	call->opnd[2] = itonp(ndef);
	call->opnd[3] = itonp((intptr_t)argbits);
	return true;
}

namespace {

// The frame of a lean call, its arguments evaluated in the caller's.
// Returns the base of its parameters.
inline int leanframe(Node *n, Cell *f, Cell *result)
{
	int ndef = (int)ptoi(n->opnd[2]);
	int base = paramtop;
	reserveparams(ndef);
	leanargs(n->opnd[1], base, (uint64_t)ptoi(n->opnd[3]), f->name);
	addlocals(base, paramtop - base, ndef);
	pushcall(f, base, ndef, result);
	return base;
}

} // namespace

Cell *leancallee(Node *n)
{
	checkstack();
	Node *fn = n->opnd[0];
	activenode = fn;
	Cell *f = leafcell(fn);
	checkdepth(f->name);
	return f;
}

bool lonereturn(const Node *b)
{
	return b != nullptr && b->ncls == N_STAT && b->next == nullptr && b->kind == RETURN
	       && b->opnd[0] != nullptr;
}

Cell *calllean(Node *n)
{
	Cell *f = leancallee(n);
	DepthGuard depth;
	int base = leanframe(n, f, newtemp());
	Cell *y = evallist(f->body);
	return popcall(base, (int)ptoi(n->opnd[2]), y);
}

// A caller that needs only the number of a function whose body is one
// return (a recursive fib, a gcd) has it from returnnum, without a result
// cell unless the returned expression needs one.
double callnum(Node *n)
{
	if (numericcall(n))
		return callnumeric(n);
	countstep();
	Cell *f = leafcell(n->opnd[0]);
	if (!lonereturn(f->body)) {
		Cell *z = calllean(n);
		double v = leannum(z);
		tempfree(z);
		return v;
	}
	leancallee(n);
	DepthGuard depth;
	int base = leanframe(n, f, nullptr);
	countstep();
	double v = returnnum(f->body);
	popcall(base, (int)ptoi(n->opnd[2]), returnjump);
	return v;
}

// paramcell without the trace, straight from the current parameters.
inline Cell *argcell(const Node *n)
{
	int i = (int)ptoi(n->opnd[0]);
	if ((unsigned)i < (unsigned)curnargs) [[likely]]
		return curparams[i].cell;
	return paramcell(i);
}

bool scalarparam(const Node *n)
{
	int i = (int)ptoi(n->opnd[0]);
	return (unsigned)i < (unsigned)curnargs && !(curparams[i].cell->flags & (F_ARRAY | F_FUNC));
}

Cell *arglean(Node *n)
{
	activenode = n;
	Cell *x = argcell(n);
	lazyrecord(x);
	return x;
}

double argnum(Node *n)
{
	activenode = n;
	return leannum(argcell(n));
}
