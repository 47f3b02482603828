// KRELL_SHOWLEAN: before the run, the form each node of the program was
// given (lean.cpp), one line a node on standard error: its line, its kind
// and its evaluators for a cell and for a number. A developer's view of
// which path runs; value leaves, read in place, are left out.
#include <cstdio>
#include <cstdlib>
#include "front/node.h"
#include "lean/lean.h"

namespace {

struct Named {
	const void *form;
	const char *name;
};
Named named[160];
int nnamed;

void addform(const void *form, const char *name)
{
	if (nnamed < (int)(sizeof named / sizeof named[0]))
		named[nnamed++] = {form, name};
}

void nameforms()
{
	static const Named fixed[] = {
		{(const void *)evalgeneral, "general"}, {(const void *)numgeneral, "general"},
		{(const void *)arglean, "arglean"}, {(const void *)argnum, "argnum"},
		{(const void *)calllean, "calllean"}, {(const void *)callnum, "callnum"},
		{(const void *)indexlean, "indexlean"}, {(const void *)indexnum, "indexnum"},
		{(const void *)lengthlean, "lengthlean"}, {(const void *)lengthnum, "lengthnum"},
		{(const void *)caselean, "caselean"}, {(const void *)substrlean, "substrlean"},
		{(const void *)substrnum, "substrnum"},
		{(const void *)printrecord, "printrecord"}, {(const void *)catlean, "catlean"},
		{(const void *)assigncat, "assigncat"}, {(const void *)appendcat, "appendcat"},
	};
	for (const Named &f : fixed)
		addform(f.form, f.name);
	leanopnames(addform);
	leanfieldnames(addform);
}

const char *formname(const void *form, Node *n)
{
	for (int i = 0; i < nnamed; i++)
		if (named[i].form == form)
			return named[i].name;
	return isdirect(n) ? "handler" : "?";
}

void shownode(Node *n)
{
	if (isvalue(n))
		return;
	fprintf(stderr, "line %d %s: %s, number %s%s\n", (int)n->nodeline, tokenname(n->kind),
		formname((const void *)n->eval, n), formname((const void *)n->num, n),
		n->kind == CALL && numericcall(n) ? " (on doubles)" : "");
}

} // namespace

void showlean()
{
	if (getenv("KRELL_SHOWLEAN") == nullptr)
		return;
	if (nnamed == 0)
		nameforms();
	eachnode(shownode);
}
