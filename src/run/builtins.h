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
// index's position of the second operand in the first, 0 if none.
int position(Node **a);
