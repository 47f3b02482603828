// Work storage shared by every automaton while it is built or grows a
// state: the position marks and the scratch set. Marks are stamps, so a
// fresh marking is one increment; the arrays only ever grow.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include "base/diag.h"
#include "regex/fa.h"

unsigned *posmarks;
unsigned markstamp;
int *posscratch;
int markcap;
int markcount;

void retoobig(const char *site)
{
	fatal("regular expression too big: %.30s...", site);
}

// Room for positions 0..needed-1 and a set of needed positions after its count.
void growmarks(int needed, const char *site)
{
	int ncap = markcap ? markcap : 22;
	while (ncap < needed + 1)
		ncap *= 4;
	if (posmarks != nullptr && ncap == markcap)
		return;
	unsigned *m = (unsigned *)realloc(posmarks, ncap * sizeof(unsigned));
	if (m == nullptr)
		retoobig(site);
	posmarks = m;
	int *s = (int *)realloc(posscratch, ncap * sizeof(int));
	if (s == nullptr)
		retoobig(site);
	posscratch = s;
	memset(posmarks + markcap, 0, (ncap - markcap) * sizeof(unsigned));
	markcap = ncap;
}

void newmarks()
{
	markcount = 0;
	if (++markstamp == 0) {
		memset(posmarks, 0, markcap * sizeof(unsigned));
		markstamp = 1;
	}
}

// A dense set is read back from the marks, a sparse one sorted.
void closeset(int maxpos)
{
	if (markcount > (maxpos + 1) / 16) {
		int n = 0;
		for (int p = maxpos; p >= 0; p--)
			if (posmarks[p] == markstamp)
				posscratch[++n] = p;
	} else {
		std::sort(posscratch + 1, posscratch + 1 + markcount, std::greater<int>());
	}
	posscratch[0] = markcount;
}
