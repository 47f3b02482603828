// The print statement. Each value's string goes straight to the stream,
// separated by OFS and ended by ORS; a redirected print is flushed at once,
// standard output is not.
#include <cstring>
#include "front/node.h"
#include "main/diag.h"
#include "run/handlers.h"
#include "run/run.h"
#include "run/streams.h"
#include "values/cell.h"

Cell *printop(Node **a, int)
{
	int mode = a[1] ? (int)ptoi(a[1]) : 0;
	FILE *fh = mode ? outstream(mode, a[2]) : stdout;
	for (Node *x = a[0]; x; x = x->next) {
		Cell *y = evalnode(x);
		// A function called by an operand may have closed the destination.
		if (mode && !streamopen(fh))
			fatal("write error on %s", "???");
		putstr(getsval(y), fh);
		tempfree(y);
		putstr(x->next ? getOFS() : getORS(), fh);
	}
	if (mode)
		fflush(fh);
	if (streamerror(fh))
		fatal("write error on %s", streamname(fh));
	return truecell;
}
