// The interpreter's core interface: evalnode, the temporaries pool, and the
// static boolean and jump cells that handlers return.
#pragma once
#include "front/node.h"
#include "values/cell.h"

extern Cell *truecell, *falsecell;
extern Cell *breakjump, *continuejump, *nextjump, *nextfilejump, *returnjump;
extern Node *activenode;

// The fuzz build's bound on a run: evalnode calls stephook (when a fuzz
// target set it) at every node, and the hook throws to stop a program that
// runs too long or holds too much. Other builds compile no call at all.
#ifdef KRELL_FUZZ
extern void (*stephook)();
inline void countstep() { if (stephook) stephook(); }
#else
inline void countstep() {}
#endif

// Everything but a value leaf: the handler of the node's kind, and the
// walk down a statement list.
Cell *dispatch(Node *n);
// A stale field or record read as a leaf: split or rebuilt first.
void freshleaf(Cell *x);

// A value leaf (a constant, a variable, $0) is its own cell: evaluated in
// place, without a call; everything else goes to its handler.
inline Cell *evalnode(Node *n)
{
	if (n != nullptr && n->ncls == N_VALUE) {
		activenode = n;
		Cell *x = leafcell(n);
		if (x->flags & (F_FIELD | F_RECORD)) [[unlikely]]
			freshleaf(x);
		return x;
	}
	return dispatch(n);
}
void runall(Node *root);
Cell *newtemp();
void freetemp(Cell *c);
// The release-if-temporary rule.
inline void tempfree(Cell *c) { if (c->subkind == S_TEMP) freetemp(c); }
inline bool isjump(const Cell *c) { return c->kind == K_JUMP; }
inline bool istrue(const Cell *c) { return c->subkind == S_TRUE; }

// The run's own state as at start-up (resetstate): no active node or
// stack limit (exec.cpp), every range pattern closed (control.cpp), the
// shared printf buffer free (format.cpp).
void resetexec();
void resetranges();
void resetformat();

// exit: a non-local transfer to the exit point of runprogram.
struct ExitTransfer {};
