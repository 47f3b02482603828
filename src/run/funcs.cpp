// Calls of user-defined functions: callfunc, parameter references (arg)
// and the stack of call frames. Scalars are passed by value (copyarg),
// arrays by reference; parameters the caller leaves out are locals. Both
// the frames and their parameters live in arrays that move when they grow,
// so they are always reached by index (framestack[fp], paramstack[base+i]).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "base/diag.h"
#include "base/options.h"
#include "base/platform.h"
#include "front/node.h"
#include "run/callstack.h"
#include "run/core.h"
#include "run/frames.h"
#include "run/handlers.h"
#include "run/run.h"
#include "values/cell.h"

Frame *framestack;
int framecap;
int fp;
int calldepth;
Param *paramstack;
int paramtop, paramcap;
Param *curparams;
int curnargs;

static const char *nz(const char *s) { return s ? s : "(null)"; }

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

// A global variable or a parameter of the caller can receive an array its
// scalar argument became; a constant, a field, an element or a value
// cannot. Decided while the argument is alive: an element may be deleted
// before the call ends.
static Cell *receiver(Cell *x)
{
	if (x->subkind == S_COPY)
		return x;
	if ((x->subkind == S_VAR || x->subkind == S_NONE) &&
	    !(x->flags & (F_CONST | F_FIELD | F_RECORD | F_FUNC)) && x->name &&
	    findsym(x->name, globaltab) == x)
		return x;
	return nullptr;
}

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
static void evalargs(Node *args, int base, int ndef, const char *s)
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
	settext(c, (x->flags & F_STR) ? tostring(x->str) : nullptr, x->len);
	c->num = x->num;
	c->flags = paramflags(x->flags);
	return c;
}

// Reserve the parameters of a call of ndef before its arguments run: a
// call inside an argument pushes its own above them. Returns their base.
static int openparams(int ndef)
{
	int base = paramtop;
	reserveparams(ndef);
	for (int i = 0; i < ndef; i++)
		paramstack[base + i] = {nullptr, nullptr, false};   // none yet (resetframes)
	paramtop += ndef;
	return base;
}

// The call proper once its arguments are parameters: the parameters left
// out become locals, the body runs in a frame of its own, and the
// parameters go. Returns the result cell.
static Cell *runcall(Cell *f, int base, int ncall, int ndef)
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
			settext(x, tostring(x->str), x->len);
		x->flags = paramflags(x->flags);
	} else {
		if (!(x->flags & F_NOFREE))
			free(x->str);
		settext(x, nullptr);
		x->flags = paramflags(x->flags) | F_NOFREE;
	}
	return x;
}

Cell *numparam(double v)
{
	Cell *c = newtemp();
	c->subkind = S_COPY;
	settext(c, nullptr);
	c->num = v;
	c->flags = paramflags(F_NUM) | F_NOFREE;
	return c;
}

void checkdepth(const char *s)
{
	if (framestack == nullptr)
		newstack(s);
	depthroom(s);
}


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

void calledtoodeep(const char *s)
{
	fatal("function %s calls itself too deeply", s);
}

Cell *paramcell(int i)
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
