// The lean evaluators leanforms gives the commonest node shapes. Each
// does what its kind's handler does, in the same order and with the same
// active node for messages, only with less on the way. Every one runs only
// with leanmode; KRELL_SHOWLEAN lists which a program got. By kind, the
// general handler and its lean forms:
//   ADD MINUS MULT DIVIDE MOD POWER UMINUS UPLUS  arithop  arith*, arithcell
//   EQ NE LT LE GT GE      compare    compareleaf, compareleaves, comparenum
//   PREINCR ... POSTDECR   incdec     incdeclean (as ++x for a statement x++)
//   ASSIGN                 assignop   assignnum, assigncat, appendcat
//   ADDEQ ... POWEQ        assignop   compoundop
//   CONDEXPR               ternary    ternarylean, ternarynum
//   RETURN                 jumpop     returnlean, returnnum
//   CAT                    joinstr    catlean (both by joinpair)
//   ARG                    arg        arglean, argnum
//   CALL                   callfunc   calllean, callnum, callnumeric
//   INDEX                  strindex   indexlean, indexnum
//   SUBSTR                 substr     substrlean, substrnum
//   BLTIN                  builtin    lengthlean, lengthnum, caselean
//   PRINT                  printop    printrecord
//   INDIRECT               fieldref   fieldlean, fieldnum
// Any other kind calls its handler straight (lean.cpp's direct).
#pragma once
#include <cstdio>

struct Cell;
struct Node;

// leanops.cpp: the choice for operator nodes (true when one was made).
bool leanop(Node *n);
// Each lean form of operators with its name, for showlean.
void leanopnames(void (*add)(const void *form, const char *name));
// Does the node yield a fresh number, and nothing else? Arithmetic does,
// so do index and the built-in functions but toupper and tolower, and so
// does an integral number constant (whose text, once made, is the one any
// conversion of the number makes).
bool numeric(const Node *n);
// The number a return statement n gives a caller that needs only that.
double returnnum(Node *n);

// leancall.cpp: a parameter, and a call whose function is defined and given
// no more arguments than it has parameters. leancallsite says whether a
// call is one, and keeps in its node what the call needs each time: the
// parameter count (opnd[2]) and which arguments yield fresh numbers
// (opnd[3], a bit each).
Cell *arglean(Node *n);
// Is the parameter n names supplied, and neither an array nor a function?
bool scalarparam(const Node *n);
double argnum(Node *n);
bool leancallsite(Node *call);
// The function a lean call calls, as evaluating its name gives it, with
// room checked for one more call.
Cell *leancallee(Node *n);
// Is a function's body one return statement with a value?
bool lonereturn(const Node *body);
Cell *calllean(Node *n);
double callnum(Node *n);

// numcall.cpp: calls of numeric functions. numericcalls finds them, has
// numcode.cpp compile each (newcode for all, then compilecode), and marks
// the sites that may call on doubles (numericcall), which callnumeric
// does.
constexpr int NUMARGS = 8;   // parameters of a numeric function, at most
void numericcalls();
// Nothing kept from numericcalls (a new program): no code either.
void resetnumeric();
bool numericcall(const Node *n);
void newcode(Cell *f);
void compilecode(Cell *f);
double callnumeric(Node *n);
void freecode();

// leanprint.cpp: print of the record alone to standard output; putrecord
// (print.cpp) writes the record and ORS, without evaluating $0.
bool isprintrecord(const Node *n);
Cell *printrecord(Node *n);
void putrecord(FILE *fh);

// leanfield.cpp: $x where x is a leaf or NF (true when n got a form).
bool leanfield(Node *n);
void leanfieldnames(void (*add)(const void *form, const char *name));

// lean.cpp: is n's evaluator its kind's handler called straight?
bool isdirect(const Node *n);

// catchain.cpp: a concatenation, and the assignment of one.
bool iscat(const Node *n);
Cell *catlean(Node *n);
Cell *assigncat(Node *n);
// x = x a b ...: a appended to x's own string (appendsto says when).
bool appendsto(const Node *x, Node *chain);
Cell *appendcat(Node *n);

// leanbuiltins.cpp: index, length(x), toupper(x) and tolower(x), substr.
double indexnum(Node *n);
Cell *indexlean(Node *n);
double lengthnum(Node *n);
Cell *lengthlean(Node *n);
Cell *caselean(Node *n);
Cell *substrlean(Node *n);
double substrnum(Node *n);
