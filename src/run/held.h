// Strings held across the evaluation of other operands. A handler that has
// taken one operand's string and then evaluates another must not lose it:
// the other may assign the variable (index(x, x = "b")) or delete the array
// its element lives in. Such strings are copied, unless nothing can touch
// them: the handler's own temporary, a constant, or a next operand that is
// a bare constant, variable or field (whose evaluation changes nothing).
#pragma once
#include <cstdlib>
#include "values/cell.h"
#include "front/node.h"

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

// A cell whose string nobody else can change.
inline bool pinned(const Cell *c)
{
	return c->subkind == S_TEMP || c->subkind == S_CONST;
}

// A copy made only when needed, freed with its holder.
struct Heldstr {
	const char *s;
	char *copy = nullptr;
	Heldstr(Cell *x, bool risky) : s(getsval(x))
	{
		if (risky && !pinned(x))
			s = copy = tostring(s);
	}
	~Heldstr() { free(copy); }
	Heldstr(const Heldstr &) = delete;
	Heldstr &operator=(const Heldstr &) = delete;
};
