// The print statement. Each value's string goes straight to the stream,
// separated by OFS and ended by ORS; a redirected print is flushed at once,
// standard output is not.
#include <cstring>
#include "front/node.h"
#include "main/diag.h"
#include "main/startup.h"
#include "records/records.h"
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

Cell *printop(Node **a, int)
{
	int mode = a[1] ? (int)ptoi(a[1]) : 0;
	if (!mode && a[0] && a[0]->next == nullptr && debuglevel == 0 && isrecordnode(a[0])) {
		putrecord(stdout);
		if (streamerror(stdout))
			fatal("write error on %s", streamname(stdout));
		return truecell;
	}
	FILE *fh = mode ? outstream(mode, a[2]) : stdout;
	for (Node *x = a[0]; x; x = x->next) {
		Cell *y = evalnode(x);
		// A function called by an operand may have closed the destination.
		if (mode && !streamopen(fh))
			fatal("write error on %s", "???");
		putstr(getsval(y), fh);
		tempfree(y);
		putsep(x->next ? getOFS() : getORS(), fh);
	}
	if (mode)
		fflush(fh);
	if (streamerror(fh))
		fatal("write error on %s", streamname(fh));
	return truecell;
}
