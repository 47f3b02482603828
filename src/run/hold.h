// Operands held while another operand is evaluated. compare and joinstr read
// their left value, and assignment its right value, only after evaluating
// the other operand, so a variable changed there shows its new value. A held
// cell that may be an array element is pinned meanwhile: a function the
// other operand calls may delete it (or split may empty its array), and the
// pin keeps it alive, with its last value, until the handler is done.
#pragma once
#include "values/cell.h"
#include "front/node.h"
#include "run/run.h"

// Cells that outlive any evaluation: temporaries (ours alone), static cells,
// variables and constants (value leaves), fields, NF and the current call's
// parameters (no evaluation below can pop their frame).
inline bool stablecell(const Node *n, const Cell *x)
{
	if (x->subkind == S_TEMP || x->kind != K_CELL || n->ncls == N_VALUE)
		return true;
	return n->kind == 0 || n->kind == INDIRECT || n->kind == VARNF || n->kind == ARG;
}

// Pins the cell node n evaluated to, unless it is stable; unpins when it
// goes out of scope, an exit passing through included.
struct Held {
	Cell *pinned = nullptr;
	Held(const Node *n, Cell *x)
	{
		if (!stablecell(n, x)) {
			pincell(x);
			pinned = x;
		}
	}
	~Held()
	{
		if (pinned)
			unpincell(pinned);
	}
	Held(const Held &) = delete;
	Held &operator=(const Held &) = delete;
};
