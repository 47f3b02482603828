// The pool of temporary cells. Cells come in blocks of 100 that are never
// given back; a released cell goes on the head of tempfreelist, so releasing
// the same cell twice in a row is caught at once. Taking one and giving
// back one that owns no string are inline (run.h).
#include <cstdio>
#include <cstdlib>
#include "base/diag.h"
#include "base/options.h"
#include "run/run.h"
#include "values/cell.h"

static constexpr int TEMPBLOCK = 100;   // cells made at a time (1 with smallstacks)
static char emptystr[1] = "";
const Cell tempproto = {K_CELL, S_TEMP, F_NUM | F_STR | F_NOFREE, 0, nullptr, {emptystr}, 0.0, nullptr};
Cell *tempfreelist;

void refilltemps()
{
	int n = smallstacks ? 1 : TEMPBLOCK;
	Cell *block = static_cast<Cell *>(calloc((size_t)n, sizeof(Cell)));
	if (block == nullptr)
		fatal("out of space for temporaries");
	for (int i = 0; i < n - 1; i++)
		block[i].next = &block[i + 1];
	tempfreelist = block;
}

void freetemp(Cell *x)
{
	// A number stored over an owned string leaves it in place, so the
	// string is owned while F_NOFREE is clear, whatever F_STR says.
	if (!(x->flags & (F_NOFREE | F_ARRAY | F_FUNC))) {
		if (debuglevel && (x->flags & F_STR))
			printf("freeing %s %s %o\n", x->name ? x->name : "(null)", x->str,
			       (unsigned)x->flags);
		free(x->str);
		settext(x, nullptr);
		x->flags |= F_NOFREE;
	}
	if (x == tempfreelist)
		fatal("tempcell list is curdled");
	x->next = tempfreelist;
	tempfreelist = x;
}
