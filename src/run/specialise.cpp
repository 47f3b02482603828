// Before a run, every node of the tree may be given lean evaluators in
// place of the general ones (node.h): chosen once by its kind and the shape
// of its operands. Tracing shows each handler's reads and writes, so a
// traced run keeps the general ones; so does a run with KRELL_GENERAL set
// in the environment, which lets the tests compare the two.
#include <cstdlib>
#include "front/node.h"
#include "main/startup.h"
#include "run/fast.h"
#include "run/run.h"
#include "values/cell.h"

static void choose(Node *n)
{
	if (n->ncls == N_VALUE)
		return;   // read in place (evalnode, evalnum)
	switch (n->kind) {
	case ARG:
		n->eval = argfast;
		n->num = argnum;
		return;
	case CALL:
		if (n->ncls == N_EXPR && fastcallable(n))
			n->eval = callfast;
		return;
	}
	specialiseop(n);
}

void specialise()
{
	if (debuglevel || getenv("KRELL_GENERAL") != nullptr)
		return;
	eachnode(choose);
}
