// The lean form of `print` and `print $0` to standard output.
#include <cstdio>
#include "base/diag.h"
#include "front/node.h"
#include "io/streams.h"
#include "lean/lean.h"
#include "run/run.h"
#include "values/cell.h"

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
