// Arrays as the other handlers see them (arrays.cpp): making and emptying
// them, and pinning an element that a handler holds while another operand
// runs. A pinned element that is deleted meanwhile (delete, split) is only
// unlinked from its table; its last unpin frees it.
#pragma once

struct Cell;

// Turn a cell into an empty array of its own, dropping its value.
void makearray(Cell *cp);
// SYMTAB's table is the table of globals itself: emptying it, deleting
// from it or splitting into it is fatal ("delete", "delete from", "split into").
void guardsymtab(Cell *ap, const char *what);
// Empty an array for delete or split; pinned elements survive until unpinned.
void cleararray(Cell *ap);
void pincell(Cell *c);
void unpincell(Cell *c);
// No element pinned (start of a run).
void resetpins();
