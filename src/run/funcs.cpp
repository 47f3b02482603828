// Calls of user-defined functions: callfunc, parameter references (arg)
// and the stack of call frames. Scalars are passed by value (copyarg),
// arrays by reference; parameters the caller leaves out are locals. Both
// the frames and their parameters live in arrays that move when they grow,
// so they are always reached by index (framestack[fp], paramstack[base+i]).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "front/node.h"
#include "main/diag.h"
#include "main/platform.h"
#include "main/startup.h"
#include "run/core.h"
#include "run/fast.h"
#include "run/frames.h"
#include "run/handlers.h"
#include "run/run.h"
#include "values/cell.h"

Frame *framestack;
static int framecap;
int fp;
int calldepth;

namespace {

// One parameter of an active call.
struct Param {
	Cell *cell;
	Cell *recv;   // who receives the array this copy may become, or none
	bool own;     // a copy made for this call (else the caller's array)
};

Param *paramstack;
int paramtop, paramcap;

// The current call's parameters and their count (0 outside any call),
// kept in step with framestack[fp] and paramstack for the lean reads of
// parameters (argfast, argnum).
Param *curparams;
int curnargs;

void setcurrent()
{
	const Frame &fr = framestack[fp];
	curparams = paramstack + fr.params;
	curnargs = fr.nargs;
}

const char *nz(const char *s) { return s ? s : "(null)"; }

void reserveparams(int n)
{
	if (paramtop + n <= paramcap)
		return;
	int ncap = paramcap + (n > 400 ? n : 400);
	if (smallstacks)   // from the least, doubling
		ncap = paramtop + n > 2 * paramcap ? paramtop + n : 2 * paramcap;
	Param *p = (Param *)realloc(paramstack, sizeof(Param) * (size_t)ncap);
	if (p == nullptr)
		fatal("out of space for function parameters");
	paramstack = p;
	paramcap = ncap;
	if (framestack != nullptr)
		setcurrent();
}

// Frame 0 stands for the main program; calls use 1 upward.
void newstack(const char *s)
{
	framecap = smallstacks ? 2 : 100;   // a hundred at a time, or doubling from 2
	framestack = (Frame *)calloc((size_t)framecap, sizeof(Frame));
	if (framestack == nullptr)
		fatal("out of space for stack frames calling %s", s);
	fp = 0;
}

[[gnu::noinline]] void growframes(const char *s)
{
	int step = smallstacks ? framecap : 100;
	Frame *f = (Frame *)realloc(framestack, sizeof(Frame) * (size_t)(framecap + step));
	if (f == nullptr)
		fatal("out of space for stack frames in %s", s);
	memset(f + framecap, 0, sizeof(Frame) * (size_t)step);
	framestack = f;
	framecap += step;
}

inline void pushframe(const char *s)
{
	if (fp + 1 >= framecap) [[unlikely]]
		growframes(s);
	fp++;
	framestack[fp].result = nullptr;   // a frame cut short holds no result
}

// A global variable or a parameter of the caller can receive an array its
// scalar argument became; a constant, a field, an element or a value
// cannot. Decided while the argument is alive: an element may be deleted
// before the call ends.
Cell *receiver(Cell *x)
{
	if (x->subkind == S_COPY)
		return x;
	if ((x->subkind == S_VAR || x->subkind == S_NONE) &&
	    !(x->flags & (F_CONST | F_FIELD | F_RECORD | F_FUNC)) && x->name &&
	    findsym(x->name, globaltab) == x)
		return x;
	return nullptr;
}

// The parameter of a scalar argument: a copy, and who may receive the
// array it becomes.
Param byvalue(Cell *x)
{
	Cell *r = receiver(x);
	Cell *c = copyarg(x);
	// An element's name may be freed while the copy lives.
	if (r == nullptr && (x->subkind == S_VAR || x->subkind == S_NONE))
		c->name = nullptr;
	return {c, r, true};
}

// Evaluate the arguments in the caller's frame into params[base...].
void evalargs(Node *args, int base, int ndef, const char *s)
{
	int i = 0;
	for (Node *p = args; p; p = p->next, i++) {
		if (debuglevel)
			printf("evaluate args[%d], fp=%d:\n", i, fp);
		Cell *x = evalnode(p);
		if (debuglevel)
			printf("args[%d]: %s %f <%s>, t=%o\n", i, nz(x->name), x->num,
			       (x->flags & F_ARRAY)  ? "(array)"
			       : (x->flags & F_FUNC) ? "(function)"
			       // a number constant keeps its text
			       : (x->flags & (F_STR | F_CONST)) && x->str ? x->str
									  : "",
			       (unsigned)x->flags);
		if (x->flags & F_FUNC)
			fatal("can't use function %s as argument in %s", x->name, s);
		if (i < ndef) {
			Param &pm = paramstack[base + i];
			pm = (x->flags & F_ARRAY) ? Param{x, nullptr, false} : byvalue(x);
		}
		tempfree(x);
	}
}

// Give the array a parameter copy became to its receiver, or free it.
void handback(Param &pm)
{
	Cell *c = pm.cell;
	Cell *r = pm.recv;
	if (r && !(r->flags & (F_ARRAY | F_FUNC))) {
		if (!(r->flags & (F_NOFREE | F_ARRAY | F_FUNC)))
			free(r->str);
		r->flags = c->flags & ~(F_NUM | F_STR | F_NOFREE);
		r->tab = c->tab;
	} else {
		freetable(c);
	}
	c->tab = nullptr;
}

// Release the parameters of the frame; true when y was one of them.
[[gnu::always_inline]] inline bool freeparams(int base, int ndef, Cell *y)
{
	bool yparam = false;
	for (int i = 0; i < ndef; i++) {
		Param &pm = paramstack[base + i];
		if (!pm.own)
			continue;
		Cell *c = pm.cell;
		if (c->flags & F_ARRAY)
			handback(pm);
		if (c == y)
			yparam = true;
		c->subkind = S_TEMP;
		tempfree(c);
	}
	return yparam;
}

} // namespace

