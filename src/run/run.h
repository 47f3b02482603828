// The interpreter's core interface: evalnode, the temporaries pool, the
// static boolean and jump cells, and every handler of the dispatch table.
#pragma once
#include <cstdio>
#include "values/cell.h"
#include "front/node.h"

extern Cell *truecell, *falsecell;
extern Cell *breakjump, *continuejump, *nextjump, *nextfilejump, *returnjump;
extern Node *activenode;

Cell *evalnode(Node *n);
void runall(Node *root);
Cell *newtemp();
void freetemp(Cell *c);
// The release-if-temporary rule.
inline void tempfree(Cell *c) { if (c->subkind == S_TEMP) freetemp(c); }
inline bool isjump(const Cell *c) { return c->kind == K_JUMP; }
inline bool istrue(const Cell *c) { return c->subkind == S_TRUE; }

// exit: a non-local transfer to the exit point of runprogram.
struct ExitTransfer {};

// Handlers, grouped by file.
Cell *runprogram(Node **a, int kind);
Cell *patact(Node **a, int kind);
Cell *rangepat(Node **a, int kind);
Cell *ifelse(Node **a, int kind);
Cell *whileloop(Node **a, int kind);
Cell *dowhile(Node **a, int kind);
Cell *forloop(Node **a, int kind);
Cell *jumpop(Node **a, int kind);

Cell *arithop(Node **a, int kind);
Cell *assignop(Node **a, int kind);
Cell *incdec(Node **a, int kind);
Cell *compare(Node **a, int kind);
Cell *logical(Node **a, int kind);
Cell *joinstr(Node **a, int kind);
Cell *ternary(Node **a, int kind);
Cell *fieldref(Node **a, int kind);
Cell *getnfval(Node **a, int kind);

Cell *array(Node **a, int kind);
Cell *adelete(Node **a, int kind);
Cell *intest(Node **a, int kind);
Cell *forin(Node **a, int kind);

Cell *callfunc(Node **a, int kind);
Cell *arg(Node **a, int kind);

Cell *printop(Node **a, int kind);
Cell *getline(Node **a, int kind);
Cell *closestream(Node **a, int kind);

Cell *builtin(Node **a, int kind);
Cell *substr(Node **a, int kind);
Cell *strindex(Node **a, int kind);

Cell *krellprintf(Node **a, int kind);
Cell *krellsprintf(Node **a, int kind);

Cell *matchre(Node **a, int kind);
Cell *split(Node **a, int kind);
Cell *sub(Node **a, int kind);
Cell *gsub(Node **a, int kind);

// Streams.
FILE *openstream(int mode, const char *name);
FILE *outstream(int mode, Node *target);
const char *streamname(FILE *fp);
void closeallstreams();

// Formatting, shared by printf and sprintf.
int format(char **buf, int *size, const char *fmt, Node *args);

// Arrays (arrays.cpp).
// Turn a cell into an empty array of its own, dropping its value.
void makearray(Cell *cp);
// SYMTAB's table is the table of globals itself: emptying it, deleting
// from it or splitting into it is fatal ("delete", "delete from", "split into").
void guardsymtab(Cell *ap, const char *what);

// Call frames of user-defined functions (funcs.cpp). The stack moves when
// it grows, so a frame is always reached by index: framestack[fp].
constexpr int MAXARGS = 50;   // arguments plus parameters of one call
struct Frame {
	int nargs;      // parameters in the definition
	Cell *callee;
	int params;     // index of parameter 0 in the parameter stack
	Cell *result;   // the return value, a temporary
};
extern Frame *framestack;
extern int fp;                // the current frame; 0 is the main program
// Where return stores its value: the current call's result cell.
inline Cell *frameresult() { return framestack[fp].result; }
// Empty an array for delete or split; elements in use survive until unpinned.
void cleararray(Cell *ap);
// A handler that holds an element while another operand runs pins it:
// deleting the element meanwhile (delete, split) only unlinks it from its
// table, and the last unpin frees it. Pin does both ends, exceptions too.
void pincell(Cell *c);
void unpincell(Cell *c);
struct Pin {
	Cell *c;
	explicit Pin(Cell *x) : c(x) { pincell(x); }
	~Pin() { unpincell(c); }
	Pin(const Pin &) = delete;
	Pin &operator=(const Pin &) = delete;
};
// An argument passed by value: a temporary of subkind S_COPY owning a copy
// of the string, with the source's flags less F_NOFREE, F_CONST and the
// field marks.
Cell *copyarg(Cell *x);
