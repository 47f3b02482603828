// What the lean forms of length, index, substr, toupper and tolower share
// with the general handlers (builtins.cpp).
#pragma once

struct Cell;
struct Node;

// length's value: the bytes of a string or the elements of an array.
double lengthof(Cell *x);
// toupper (code B_TOUPPER) or tolower changes the ASCII letters at p.
void changecase(unsigned char *p, int code);
// x's text case-changed into a new temporary; x is released.
Cell *caseop(Cell *x, int code);
// substr of the operands a, its text made into a temporary by maketemp.
Cell *substring(Node **a, Cell *(*maketemp)(const char *, int));
// The piece substr takes of x, its first operand (evaluated, and held by
// the caller until the piece is read): the other operands are evaluated
// and released, *text points at the piece's first byte, and its length
// is returned.
int substrpiece(Node **a, Cell *x, const char **text);
// index's position of the second operand in the first, 0 if none.
int position(Node **a);
