// Keeping an operand's cell usable while another operand is evaluated.
#pragma once
#include "values/cell.h"
#include "front/node.h"

struct Held {
	Cell *cell;   // the operand's cell as evaluated
	Cell *copy;   // its value, taken when the cell could be freed meanwhile
	char *sub;    // the element's subscript, to find it again
};

// n evaluated to x; other is evaluated next.
Held hold(Node *n, Cell *x, Node *other);
// After other: the cell whose value to read.
Cell *heldvalue(Held &h, Node *n);
// Release the copy (the held cell itself is the caller's to release).
void unhold(Held &h);
