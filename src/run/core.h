// The rules the handlers and the lean forms share: the arithmetic of every
// evaluator (applyop), comparisons of numbers, assignment and return of
// values. run.h is the evaluator's interface; this is what it computes.
#pragma once
#include <cmath>
#include <cstddef>
#include <cstdint>
#include "base/diag.h"
#include "front/node.h"
#include "records/records.h"
#include "run/run.h"
#include "values/cell.h"

// A new temporary holding the number v.
inline Cell *numtemp(double v)
{
	Cell *z = newtemp();
	setnum(z, v);
	return z;
}

// x to the power y: whole exponents by repeated squaring, others by the
// platform's pow.
double power(double x, double y);
// x mod y with the sign of x: fmod's exact remainder, except that a zero
// remainder is +0, as x - y * trunc(x / y) always made it (printf shows
// no -0.00 for -4 % 2); y is not 0. A whole y and an x below 2^53 take a
// faster road to the same value: x and y are then multiples of x's unit
// in the last place u, so the quotient x / y, when not whole, is at least
// u / |y| from a whole number, more than its rounding can move it; its
// truncation t is exact, and so are y * t (whole, at most |x|) and
// x - y * t (a multiple of u, at most |x|). Beyond 2^53 the rounding
// loses digits (2^60 % 10 would come out 0), and a fractional y has no
// such bound: fmod is the rule there.
inline double fmodulo(double x, double y)
{
	// Both below 2^53 (a sum rounded up to 2^53 only errs toward fmod),
	// y converts to int64, which tells a whole y and truncates.
	if (std::fabs(x) + std::fabs(y) < 0x1p53 && (double)(int64_t)y == y) [[likely]]
		return x - y * (double)(int64_t)(x / y) + 0.0;
	return std::fmod(x, y) + 0.0;
}
// The fatal error of a division by zero, named by its form: / and %
// (DIVIDE, MOD) or /= and %= (DIVEQ, MODEQ).
[[noreturn]] void divzero(int kind);
// The arithmetic of every evaluator (the handlers, the lean forms and the
// numeric functions' code): l op r for an operator or a compound
// assignment's kind (r unused by the unary ones), with the division checks.
// A constant kind folds to the one operation.
inline double applyop(int kind, double l, double r)
{
	switch (kind) {
	case ADD: case ADDEQ: return l + r;
	case MINUS: case SUBEQ: return l - r;
	case MULT: case MULTEQ: return l * r;
	case DIVIDE: case DIVEQ:
		if (r == 0) [[unlikely]]
			divzero(kind);
		return l / r;
	case MOD: case MODEQ:
		if (r == 0) [[unlikely]]
			divzero(kind);
		return fmodulo(l, r);
	case POWER: case POWEQ: return power(l, r);
	case UMINUS: return -l;
	case UPLUS: return l;
	}
	fatal("illegal arithmetic operator %d", kind);
}
// t op= v for the compound assignment of kind op.
inline double compound(int kind, double t, double v)
{
	if (kind < ADDEQ || kind > POWEQ)   // the kinds' order in kinds.inc
		fatal("illegal assignment operator %d", kind);
	return applyop(kind, t, v);
}
// The comparison of two numbers as strcmp orders: NaN compares equal.
inline int ordernum(double l, double r)
{
	double d = l - r;
	return d < 0 ? -1 : d > 0 ? 1 : 0;
}
// Does the relation of kind (LT, EQ, ...) hold for an ordering c?
inline bool relation(int kind, int c)
{
	switch (kind) {
	case EQ: return c == 0;
	case NE: return c != 0;
	case LT: return c < 0;
	case LE: return c <= 0;
	case GT: return c > 0;
	case GE: return c >= 0;
	}
	fatal("unknown relational operator %d", kind);
}
// The comparison of two evaluated operands, released after; truecell or
// falsecell.
Cell *comparecells(Cell *l, Cell *y, int kind);
// x = v once both are evaluated (v released); returns x.
Cell *assigncell(Cell *x, Cell *v);
// The fatal error of a concatenation too long for the build.
[[noreturn]] void catspace(const char *l, const char *r);
// Give a cell the value of another (both forms when it has both); false
// when the source holds no value (an array or a function).
bool copyvalue(Cell *to, Cell *from);
// The value of e to the current call's result cell, as return gives it.
void givereturn(Node *e);

// The stack the program runs on (runall); a test may make it small.
extern size_t runstacksize;
