// The evaluator's interface: evalnode and evalnum, the temporaries pool,
// and the static boolean and jump cells that handlers return.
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

// Evaluation stops with a fatal error when the machine stack reaches
// stacklimit (it grows downward); none until runall sets it. Every
// evaluator of a node that has operands checks on entry.
extern char *stacklimit;
[[noreturn]] void toodeep();
// Where the stack is now. On x86-64 the stack pointer is read directly:
// asking for the frame's address would give every evaluator a frame
// pointer to keep.
[[gnu::always_inline]] inline char *stacknow()
{
#if defined(__x86_64__) && defined(__GNUC__)
	char *sp;
	asm("mov %%rsp, %0" : "=r"(sp));
	return sp;
#else
	return (char *)__builtin_frame_address(0);
#endif
}
[[gnu::always_inline]] inline void checkstack()
{
	if (stacknow() < stacklimit) [[unlikely]]
		toodeep();
}

// Everything but a value leaf or an expression: nothing (true) and the
// walk down a statement list.
Cell *dispatch(Node *n);
// A stale field or record read as a leaf: split or rebuilt first.
void freshleaf(Cell *x);

// A value leaf (a constant, a variable, $0) is its own cell: evaluated in
// place, without a call; an expression goes to its evaluator.
inline Cell *evalnode(Node *n)
{
	if (n != nullptr) {
		if (n->ncls == N_VALUE) {
			activenode = n;
			Cell *x = leafcell(n);
			if (x->flags & (F_FIELD | F_RECORD)) [[unlikely]]
				freshleaf(x);
			return x;
		}
		if (n->ncls == N_EXPR) {
			countstep();
			return n->eval(n);
		}
	}
	return dispatch(n);
}

// The number an expression yields, for a receiver that reads nothing else
// (an operand of arithmetic): nodes that compute a number need no
// temporary to hand it over. For the lean evaluators alone: a leaf is read
// without the trace.
inline double evalnum(Node *n)
{
	if (n->ncls == N_VALUE) {
		activenode = n;
		return leannum(leafcell(n));
	}
	return n->num(n);
}
void runall(Node *root);
// Give the tree's nodes their lean evaluators (lean.cpp), and list them
// when KRELL_SHOWLEAN is set (showlean.cpp).
void leanforms();
void showlean();
// The pool of temporaries (temps.cpp): the free cells, what a new one
// holds (the empty string and 0, owning nothing), and a new block.
extern Cell *tempfreelist;
extern const Cell tempproto;
void refilltemps();
inline Cell *newtemp()
{
	if (tempfreelist == nullptr) [[unlikely]]
		refilltemps();
	Cell *x = tempfreelist;
	tempfreelist = x->next;
	*x = tempproto;
	return x;
}
void freetemp(Cell *c);
// The release-if-temporary rule; a cell that owns nothing goes straight
// back to the pool.
inline void tempfree(Cell *c)
{
	if (c->subkind != S_TEMP)
		return;
	if ((c->flags & F_NOFREE) && c != tempfreelist) {
		c->next = tempfreelist;
		tempfreelist = c;
		return;
	}
	freetemp(c);
}
inline bool isjump(const Cell *c) { return c->kind == K_JUMP; }
inline bool istrue(const Cell *c) { return c->subkind == S_TRUE; }

// A statement list: each statement in turn until a jump or the last.
// Walked in place by the handlers that run one on every pass (loops,
// actions); dispatch walks the others.
[[gnu::always_inline]] inline Cell *statements(Node *n)
{
	checkstack();
	for (;;) {
		activenode = n;
		if (n->ncls == N_VALUE) {
			Cell *x = leafcell(n);
			if (x->flags & (F_FIELD | F_RECORD)) [[unlikely]]
				freshleaf(x);
			return x;
		}
		Cell *x = n->eval(n);
		if (n->ncls == N_EXPR || isjump(x) || n->next == nullptr)
			return x;
		tempfree(x);
		n = n->next;
	}
}

// evalnode, with a statement list walked in place.
inline Cell *evallist(Node *n)
{
	if (n != nullptr && n->ncls == N_STAT) {
		countstep();
		return statements(n);
	}
	return evalnode(n);
}

// The run's own state as at start-up (resetstate): no active node or
// stack limit (exec.cpp), every range pattern closed (control.cpp), the
// shared printf buffer free (format.cpp).
void resetexec();
void resetranges();
void resetformat();

// exit: a non-local transfer to the exit point of runprogram.
struct ExitTransfer {};
