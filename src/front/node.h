// The syntax tree. Node kinds are the parser's token numbers 258..350;
// an operand slot is pointer-sized and holds a Node, or (by the shape of
// the kind) an integer code, a Cell or a compiled expression (fa).
#pragma once
#include <cstdint>
#include "base/platform.h"
#include "values/cell.h"

struct fa;

// The grammar declares the same tokens with the same numbers; its own
// enum is generated under a prefix so that the two do not clash.
enum TokenKind : int {
#define KIND(name, num, handler) name = num,
#include "front/kinds.inc"
#undef KIND
};

// Built-in function codes (the operand of BLTIN nodes).
enum : int {
	B_LENGTH = 1, B_SQRT, B_EXP, B_LOG, B_INT, B_SYSTEM, B_RAND, B_SRAND,
	B_SIN, B_COS, B_ATAN2, B_TOUPPER, B_TOLOWER, B_FFLUSH,
	B_CLOSE,   // close( ... ): the function; close alone begins the statement
};

enum : int { N_VALUE = 1, N_STAT = 2, N_EXPR = 3 };

struct Node;
// How a node is evaluated: its value as a cell (a statement: its own, not
// its list's), or as a number where the receiver needs only that. Every
// node starts with the general forms (evalgeneral, numgeneral, exec.cpp);
// leanforms (lean/lean.cpp) may give it leaner ones before the run.
typedef Cell *(*Evaluator)(Node *n);
typedef double (*NumEvaluator)(Node *n);
Cell *evalgeneral(Node *n);
double numgeneral(Node *n);

// What the lean pass (lean/lean.cpp) derives is kept in the tree, in slots
// the parser leaves empty, and only here:
// - eval and num: the forms chosen for the node;
// - a CALL's opnd[2] and opnd[3] (leancallsite): the callee's parameter
//   count, and a bit for each argument that yields a fresh number; bit 63
//   of opnd[3] marks a site that calls a numeric function on doubles;
// - the RETURN that is a numeric function's whole body: its opnd[1] holds
//   the function's compiled code (run/numcode.cpp).
// freetree drops them with the tree.
struct Node {
	int ncls;
	Node *next;
	plat::kint nodeline;   // 16 bits in the 16-bit build, as srcline
	int kind;
	int nslots;
	Evaluator eval;
	NumEvaluator num;
	Node *opnd[4];
};

// Slots that hold something other than a node.
inline Node *itonp(intptr_t i) { return reinterpret_cast<Node *>(i); }
inline intptr_t ptoi(const Node *p) { return reinterpret_cast<intptr_t>(p); }
inline Node *celltonp(Cell *c) { return reinterpret_cast<Node *>(c); }
inline Cell *nptocell(Node *p) { return reinterpret_cast<Cell *>(p); }
inline Node *fatonp(fa *f) { return reinterpret_cast<Node *>(f); }
inline fa *nptofa(Node *p) { return reinterpret_cast<fa *>(p); }

// A value leaf's cell.
inline Cell *leafcell(const Node *n) { return reinterpret_cast<Cell *>(n->opnd[0]); }
inline bool isvalue(const Node *n) { return n->ncls == N_VALUE; }
// $0, as recordnode makes it or as a program writes it.
inline bool isrecordnode(const Node *n)
{
	return n != nullptr && !isvalue(n) && n->kind == INDIRECT && isvalue(n->opnd[0])
	       && leafcell(n->opnd[0]) == zerocell;
}

Node *nodealloc(int n);
// Every node of the program tree, in allocation order.
void eachnode(void (*f)(Node *));
Node *mknode1(int k, Node *a);
Node *mknode2(int k, Node *a, Node *b);
Node *mknode3(int k, Node *a, Node *b, Node *c);
Node *mknode4(int k, Node *a, Node *b, Node *c, Node *d);
Node *mkstat1(int k, Node *a);
Node *mkstat2(int k, Node *a, Node *b);
Node *mkstat3(int k, Node *a, Node *b, Node *c);
Node *mkstat4(int k, Node *a, Node *b, Node *c, Node *d);
Node *mkop1(int k, Node *a);
Node *mkop2(int k, Node *a, Node *b);
Node *mkop3(int k, Node *a, Node *b, Node *c);
Node *mkop4(int k, Node *a, Node *b, Node *c, Node *d);
Node *valnode(Cell *c, int subkind);
Node *recordnode();
Node *tostatement(Node *n);

Node *truthtest(Node *n);
Node *arrayname(Node *n);
Node *rangestat(Node *a, Node *b, Node *c);
Node *linklist(Node *a, Node *b);
bool isconstnode(const Node *n);
char *constnodetext(const Node *n);
void setfuncname(Cell *c);
void dupparam(Node *list, Cell *c);
void defunc(Cell *c, Node *params, Node *body);
int paramindex(const char *name);
const char *tokenname(int kind);

// Drop every program node and what refers into the tree (start of a new
// program in the same process).
void freetree();

extern Node *nullvalnode;
extern Node *progroot;
extern int rangecount;
constexpr int MAXRANGE = 50;

// The dispatch table: one handler per kind, indexed by kind - FIRSTTOKEN.
typedef Cell *(*Handler)(Node **a, int kind);
extern Handler handlertab[LASTTOKEN - FIRSTTOKEN + 1];
