// makedfa and the run-time cache of compiled expressions. While the program
// is parsed every call compiles afresh (the result lives in the tree); at
// run time up to FACACHESIZE automata are kept by (text, flag) and the least
// used one is replaced. A pinned automaton is never replaced: if all are
// pinned the cache grows past its size rather than free one in use.
#include <climits>
#include <cstdlib>
#include <cstring>
#include "base/options.h"
#include "regex/fa.h"
#include "regex/regex.h"

fa **facache;
int nfacache;
static int facachecap;

// The automata made while parsing, which live in the tree: dropped only
// with the whole program (resetregex).
static fa **treefa;
static int ntreefa, treefacap;

static fa *keepintree(fa *f)
{
	if (ntreefa == treefacap) {
		int ncap = treefacap ? 2 * treefacap : 16;
		fa **p = (fa **)realloc(treefa, ncap * sizeof(fa *));
		if (p == nullptr)
			retoobig("out of space for fa");
		treefa = p;
		treefacap = ncap;
	}
	return treefa[ntreefa++] = f;
}

static void addentry(fa *f)
{
	if (nfacache == facachecap) {
		int ncap = facachecap ? 2 * facachecap : FACACHESIZE;
		fa **p = (fa **)realloc(facache, ncap * sizeof(fa *));
		if (p == nullptr)
			retoobig("out of space for fa");
		facache = p;
		facachecap = ncap;
	}
	facache[nfacache++] = f;
}

// The entry with the fewest uses, the earliest on ties; -1 if all are pinned.
static int victim()
{
	int v = -1;
	for (int i = 0; i < nfacache; i++)
		if (facache[i]->pins == 0 && (v < 0 || facache[i]->hits < facache[v]->hits))
			v = i;
	return v;
}

fa *makedfa(const char *re, int fromstart)
{
	if (posmarks == nullptr)
		growmarks(22 - 1, "out of space initializing makedfa");
	if (phase != 0)
		return keepintree(buildfa(re, fromstart));
	for (int i = 0; i < nfacache; i++) {
		fa *f = facache[i];
		if (f->fromstart == fromstart && strcmp(f->retext, re) == 0) {
			if (f->hits < INT_MAX)
				f->hits++;
			return f;
		}
	}
	fa *f = buildfa(re, fromstart);
	f->hits = 1;
	int v = nfacache < FACACHESIZE ? -1 : victim();
	if (v < 0) {
		addentry(f);
	} else {
		discardfa(facache[v]);
		facache[v] = f;
	}
	return f;
}

void discardfa(fa *f)
{
	for (int i = 0; i < FASTATES; i++)
		free(f->sets[i]);
	for (int i = 0; i <= f->finalpos; i++) {
		free(f->pos[i].pfollow);
		free(f->pos[i].pclass);
	}
	free(f->retext);
	free(const_cast<char *>(f->must.text));
	free(const_cast<char *>(f->pre.text));
	free(f);
}

void resetfacache()
{
	for (int i = 0; i < nfacache; i++)
		discardfa(facache[i]);
	nfacache = 0;
}

void resetregex()
{
	freerenodes();   // an expression an error left half built
	resetfacache();
	for (int i = 0; i < ntreefa; i++)
		discardfa(treefa[i]);
	ntreefa = 0;
	matchstart = nullptr;
	matchlen = 0;
}

void pinfa(fa *f)
{
	f->pins++;
}

void unpinfa(fa *f)
{
	if (f->pins > 0)
		f->pins--;
}

// The start state as a caller may save it: 2 while held, else the state
// after the start of the subject. (A restart inside pmatch may leave slot 2
// in startstate while the automaton is stale; that is not a hold.)
int getstartstate(fa *f)
{
	return f->held ? 2 : f->initstate;
}

// 2 asks that matches begin in the plain start state until restored; it
// holds across a rebuild. Anything else restores the state after the start
// of the subject as the automaton knows it now: the slot a caller saved may
// have been rebuilt since (a stale automaton rebuilds it at the next match).
void setstartstate(fa *f, int s)
{
	if (s == 2) {
		f->held = 1;
		f->startstate = 2;
	} else {
		f->held = 0;
		f->startstate = f->initstate;
	}
}
