// The handlers of the dispatch table, one per group of node kinds. Every
// handler takes a node's operand slots and its kind and returns a cell,
// released by its receiver under the release-if-temporary rule.
#pragma once

struct Cell;
struct Node;

// control.cpp
Cell *runprogram(Node **a, int kind);
Cell *patact(Node **a, int kind);
Cell *rangepat(Node **a, int kind);
Cell *ifelse(Node **a, int kind);
Cell *whileloop(Node **a, int kind);
Cell *dowhile(Node **a, int kind);
Cell *forloop(Node **a, int kind);
Cell *jumpop(Node **a, int kind);
// exec.cpp
Cell *nop(Node **a, int kind);

// ops.cpp
Cell *arithop(Node **a, int kind);
Cell *assignop(Node **a, int kind);
Cell *incdec(Node **a, int kind);
Cell *compare(Node **a, int kind);
Cell *logical(Node **a, int kind);
Cell *joinstr(Node **a, int kind);
Cell *ternary(Node **a, int kind);
Cell *fieldref(Node **a, int kind);
Cell *getnfval(Node **a, int kind);

// arrays.cpp
Cell *array(Node **a, int kind);
Cell *adelete(Node **a, int kind);
Cell *intest(Node **a, int kind);
Cell *forin(Node **a, int kind);

// funcs.cpp
Cell *callfunc(Node **a, int kind);
Cell *arg(Node **a, int kind);

// print.cpp, getline.cpp, streams.cpp. The getline handler is krellgetline
// so that it does not overload the C library's getline.
Cell *printop(Node **a, int kind);
Cell *krellgetline(Node **a, int kind);
Cell *closestream(Node **a, int kind);

// builtins.cpp
Cell *builtin(Node **a, int kind);
Cell *substr(Node **a, int kind);
Cell *strindex(Node **a, int kind);

// format.cpp
Cell *krellprintf(Node **a, int kind);
Cell *krellsprintf(Node **a, int kind);

// matchre.cpp, strsplit.cpp, subst.cpp
Cell *matchre(Node **a, int kind);
Cell *split(Node **a, int kind);
Cell *sub(Node **a, int kind);
Cell *gsub(Node **a, int kind);
