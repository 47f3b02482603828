// Values held across the evaluation of another operand, the evaluator's
// subtlest rule. A handler that has taken one operand's value and then
// evaluates another must not lose it: the other may assign the variable
// (index(x, x = "b")) or call a function that deletes the array its
// element lives in. Three holders, each undone when it goes out of scope
// (an exit passing through included):
// - HeldCell pins a cell that may be an array element;
// - HeldText keeps a text, copied (to the stack when short) unless nothing
//   can change it;
// - HeldFa pins a compiled expression against eviction from the cache.
// "Pinned" means one thing: kept alive until the last unpin.
#pragma once
#include <cstdlib>
#include <cstring>
#include "base/diag.h"
#include "front/node.h"
#include "regex/regex.h"
#include "run/arrays.h"
#include "values/cell.h"

// Can evaluating n change or free what another operand holds? A leaf
// cannot, nor a field whose number is a leaf ($1, $i).
inline bool mayinterfere(const Node *n)
{
	if (!n || isvalue(n))
		return false;
	return !(n->kind == INDIRECT && isvalue(n->opnd[0]));
}

// Does any node of the list from n on?
inline bool listinterferes(const Node *n)
{
	for (; n; n = n->next)
		if (mayinterfere(n))
			return true;
	return false;
}

// A cell whose text nobody else can change: the handler's own temporary
// or a constant.
inline bool fixedtext(const Cell *c)
{
	return c->subkind == S_TEMP || c->subkind == S_CONST;
}

// Cells that outlive any evaluation: temporaries (ours alone), static cells,
// variables and constants (value leaves), fields, NF and the current call's
// parameters (no evaluation below can pop their frame).
inline bool stablecell(const Node *n, const Cell *x)
{
	if (x->subkind == S_TEMP || x->kind != K_CELL || n->ncls == N_VALUE)
		return true;
	return n->kind == 0 || n->kind == INDIRECT || n->kind == VARNF || n->kind == ARG;
}

// Pins the cell that node n evaluated to, unless it is stable.
struct HeldCell {
	Cell *pinned = nullptr;
	HeldCell(const Node *n, Cell *x)
	{
		if (!stablecell(n, x)) {
			pincell(x);
			pinned = x;
		}
	}
	~HeldCell()
	{
		if (pinned)
			unpincell(pinned);
	}
	HeldCell(const HeldCell &) = delete;
	HeldCell &operator=(const HeldCell &) = delete;
};

// A text, copied when asked (at once or later by take), so that the
// common line-sized case costs no allocation.
struct HeldText {
	const char *s;
	char local[256];
	char *heap = nullptr;
	bool own = false;

	HeldText(const char *str, bool copy) : s(str)
	{
		if (copy)
			take();
	}
	// A cell's text, copied when another operand may change it.
	HeldText(Cell *x, bool risky) : HeldText(strval(x), risky && !fixedtext(x)) {}
	~HeldText() { free(heap); }
	HeldText(const HeldText &) = delete;
	HeldText &operator=(const HeldText &) = delete;

	// Make s our own copy (once).
	void take()
	{
		if (own)
			return;
		size_t n = strlen(s) + 1;
		char *d = local;
		if (n > sizeof local && (d = heap = (char *)malloc(n)) == nullptr)
			fatal("out of memory holding a string of %zu bytes", n);
		memcpy(d, s, n);
		s = d;
		own = true;
	}
};

struct HeldFa {
	fa *f;
	explicit HeldFa(fa *x) : f(x) { pinfa(f); }
	~HeldFa() { unpinfa(f); }
	HeldFa(const HeldFa &) = delete;
	HeldFa &operator=(const HeldFa &) = delete;
};
