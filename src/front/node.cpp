// Syntax-tree construction: node allocation, the constructors the grammar
// actions use, and the parse-time helpers (truth tests, array names, range
// numbering, list linking, function definitions). Program nodes come from
// blocks that are never freed while the program runs: the tree lives until
// the process ends, or until resetstate drops it whole.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "base/diag.h"
#include "front/lex.h"
#include "front/node.h"
#include "front/parse.h"
#include "main/startup.h"
#include "values/cell.h"

Node *nullvalnode;
Node *progroot;
int rangecount;

// Nodes are carved from blocks, zeroed; a block's first slot links it to
// the previous block.
constexpr int NODEBLOCK = 256;
static Node *nodeblocks;
static int nodesleft;

Node *nodealloc(int n)
{
	if (nodesleft == 0) {
		Node *b = static_cast<Node *>(calloc(NODEBLOCK, sizeof(Node)));
		if (b == nullptr)
			fatal("out of space in nodealloc");
		b->next = nodeblocks;
		nodeblocks = b;
		nodesleft = NODEBLOCK - 1;
	}
	Node *x = nodeblocks + (NODEBLOCK - nodesleft--);
	x->nodeline = srcline;
	x->nslots = n;
	x->eval = evalgeneral;
	x->num = numgeneral;
	return x;
}

void eachnode(void (*f)(Node *))
{
	for (Node *b = nodeblocks; b != nullptr; b = b->next) {
		int used = b == nodeblocks ? NODEBLOCK - nodesleft : NODEBLOCK;
		for (int i = 1; i < used; i++)
			f(b + i);
	}
}

Node *mknode1(int k, Node *a)
{
	Node *x = nodealloc(1);
	x->kind = k;
	x->opnd[0] = a;
	return x;
}

Node *mknode2(int k, Node *a, Node *b)
{
	Node *x = nodealloc(2);
	x->kind = k;
	x->opnd[0] = a;
	x->opnd[1] = b;
	return x;
}

Node *mknode3(int k, Node *a, Node *b, Node *c)
{
	Node *x = nodealloc(3);
	x->kind = k;
	x->opnd[0] = a;
	x->opnd[1] = b;
	x->opnd[2] = c;
	return x;
}

Node *mknode4(int k, Node *a, Node *b, Node *c, Node *d)
{
	Node *x = nodealloc(4);
	x->kind = k;
	x->opnd[0] = a;
	x->opnd[1] = b;
	x->opnd[2] = c;
	x->opnd[3] = d;
	return x;
}

static Node *withclass(Node *x, int ncls)
{
	x->ncls = ncls;
	return x;
}

Node *mkstat1(int k, Node *a) { return withclass(mknode1(k, a), N_STAT); }
Node *mkstat2(int k, Node *a, Node *b) { return withclass(mknode2(k, a, b), N_STAT); }
Node *mkstat3(int k, Node *a, Node *b, Node *c) { return withclass(mknode3(k, a, b, c), N_STAT); }
Node *mkstat4(int k, Node *a, Node *b, Node *c, Node *d) { return withclass(mknode4(k, a, b, c, d), N_STAT); }
Node *mkop1(int k, Node *a) { return withclass(mknode1(k, a), N_EXPR); }
Node *mkop2(int k, Node *a, Node *b) { return withclass(mknode2(k, a, b), N_EXPR); }
Node *mkop3(int k, Node *a, Node *b, Node *c) { return withclass(mknode3(k, a, b, c), N_EXPR); }
Node *mkop4(int k, Node *a, Node *b, Node *c, Node *d) { return withclass(mknode4(k, a, b, c, d), N_EXPR); }

Node *valnode(Cell *c, int subkind)
{
	c->kind = K_CELL;
	c->subkind = (uint8_t)subkind;
	Node *x = nodealloc(1);
	x->ncls = N_VALUE;
	x->kind = 0;
	x->opnd[0] = celltonp(c);
	return x;
}

Node *recordnode()
{
	return mkop1(INDIRECT, valnode(zerocell, S_NONE));
}

// A refused construct (safe mode) leaves no node: null passes through.
Node *tostatement(Node *n)
{
	if (n != nullptr)
		n->ncls = N_STAT;
	return n;
}

// Conditions must yield truecell/falsecell; anything that is not already a
// comparison or logical operator is compared against the null constant.
Node *truthtest(Node *n)
{
	if (n == nullptr)
		return nullptr;
	switch (n->kind) {
	case AND: case BOR: case NOT:
	case EQ: case NE: case LT: case LE: case GT: case GE:
		return n;
	}
	if (nullvalnode == nullptr)
		nullvalnode = valnode(nullcell, S_CONST);
	return mkop2(NE, n, nullvalnode);
}

