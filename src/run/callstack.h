// The parameters of the calls in progress and the steps of a call that
// the general call (run/funcs.cpp) and the lean one (lean/leancall.cpp)
// share, inline since every call takes them. Parameters live in an array
// that moves when it grows: a parameter is reached by index, never held
// across an evaluation.
#pragma once
#include "run/frames.h"
#include "run/run.h"
#include "values/cell.h"

// One parameter of an active call.
struct Param {
	Cell *cell;
	Cell *recv;   // who receives the array this copy may become, or none
	bool own;     // a copy made for this call (else the caller's array)
};

extern Param *paramstack;
extern int paramtop, paramcap;

// The current call's parameters and their count (0 outside any call),
// kept in step with framestack[fp] and paramstack for the lean reads of
// parameters (arglean, argnum).
extern Param *curparams;
extern int curnargs;

inline void setcurrent()
{
	const Frame &fr = framestack[fp];
	curparams = paramstack + fr.params;
	curnargs = fr.nargs;
}

// Room for n more parameters above paramtop.
void reserveparams(int n);
// The frame stack, made on the first call of the function named s.
void newstack(const char *s);
void growframes(const char *s);
extern int framecap;

inline void pushframe(const char *s)
{
	if (fp + 1 >= framecap) [[unlikely]]
		growframes(s);
	fp++;
	framestack[fp].result = nullptr;   // a frame cut short holds no result
}

// The parameter of a scalar argument: a copy, and who may receive the
// array it becomes.
Param byvalue(Cell *x);
// A temporary argument made its parameter without a copy.
Cell *adoptarg(Cell *x);
// What adoptarg makes of a temporary holding the number v.
Cell *numparam(double v);
// Give the array a parameter copy became to its receiver, or free it.
void handback(Param &pm);
// Room for one more call of the function named s.
void checkdepth(const char *s);
// The current call's parameter i, numbered from 0.
Cell *paramcell(int i);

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
