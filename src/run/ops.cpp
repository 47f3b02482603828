// Expression operators: arithmetic, assignment, increment, comparison, the
// boolean operators, concatenation, ?:, $ and NF. Operands come from
// evalnode; each is released once its value has been read. Nothing here
// allocates beyond the pooled temporaries, except the joined string.
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "base/diag.h"
#include "base/options.h"
#include "base/platform.h"
#include "front/node.h"
#include "records/records.h"
#include "run/core.h"
#include "run/handlers.h"
#include "run/hold.h"
#include "run/run.h"
#include "values/cell.h"

static double ipow(double x, int n)
{
	if (n <= 0)
		return 1;
	double h = ipow(x, n / 2);
	return n % 2 == 0 ? h * h : x * h * h;
}

// Whole exponents that fit the build's int go by repeated squaring (exact
// while the products are); larger ones would overflow that int, so they go
// to pow like fractional and negative ones.
double power(double x, double y)
{
	if (y >= 0 && y == std::floor(y) && y <= plat::kint_max)
		return ipow(x, plat::toint(y));
	errno = 0;
	return mathresult(std::pow(x, y), "pow");
}

Cell *arithop(Node **a, int kind)
{
	Cell *x = evalnode(a[0]);
	double l = numval(x);
	tempfree(x);
	double r = 0;
	if (kind != UMINUS && kind != UPLUS) {
		Cell *y = evalnode(a[1]);
		r = numval(y);
		tempfree(y);
	}
	return numtemp(applyop(kind, l, r));
}

void divzero(int kind)
{
	switch (kind) {
	case DIVIDE: fatal("division by zero");
	case MOD: fatal("division by zero in mod");
	case DIVEQ: fatal("division by zero in /=");
	}
	fatal("division by zero in %%=");
}

// A temporary's own string (a concatenation, say) moves to a plain
// variable instead of being copied and freed; this is what setsval would
// leave, and it prints no trace, so only when not tracing.
static bool movestring(Cell *x, Cell *v)
{
	if (!leanmode || v->subkind != S_TEMP || (v->flags & (F_STR | F_NOFREE)) != F_STR)
		return false;
	if ((x->flags & (F_FIELD | F_RECORD | F_ARRAY | F_FUNC)) || !(x->flags & (F_NUM | F_STR)))
		return false;
	takestring(x, v->str, v->len);
	if (v->flags & F_NUM) {
		x->num = v->num;
		x->flags |= F_NUM;
	}
	v->flags |= F_NOFREE;
	return true;
}

Cell *assigncell(Cell *x, Cell *v)
{
	// A variable assigned to itself is left alone; a field or the
	// record is really assigned (the record is rebuilt or re-split).
	if (x != v || (x->flags & (F_FIELD | F_RECORD))) {
		if (!movestring(x, v) && !copyvalue(x, v))
			notscalar(v, "read value of");
	}
	tempfree(v);
	return x;
}

// The value is evaluated before the target, and read after it.
Cell *assignop(Node **a, int kind)
{
	Cell *v = evalnode(a[1]);
	HeldCell h(a[1], v);
	Cell *x = evalnode(a[0]);
	lazyrecord(v);
	if (kind == ASSIGN)
		return assigncell(x, v);
	double t = numval(x);
	double r = compound(kind, t, numval(v));
	tempfree(v);
	setnum(x, r);
	return x;
}

Cell *incdec(Node **a, int kind)
{
	Cell *x = evalnode(a[0]);
	double v = numval(x);
	double k = kind == PREINCR || kind == POSTINCR ? 1 : -1;
	if (kind == PREINCR || kind == PREDECR) {
		setnum(x, v + k);
		return x;
	}
	Cell *z = numtemp(v);
	setnum(x, v + k);
	tempfree(x);
	return z;
}

// Numeric only when both cells hold a number now; NaN compares equal.
Cell *comparecells(Cell *l, Cell *y, int kind)
{
	lazyrecord(l);
	lazyrecord(y);
	numready(l);
	numready(y);
	int c;
	if (l->flags & y->flags & F_NUM) {
		c = ordernum(l->num, y->num);
	} else {
		const char *ls = strval(l);
		const char *ys = strval(y);
		c = (kind == EQ || kind == NE) && lengthsdiffer(l, y) ? 1 : strcmp(ls, ys);
	}
	tempfree(l);
	tempfree(y);
	return relation(kind, c) ? truecell : falsecell;
}

Cell *compare(Node **a, int kind)
{
	Cell *l = evalnode(a[0]);
	HeldCell h(a[0], l);
	Cell *y = evalnode(a[1]);
	return comparecells(l, y, kind);
}

Cell *logical(Node **a, int kind)
{
	Cell *x = evalnode(a[0]);
	bool t = istrue(x);
	tempfree(x);
	switch (kind) {
	case BOR:
		if (t)
			return truecell;
		break;
	case AND:
		if (!t)
			return falsecell;
		break;
	case NOT:
		return t ? falsecell : truecell;
	default:
		fatal("unknown boolean operator %d", kind);
	}
	Cell *y = evalnode(a[1]);
	t = istrue(y);
	tempfree(y);
	return t ? truecell : falsecell;
}

[[noreturn]] void catspace(const char *l, const char *r)
{
	fatal("out of space concatenating %.15s... and %.15s...", l, r);
}

Cell *ternary(Node **a, int)
{
	Cell *x = evalnode(a[0]);
	if (istrue(x))
		return evalnode(a[1]);
	tempfree(x);
	return evalnode(a[2]);
}

Cell *fieldref(Node **a, int)
{
	Cell *x = evalnode(a[0]);
	int m = plat::toint(numval(x));
	// $0 skips the test of its constant's text, except when tracing,
	// where the read of that text shows.
	if (m == 0 && (x != zerocell || !leanmode) && !looksnumeric(getsval(x)))
		fatal("illegal field $(%s), name \"%s\"", getsval(x), x->name ? x->name : "(null)");
	tempfree(x);
	Cell *f = fieldcell(m);
	f->kind = K_CELL;
	f->subkind = S_FIELD;
	return f;
}

Cell *getnfval(Node **a, int)
{
	if (!fieldsvalid)
		fldbld();
	return nptocell(a[0]);
}