// A parameter or NF is settled at run time; only a global name is made an
// array here.
Node *arrayname(Node *n)
{
	if (!isvalue(n))
		return n;
	Cell *c = leafcell(n);
	if (c->flags & F_FUNC) {
		syntaxerrorf("%s is a function, not an array", c->name);
	} else if (!(c->flags & F_ARRAY)) {
		if ((c->flags & F_STR) && !(c->flags & F_NOFREE))
			free(c->str);
		c->tab = makesymtab(NSYMTAB);
		c->flags = F_ARRAY;
	}
	return n;
}

Node *rangestat(Node *a, Node *b, Node *c)
{
	Node *x = mkstat4(PASTAT2, a, b, c, itonp(rangecount));
	if (rangecount++ >= MAXRANGE)
		syntaxerrorf("limited to %d pat,pat statements", MAXRANGE);
	return x;
}

// The last node of the lists grown lately, by their first node, most
// recent first: the grammar appends to a list one item at a time, and
// walking from the head each time would make a long list cost its length
// squared. An outer list outlives the short inner ones between its
// appends, so it stays near the front. A remembered last node stays in its
// list (program nodes are never freed or unlinked), so the walk from it
// still finds the true end.
namespace {
struct Tail {
	Node *head, *last;
};
}
constexpr int NTAILS = 16;
static Tail tails[NTAILS];

// The whole tree and what refers into it.
void freetree()
{
	while (nodeblocks) {
		Node *b = nodeblocks;
		nodeblocks = b->next;
		free(b);
	}
	nodesleft = 0;
	for (Tail &t : tails)
		t = {};
	nullvalnode = nullptr;
	progroot = nullptr;
	rangecount = 0;
}

static Node *lastnode(Node *head)
{
	Node *p = head;
	for (const Tail &t : tails)
		if (t.head == head) {
			p = t.last;
			break;
		}
	while (p->next != nullptr)
		p = p->next;
	return p;
}

static void keeptail(Node *head, Node *last)
{
	int i = 0;
	while (i < NTAILS - 1 && tails[i].head != head)
		i++;
	for (; i > 0; i--)
		tails[i] = tails[i - 1];
	tails[0] = { head, last };
}

// After a syntax error the tree is never run, and lists may already be
// tangled by recovery, so linking stops.
Node *linklist(Node *a, Node *b)
{
	if (errorflag != 0)
		return a;
	if (a == nullptr)
		return b;
	if (b == nullptr)
		return a;
	lastnode(a)->next = b;
	keeptail(a, lastnode(b));
	return a;
}

bool isconstnode(const Node *n)
{
	return n != nullptr && isvalue(n) && leafcell(n)->subkind == S_CONST;
}

// The constant's text as written: number constants keep their source text
// in the string slot, so `x ~ 1.0` compiles "1.0", not "1".
char *constnodetext(const Node *n)
{
	return leafcell(n)->str;
}

void setfuncname(Cell *c)
{
	if (c->flags & F_ARRAY)
		syntaxerrorf("%s is an array, not a function", c->name);
	else if (c->flags & F_FUNC)
		syntaxerrorf("you can't define function %s more than once", c->name);
	curfuncname = c->name;
}

void dupparam(Node *list, Cell *c)
{
	for (Node *p = list; p != nullptr; p = p->next) {
		if (strcmp(leafcell(p)->name, c->name) == 0) {
			syntaxerrorf("duplicate argument %s", c->name);
			break;
		}
	}
}

void defunc(Cell *c, Node *params, Node *body)
{
	if (c->flags & F_ARRAY) {
		syntaxerrorf("`%s' is an array name and a function name", c->name);
		return;
	}
	if ((c->flags & F_STR) && !(c->flags & F_NOFREE))
		free(c->str);
	int n = 0;
	for (Node *p = params; p != nullptr; p = p->next)
		n++;
	c->flags = F_FUNC;
	c->body = body;
	c->num = n;
	if (debuglevel)
		printf("defining func %s (%d args)\n", c->name, n);
}

int paramindex(const char *name)
{
	int i = 0;
	for (Node *p = paramlist; p != nullptr; p = p->next, i++)
		if (strcmp(leafcell(p)->name, name) == 0)
			return i;
	return -1;
}
