// The print statement. Each value's string goes straight to the stream,
// separated by OFS and ended by ORS; a redirected print is flushed at once,
// standard output is not.
#include <cstring>
#include "front/node.h"
#include "main/diag.h"
#include "main/startup.h"
#include "records/records.h"
#include "run/fast.h"
#include "run/handlers.h"
#include "run/run.h"
#include "run/streams.h"
#include "values/cell.h"

// `print` and `print $0`, the commonest statement of all: the reference
// to $0 is not evaluated, since all it does is yield fldtab[0].
static void putrecord(FILE *fh)
{
	Cell *r = recordcell();
	putstr((r->flags & F_STR) && recordvalid ? r->str : getsval(r), fh);
	putsep(getORS(), fh);
}

// The operands' texts to fh, separated by OFS and ended by ORS.
[[gnu::noinline]] static void putlist(Node *list, int mode, FILE *fh)
{
	for (Node *x = list; x; x = x->next) {
		Cell *y = evalnode(x);
		// A function called by an operand may have closed the destination.
		if (mode && !streamopen(fh))
			fatal("write error on %s", "???");
		putstr(strval(y), fh);
		tempfree(y);
		putsep(x->next ? getOFS() : getORS(), fh);
	}
}

Cell *printop(Node **a, int)
{
	int mode = a[1] ? (int)ptoi(a[1]) : 0;
	FILE *fh = stdout;
	if (!mode && a[0] && a[0]->next == nullptr && leanmode && isrecordnode(a[0])) {
		putrecord(fh);
	} else {
		if (mode)
			fh = outstream(mode, a[2]);
		putlist(a[0], mode, fh);
		if (mode)
			fflush(fh);
	}
	if (streamerror(fh))
		fatal("write error on %s", streamname(fh));
	return truecell;
}

bool isprintrecord(const Node *n)
{
	Node *x = n->opnd[0];
	return n->opnd[1] == nullptr && x != nullptr && x->next == nullptr && isrecordnode(x);
}

Cell *printrecord(Node *n)
{
	activenode = n;
	putrecord(stdout);
	if (streamerror(stdout))
		fatal("write error on %s", streamname(stdout));
	return truecell;
}