// What a parameter's copy keeps of its argument's flags: its value's
// forms, its own string (F_NOFREE goes), and no mark of a constant or a
// field. Every argument copy (copyarg, adoptarg, numparam) is so.
static inline int paramflags(int flags)
{
	return flags & ~(F_NOFREE | F_CONST | F_FIELD | F_RECORD);
}

Cell *copyarg(Cell *x)
{
	numready(x);
	Cell *c = newtemp();
	c->subkind = S_COPY;
	c->name = x->name;
	c->str = (x->flags & F_STR) ? tostring(x->str) : nullptr;
	c->num = x->num;
	c->flags = paramflags(x->flags);
	return c;
}

namespace {

// Reserve the parameters of a call of ndef before its arguments run: a
// call inside an argument pushes its own above them. Returns their base.
int openparams(int ndef)
{
	int base = paramtop;
	reserveparams(ndef);
	for (int i = 0; i < ndef; i++)
		paramstack[base + i] = {nullptr, nullptr, false};   // none yet (resetframes)
	paramtop += ndef;
	return base;
}

// The parameters left out by the call, from ncall up, become locals: the
// empty string and 0, owning nothing.
inline void addlocals(int base, int ncall, int ndef)
{
	for (int i = ncall; i < ndef; i++) {
		Cell *c = newtemp();
		c->subkind = S_COPY;
		paramstack[base + i] = {c, nullptr, true};
	}
	paramtop = base + ndef;
}

// The frame of a call of f whose parameters are in place, and the cell
// its return fills.
inline void pushcall(Cell *f, int base, int ndef, Cell *result)
{
	pushframe(f->name);
	framestack[fp] = {ndef, f, base, result};
	setcurrent();
}

// The end of a call whose body gave y: the parameters go, and so does the
// frame. Returns the result cell.
[[gnu::always_inline]] inline Cell *popcall(int base, int ndef, Cell *y)
{
	bool yparam = freeparams(base, ndef, y);
	paramtop = base;
	if (!yparam)
		tempfree(y);
	Cell *z = framestack[fp].result;
	fp--;
	setcurrent();
	return z;
}

// The call proper once its arguments are parameters: the parameters left
// out become locals, the body runs in a frame of its own, and the
// parameters go. Returns the result cell.
Cell *runcall(Cell *f, int base, int ncall, int ndef)
{
	const char *s = f->name;
	addlocals(base, ncall, ndef);
	pushcall(f, base, ndef, newtemp());
	if (debuglevel)
		printf("start exec of %s, fp=%d\n", s, fp);
	Cell *y = evallist(f->body);
	if (debuglevel)
		printf("finished exec of %s, fp=%d\n", s, fp);
	tempfree(f);
	Cell *z = popcall(base, ndef, y);
	if (debuglevel)
		printf("%s returns %g |%s| %o\n", s, z->num, (z->flags & F_STR) ? z->str : "",
		       (unsigned)z->flags);
	return z;
}

// A temporary argument becomes its parameter itself: what copyarg would
// make of it, without the copy. A number owns no string, and says so
// (F_NOFREE), so that its release costs nothing.
Cell *adoptarg(Cell *x)
{
	numready(x);
	x->subkind = S_COPY;
	if (x->flags & F_STR) {
		if (x->flags & F_NOFREE)
			x->str = tostring(x->str);
		x->flags = paramflags(x->flags);
	} else {
		if (!(x->flags & F_NOFREE))
			free(x->str);
		x->str = nullptr;
		x->flags = paramflags(x->flags) | F_NOFREE;
	}
	return x;
}

// What adoptarg makes of a temporary holding the number v.
Cell *numparam(double v)
{
	Cell *c = newtemp();
	c->subkind = S_COPY;
	c->str = nullptr;
	c->num = v;
	c->flags = paramflags(F_NUM) | F_NOFREE;
	return c;
}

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

void checkdepth(const char *s)
{
	if (framestack == nullptr)
		newstack(s);
	depthroom(s);
}

} // namespace

