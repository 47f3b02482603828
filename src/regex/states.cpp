// States, built on demand: a state is a position set in one of FASTATES
// slots; cgoto computes a missing transition once and records it in trans.
// When the slots run out all built states are dropped (flush) and the
// automaton is stale until its start state is rebuilt. Slot buffers are
// kept across flushes and reused.
#include <cstdlib>
#include <cstring>
#include "base/diag.h"
#include "front/node.h"
#include "regex/fa.h"
#include "regex/regex.h"

int inclass(int c, const char *cl)
{
	for (const unsigned char *p = (const unsigned char *)cl; *p; p++)
		if (*p == c)
			return 1;
	return 0;
}

static bool reads(const posrow *r, int c)
{
	switch (r->ptype) {
	case CHAR: return c == r->pvalue;
	case DOT: return c != 0 && c != TEXTSTART;
	case ALL: return c != 0;
	case CCL: return c != 0 && c != TEXTSTART && inclass(c, r->pclass);
	case NCCL: return c != 0 && c != TEXTSTART && !inclass(c, r->pclass);
	}
	return false;                   // FINAL reads nothing
}

// Make slot's set a copy of set (count first), growing its buffer.
void setslot(fa *f, int slot, const int *set, const char *site)
{
	int n = set[0] + 1;
	if (n > f->setcap[slot]) {
		int *p = (int *)realloc(f->sets[slot], n * sizeof(int));
		if (p == nullptr)
			retoobig(site);
		f->sets[slot] = p;
		f->setcap[slot] = n;
	}
	memmove(f->sets[slot], set, n * sizeof(int));
}

int makeinit(fa *f, int flag)
{
	f->laststate = 2;
	f->accepting[2] = 0;
	f->stale = 0;
	const int *start = f->pos[0].pfollow;
	int k = start[0];
	setslot(f, 2, start, "out of space in makeinit");
	if (k > 0 && start[1] == f->finalpos)
		f->accepting[2] = 1;
	memset(f->trans[2], 0, NCHARS);
	f->laststate = cgoto(f, 2, TEXTSTART);
	if (flag) {
		// Drop position 0 (the skipped prefix, listed last): matches are
		// then anchored where the matcher begins.
		f->sets[2][0] = k - 1;
		memcpy(f->sets[0], f->sets[2], k * sizeof(int));
		f->accepting[0] = f->accepting[2];
		if (f->laststate != 2)
			f->sets[f->laststate][0]--;
	}
	return f->laststate;
}

// The plain start state again, in slot 2, for the next start position
// after a flush; the automaton stays stale.
void restart(fa *f, const char *site)
{
	f->laststate = 2;
	setslot(f, 2, f->sets[0], site);
	f->startstate = 2;
	f->accepting[2] = f->accepting[0];
	memset(f->trans[2], 0, NCHARS);
}

// The slot holding the set just closed in posscratch: an existing one, else
// a new slot (all built states are dropped when none is left). The step
// from s on c is recorded unless s is negative.
static int internstate(fa *f, int s, int c)
{
	size_t bytes = (markcount + 1) * sizeof(int);
	for (int i = 1; i <= f->laststate; i++) {
		if (f->sets[i][0] == markcount && memcmp(f->sets[i], posscratch, bytes) == 0) {
			if (s >= 0)
				f->trans[s][c] = (unsigned char)i;
			return i;
		}
	}
	bool flushed = false;
	if (f->laststate > FASTATES - 2) {
		f->laststate = 2;
		f->stale = 1;
		flushed = true;
	} else {
		f->laststate++;
	}
	int ns = f->laststate;
	memset(f->trans[ns], 0, NCHARS);
	setslot(f, ns, posscratch, "out of space in cgoto");
	// After a flush row s belongs to a dropped state (or, when s is 2, to
	// the new state itself): recording the step there would be wrong.
	if (!flushed && s >= 0)
		f->trans[s][c] = (unsigned char)ns;
	f->accepting[ns] = markcount > 0 && posscratch[1] == f->finalpos;
	return ns;
}

int cgoto(fa *f, int s, int c)
{
	if (c < 0)
		fatal("can't happen: neg char %d in cgoto", c);
	if (f->finalpos + 1 >= markcap)
		growmarks(f->finalpos + 1, "out of space in cgoto()");
	newmarks();
	const int *set = f->sets[s];
	for (int i = 1; i <= set[0]; i++) {
		const posrow *r = &f->pos[set[i]];
		if (!reads(r, c))
			continue;
		const int *fol = r->pfollow;
		for (int j = 1; j <= fol[0]; j++)
			markpos(fol[j]);
	}
	closeset(f->finalpos);
	return internstate(f, s, c);
}

int anystart(fa *f)
{
	if (f->finalpos + 1 >= markcap)
		growmarks(f->finalpos + 1, "out of space in cgoto()");
	newmarks();
	const int *set = f->sets[0];
	for (int i = 1; i <= set[0]; i++)
		markpos(set[i]);
	markpos(0);
	closeset(f->finalpos);
	return internstate(f, -1, 0);
}
