// Operands held while another operand is evaluated. compare and joinstr read
// their left value, and assignment its right value, only after evaluating
// the other operand, so a variable changed there shows its new value. A held
// array element can be freed meanwhile (a function the other operand calls
// deletes it, or split empties its array): then the value is taken from a
// copy made before, and the freed cell is never touched.
#include <cstdlib>
#include <vector>
#include "krell.h"
#include "run/hold.h"

// Cells that outlive any evaluation: temporaries (ours alone), static cells,
// variables and constants (value leaves), fields, NF and the current call's
// parameters (no evaluation below can pop their frame).
static bool stable(const Node *n, const Cell *x)
{
	if (x->subkind == S_TEMP || x->kind != K_CELL || n->ncls == N_VALUE)
		return true;
	switch (n->kind) {
	case 0: case INDIRECT: case VARNF: case ARG:
		return true;
	}
	return false;
}

// Can evaluating n free a table cell? Only a function call or split can
// (delete is a statement); an unknown shape counts as yes.
static bool mayfree(Node *top)
{
	if (top == nullptr || top->ncls == N_VALUE)
		return false;
	static std::vector<Node *> todo;
	todo.clear();
	todo.push_back(top);
	while (!todo.empty()) {
		Node *n = todo.back();
		todo.pop_back();
		if (n == nullptr)
			continue;
		if (n->next)
			todo.push_back(n->next);
		if (n->ncls == N_VALUE || n->kind == 0)
			continue;
		Node **s = n->opnd;
		switch (n->kind) {
		case ARG: case VARNF:
			break;
		case BLTIN:
			todo.push_back(s[1]);
			break;
		case MATCH: case NOTMATCH: case MATCHFCN:
			todo.push_back(s[1]);
			if (ptoi(s[0]))
				todo.push_back(s[2]);
			break;
		case SUB: case GSUB:
			if (ptoi(s[0]))
				todo.push_back(s[1]);
			todo.push_back(s[2]);
			todo.push_back(s[3]);
			break;
		case GETLINE:
			todo.push_back(s[0]);
			todo.push_back(s[2]);
			break;
		case ADD: case MINUS: case MULT: case DIVIDE: case MOD: case POWER: case UMINUS:
		case ASSIGN: case ADDEQ: case SUBEQ: case MULTEQ: case DIVEQ: case MODEQ: case POWEQ:
		case PREINCR: case POSTINCR: case PREDECR: case POSTDECR:
		case EQ: case NE: case LT: case LE: case GT: case GE:
		case AND: case BOR: case NOT: case CAT: case CONDEXPR: case INDIRECT:
		case ARRAY: case INTEST: case SUBSTR: case INDEX: case SPRINTF:
			for (int i = 0; i < n->nslots && i < 4; i++)
				todo.push_back(s[i]);
			break;
		default:
			return true;
		}
	}
	return false;
}

Held hold(Node *n, Cell *x, Node *other)
{
	Held h = {x, nullptr, nullptr};
	if (stable(n, x) || !(x->flags & (F_NUM | F_STR)) || !mayfree(other))
		return h;
	Cell *c = newtemp();
	c->num = x->num;
	c->flags = F_NUM | F_NOFREE;
	if (x->flags & F_STR) {
		c->str = tostring(x->str);
		c->flags = F_STR;
	}
	c->flags |= x->flags & F_NUM;
	h.copy = c;
	if (x->name)
		h.sub = tostring(x->name);
	return h;
}

// The held cell if it is still what the operand named, else the copy. An
// element is still there when its array holds the same cell under its
// subscript; other holdings (an assignment's target, say) use the copy.
Cell *heldvalue(Held &h, Node *n)
{
	if (h.copy == nullptr)
		return h.cell;
	if (n->kind == ARRAY && h.sub) {
		Node *an = n->opnd[0];
		if (an && (an->ncls == N_VALUE || an->kind == 0)) {
			Cell *ap = leafcell(an);
			if ((ap->flags & F_ARRAY) && findsym(h.sub, ap->tab) == h.cell)
				return h.cell;
		}
	}
	return h.copy;
}

void unhold(Held &h)
{
	if (h.copy) {
		freetemp(h.copy);
		free(h.sub);
	}
}