Cell *callfunc(Node **a, int)
{
	Cell *f = evalnode(a[0]);
	const char *s = f->name;
	if (!(f->flags & F_FUNC))
		fatal("calling undefined function %s", s);
	checkdepth(s);
	DepthGuard depth;
	int ncall = 0;
	for (Node *p = a[1]; p; p = p->next)
		ncall++;
	int ndef = plat::toint(f->num);
	if (debuglevel)
		printf("calling %s, %d args (%d in defn), fp=%d\n", s, ncall, ndef, fp);
	if (ncall > ndef)
		warning("function %s called with %d args, uses only %d", s, ncall, ndef);
	if (ncall + ndef > MAXARGS)
		fatal("function %s has %d arguments, limit %d", s, ncall + ndef, MAXARGS);
	int base = openparams(ndef);
	evalargs(a[1], base, ndef, s);
	return runcall(f, base, ncall, ndef);
}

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

void calledtoodeep(const char *s)
{
	fatal("function %s calls itself too deeply", s);
}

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

Cell *callfast(Node *n)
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
		Cell *z = callfast(n);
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

// The current call's parameter i, numbered from 0.
static inline Cell *paramcell(int i)
{
	if (framestack == nullptr || fp == 0)
		fatal("can't happen: parameter %d used outside a function", i + 1);
	const Frame &fr = framestack[fp];
	if (debuglevel)
		printf("arg(%d), fp->nargs=%d\n", i, fr.nargs);
	if (i + 1 > fr.nargs)
		fatal("argument #%d of function %s was not supplied", i + 1, fr.callee->name);
	return paramstack[fr.params + i].cell;
}

Cell *arg(Node **a, int)
{
	return paramcell((int)ptoi(a[0]));
}

// paramcell without the trace, straight from the current parameters.
static inline Cell *argcell(const Node *n)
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

Cell *argfast(Node *n)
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

// A fatal error can leave calls unfinished: their parameters' own values
// (copies, local arrays) and their result cells are released here. A local
// array is not handed back: its receiver goes with the global table.
void resetframes()
{
	for (int i = 0; i < paramtop; i++) {
		Param &pm = paramstack[i];
		if (!pm.own || pm.cell == nullptr)
			continue;
		if (pm.cell->flags & F_ARRAY)
			freetable(pm.cell);
		pm.cell->subkind = S_TEMP;
		freetemp(pm.cell);
	}
	for (int i = 1; i <= fp; i++)
		if (framestack[i].result)
			tempfree(framestack[i].result);
	fp = 0;
	paramtop = 0;
	calldepth = 0;
	curparams = nullptr;
	curnargs = 0;
}
