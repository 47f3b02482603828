// Statements that steer control: the program (BEGIN, the record loop, END),
// pattern-action rules and ranges, if, the three loops and the jumps.
// break, continue, next, nextfile and return travel up as static jump
// cells; exit throws ExitTransfer, which runprogram catches.
#include "base/diag.h"
#include "base/platform.h"
#include "front/node.h"
#include "records/records.h"
#include "run/core.h"
#include "run/frames.h"
#include "run/handlers.h"
#include "run/run.h"
#include "values/cell.h"

static int rangestate[MAXRANGE];   // 1 while range i is open

Cell *runprogram(Node **a, int)
{
	try {
		if (a[0]) {
			Cell *x = evalnode(a[0]);
			if (isjump(x))
				fatal("illegal break, continue, next or nextfile from BEGIN");
			tempfree(x);
		}
		// With only BEGIN no input is read; with only END it is read and counted.
		if (a[1] || a[2])
			while (nextrecord(&recordbuf, &recordsize, 1) > 0)
				tempfree(evallist(a[1]));
	} catch (ExitTransfer &) {
	}
	try {
		if (a[2]) {
			Cell *x = evalnode(a[2]);
			if (x == breakjump || x == continuejump || x == nextjump || x == nextfilejump)
				fatal("illegal break, continue, next or nextfile from END");
			tempfree(x);
		}
	} catch (ExitTransfer &) {
	}
	return truecell;
}

Cell *patact(Node **a, int)
{
	if (a[0] == nullptr)
		return evallist(a[1]);
	Cell *x = evalnode(a[0]);
	if (istrue(x))
		return evallist(a[1]);
	return x;
}

// The record that opens a range is also tested against its end pattern.
Cell *rangepat(Node **a, int)
{
	int *state = &rangestate[ptoi(a[3])];
	if (*state == 0) {
		Cell *x = evalnode(a[0]);
		if (istrue(x))
			*state = 1;
		tempfree(x);
	}
	if (*state == 1) {
		Cell *x = evalnode(a[1]);
		if (istrue(x))
			*state = 0;
		tempfree(x);
		return evalnode(a[2]);
	}
	return falsecell;
}

Cell *ifelse(Node **a, int)
{
	Cell *x = evalnode(a[0]);
	if (istrue(x))
		return evalnode(a[1]);
	if (a[2]) {
		tempfree(x);
		return evalnode(a[2]);
	}
	return x;
}

// What a loop does with its body's result r: go on (after releasing it),
// or stop with the cell returned.
enum { L_NEXT, L_STOP };
static inline int loopstep(Cell *r, Cell **out)
{
	if (r->kind == K_JUMP) {
		if (r == continuejump)
			return L_NEXT;
		*out = r == breakjump ? truecell : r;
		return L_STOP;
	}
	tempfree(r);
	return L_NEXT;
}

Cell *whileloop(Node **a, int)
{
	for (;;) {
		Cell *x = evalnode(a[0]);
		if (!istrue(x))
			return x;
		Cell *out;
		if (loopstep(evallist(a[1]), &out) == L_STOP)
			return out;
	}
}

Cell *dowhile(Node **a, int)
{
	for (;;) {
		Cell *out;
		if (loopstep(evallist(a[0]), &out) == L_STOP)
			return out;
		Cell *x = evalnode(a[1]);
		if (!istrue(x))
			return x;
	}
}

Cell *forloop(Node **a, int)
{
	tempfree(evalnode(a[0]));
	for (;;) {
		if (a[1]) {
			Cell *x = evalnode(a[1]);
			if (!istrue(x))
				return x;
		}
		Cell *out;
		if (loopstep(evallist(a[3]), &out) == L_STOP)
			return out;
		tempfree(evallist(a[2]));
	}
}

// Give a cell the value of another: both forms when it has both, else the
// one it has. Assignment and return share this.
bool copyvalue(Cell *to, Cell *from)
{
	numready(from);
	int f = from->flags & (F_NUM | F_STR);
	if (f == (F_NUM | F_STR)) {
		setsval(to, from->str);
		to->num = from->num;
		to->flags |= F_NUM;
	} else if (f == F_STR) {
		setsval(to, from->str);
	} else if (f == F_NUM) {
		setnum(to, from->num);
	} else {
		return false;
	}
	return true;
}

void givereturn(Node *e)
{
	Cell *x = evalnode(e);
	// Read after the evaluation: a call in e may move the frames.
	if (!copyvalue(frameresult(), x))
		fatal("bad type variable %d", x->flags);
	tempfree(x);
}

Cell *jumpop(Node **a, int kind)
{
	switch (kind) {
	case BREAK:
		return breakjump;
	case CONTINUE:
		return continuejump;
	case NEXT:
		return nextjump;
	case NEXTFILE:
		skipfile();
		return nextfilejump;
	case EXIT:
		if (a[0]) {
			Cell *x = evalnode(a[0]);
			errorflag = plat::toint(getfval(x));
			tempfree(x);
		}
		throw ExitTransfer{};
	case RETURN:
		if (a[0])
			givereturn(a[0]);
		return returnjump;
	}
	fatal("illegal jump type %d", kind);
}

void resetranges()
{
	for (int &s : rangestate)
		s = 0;
}
