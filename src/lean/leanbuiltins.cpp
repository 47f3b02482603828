// The lean forms of length, index, substr, toupper and tolower: the same
// values as the general handlers, without the trace's setfval and setsval
// and without copies nobody needs.
#include <cstdlib>
#include <cstring>
#include "base/diag.h"
#include "front/node.h"
#include "lean/lean.h"
#include "run/builtins.h"
#include "run/core.h"
#include "run/hold.h"
#include "run/run.h"
#include "values/cell.h"

// strtemp's result, its string made once and moved in.
static Cell *ownedtemp(const char *s, int n)
{
	char *p = (char *)malloc((size_t)n + 1);
	if (!p)
		fatal("out of memory in substr");
	memcpy(p, s, (size_t)n);
	p[n] = 0;
	Cell *y = newtemp();
	settext(y, p, (size_t)n);
	y->flags = F_STR;
	return y;
}

double indexnum(Node *n)
{
	checkstack();
	activenode = n;
	return position(n->opnd);
}

Cell *indexlean(Node *n)
{
	return numtemp(indexnum(n));
}

// substr's piece read by f while its subject is held, without the copy
// substr would make (length(substr(...)), s += substr(...)).
template <typename F>
static double readpiece(Node *n, F f)
{
	checkstack();
	activenode = n;
	Cell *x = evalnode(n->opnd[0]);
	HeldCell held(n->opnd[0], x);
	const char *p;
	int len = substrpiece(n->opnd, x, &p);
	double v = f(p, len);
	tempfree(x);
	return v;
}

// The number of n bytes of text, as getfval reads a temporary holding
// them: a strnum's value, else its numeric prefix.
static double piecenum(const char *text, int n)
{
	char local[64];
	char *p = n < (int)sizeof local ? local : (char *)malloc((size_t)n + 1);
	if (!p)
		fatal("out of memory in substr");
	memcpy(p, text, (size_t)n);
	p[n] = 0;
	double v;
	if (!strnum(p, &v))
		v = numprefix(p, nullptr);
	if (p != local)
		free(p);
	return v;
}

// length(x) alone: no other argument to hold x against.
double lengthnum(Node *n)
{
	checkstack();
	activenode = n;
	Node *arg = n->opnd[1];
	if (arg->ncls == N_EXPR && arg->eval == substrlean) {
		countstep();
		return readpiece(arg, [](const char *, int len) { return (double)len; });
	}
	Cell *x = evalnode(arg);
	double u = lengthof(x);
	tempfree(x);
	return u;
}

Cell *lengthlean(Node *n)
{
	return numtemp(lengthnum(n));
}

// toupper(x) and tolower(x) alone: a temporary holding just its own text
// is changed in place instead of copied.
Cell *caselean(Node *n)
{
	checkstack();
	activenode = n;
	Node **a = n->opnd;
	int code = (int)ptoi(a[0]);
	Cell *x = evalnode(a[1]);
	if (x->subkind != S_TEMP || x->flags != F_STR)
		return caseop(x, code);
	x->num = 0;
	changecase((unsigned char *)x->str, code);
	return x;
}

// substr with its result made once, straight into the temporary.
Cell *substrlean(Node *n)
{
	checkstack();
	activenode = n;
	return substring(n->opnd, ownedtemp);
}

// substr read as a number (s += substr(...)): no temporary to hold the
// piece.
double substrnum(Node *n)
{
	return readpiece(n, piecenum);
}
