// Helpers shared by the execution core and the operators: the lazy-record
// check and the arithmetic both operators and compound assignment use.
#pragma once
#include <cstddef>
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
