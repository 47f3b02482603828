// Helpers shared by the execution core and the operators: the lazy-record
// check and the arithmetic both operators and compound assignment use.
#pragma once
#include <cstddef>
#include "main/startup.h"
#include "values/cell.h"
#include "records/records.h"
#include "run/run.h"

// A field read while the fields are stale is split first; the record read
// while it is stale is rebuilt first.
inline void lazyrecord(Cell *x)
{
	if (x->flags & (F_FIELD | F_RECORD)) [[unlikely]] {
		if (x->flags & F_FIELD) {
			if (!fieldsvalid)
				fldbld();
		} else if (!recordvalid) {
			recbld();
		}
	}
}

// getfval and setfval for the common case, a plain variable or temporary
// that needs no split, conversion or trace line: read or written in place.
// Tracing shows every read and write, so it always takes the full forms.
inline double numval(Cell *x)
{
	if ((x->flags & (F_NUM | F_FIELD | F_RECORD)) == F_NUM && debuglevel == 0)
		return x->num;
	return getfval(x);
}

inline void setnum(Cell *x, double v)
{
	constexpr int special = F_FIELD | F_RECORD | F_ARRAY | F_FUNC;
	if ((x->flags & special) == 0 && (x->flags & (F_NUM | F_STR)) && debuglevel == 0) {
		x->flags = (x->flags & ~F_STR) | F_NUM;
		x->num = v;
		return;
	}
	setfval(x, v);
}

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
// x mod y with the sign of x; y is not 0.
double fmodulo(double x, double y);
// Give a cell the value of another (both forms when it has both); false
// when the source holds no value (an array or a function).
bool copyvalue(Cell *to, Cell *from);

// The stack the program runs on (runall); a test may make it small.
extern size_t runstacksize;
