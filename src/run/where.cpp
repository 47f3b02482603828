// Where a report happened: the input record and file (once the built-in
// variables exist) and the source line of the executing node.
#include <cstdio>
#include <cstring>
#include "base/diag.h"
#include "base/platform.h"
#include "front/lex.h"
#include "front/node.h"
#include "run/run.h"
#include "values/cell.h"

// The built-in variables as the report reads them; a program that made
// one of them an array must not send the report into notscalar.
static bool plainscalar(Cell *c)
{
	return c && !(c->flags & (F_ARRAY | F_FUNC)) && (c->flags & (F_NUM | F_STR));
}

// Their current values, read without trace lines unless a conversion is due.
static double curnum(Cell *c)
{
	return (c->flags & F_NUM) ? c->num : getfval(c);
}

static const char *msgtext(Cell *c)
{
	return (c->flags & F_STR) ? c->str : getsval(c);
}

void reportplace()
{
	if (plainscalar(nrcell) && curnum(nrcell) > 0) {
		double fnr = plainscalar(fnrcell) ? curnum(fnrcell) : 0;
		fprintf(stderr, " input record number %d", plat::toint(fnr));
		const char *fn = plainscalar(filenamecell) ? msgtext(filenamecell) : "";
		if (strcmp(fn, "-") != 0)
			fprintf(stderr, ", file %s", fn);
		fputc('\n', stderr);
	}
	if (activenode)
		fprintf(stderr, " source line number %d\n", activenode->nodeline);
	else if (srcline != 0)
		fprintf(stderr, " source line number %d\n", srcline);
}
