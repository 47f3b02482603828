// The interpreter's core interface: evalnode, the temporaries pool, and the
// static boolean and jump cells that handlers return.
#pragma once
#include "values/cell.h"

struct Node;

extern Cell *truecell, *falsecell;
extern Cell *breakjump, *continuejump, *nextjump, *nextfilejump, *returnjump;
extern Node *activenode;

Cell *evalnode(Node *n);

// The fuzz build's bound on a run: evalnode calls stephook (when a fuzz
// target set it) at every node, and the hook throws to stop a program that
// runs too long or holds too much. Other builds compile no call at all.
#ifdef KRELL_FUZZ
extern void (*stephook)();
inline void countstep() { if (stephook) stephook(); }
#else
inline void countstep() {}
#endif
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
