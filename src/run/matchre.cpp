// The match operators ~ and !~ and the function match(): one handler,
// matchre. The subject's string is taken before a dynamic expression is
// evaluated, so `s ~ (s = "x")` matches the old value; it is copied only
// when that evaluation could change it.
#include "front/node.h"
#include "regex/regex.h"
#include "run/handlers.h"
#include "run/hold.h"
#include "run/run.h"
#include "values/cell.h"

Cell *matchre(Node **a, int kind)
{
	bool fcn = kind == MATCHFCN;
	bool dynamic = ptoi(a[0]) != 0;
	Cell *x = evalnode(a[1]);
	// Read before anything runs: the subject, an element, may be freed.
	bool xtemp = istemp(x);
	HeldText subj(x, dynamic && mayinterfere(a[2]));
	fa *f;
	Cell *y = nullptr;
	if (dynamic) {
		y = evalnode(a[2]);
		f = makedfa(getsval(y), fcn ? 1 : 0);
	} else {
		f = nptofa(a[2]);
	}
	int r = fcn ? pmatch(f, subj.s) : rematch(f, subj.s);
	// The offset is taken while the subject is still ours.
	double start = 0;
	int len = -1;
	if (fcn) {
		len = matchlen;
		if (len >= 0)
			start = (double)(matchstart - subj.s) + 1;
	}
	if (y)
		tempfree(y);
	if (xtemp)
		freetemp(x);
	if (fcn) {
		setnum(rstartcell, start);
		setnum(rlengthcell, len);
		Cell *t = newtemp();
		setnum(t, start);
		return t;
	}
	if (kind == MATCH)
		return r == 1 ? truecell : falsecell;
	return r == 0 ? truecell : falsecell;
}
