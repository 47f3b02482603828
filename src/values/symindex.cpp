// The 16-bit build's table stops growing at 12800 buckets, and its chains
// grow long: past four names a bucket an open index (linear probing on the
// full hash) finds names, beside the chains that keep the order.
#include <cstdlib>
#include <cstring>
#include "main/platform.h"
#include "values/cell.h"
#include "values/element.h"

static inline uint32_t mix(uint32_t h)
{
	h ^= h >> 16;
	h *= 0x85ebca6bu;
	h ^= h >> 13;
	h *= 0xc2b2ae35u;
	return h ^ (h >> 16);
}

static void indexput(Cell **ix, int cap, Cell *c)
{
	unsigned m = (unsigned)cap - 1, i = mix(hashof(c)) & m;
	while (ix[i])
		i = (i + 1) & m;
	ix[i] = c;
}

// Index every cell in a new index of cap slots; without the memory the
// chains serve alone.
static void buildindex(Symtab *tp, int cap)
{
	Cell **ix = (Cell **)calloc((size_t)cap, sizeof(Cell *));
	free(tp->index);
	tp->index = ix;
	tp->icap = ix ? cap : 0;
	if (ix == nullptr)
		return;
	for (int i = 0; i < tp->size; i++)
		for (Cell *c = tp->buckets[i]; c; c = c->next)
			indexput(ix, cap, c);
}

void indexadd(Symtab *tp, Cell *c)
{
	if (tp->index == nullptr) {
		if (plat::tablegrows(tp->size) || tp->count <= 4 * tp->size)
			return;
		int cap = 1024;
		while (cap < 4 * tp->count)
			cap *= 2;
		buildindex(tp, cap);
		return;
	}
	if (2 * tp->count > tp->icap)
		buildindex(tp, 2 * tp->icap);
	else
		indexput(tp->index, tp->icap, c);
}

// Linear probing: the cells after the hole move back when their home
// slot is not between the hole and where they are.
void indexdel(Symtab *tp, Cell *c)
{
	Cell **ix = tp->index;
	unsigned m = (unsigned)tp->icap - 1, i = mix(hashof(c)) & m;
	while (ix[i] && ix[i] != c)
		i = (i + 1) & m;
	if (ix[i] == nullptr)
		return;
	for (unsigned j = i;;) {
		j = (j + 1) & m;
		if (ix[j] == nullptr)
			break;
		unsigned home = mix(hashof(ix[j])) & m;
		bool stays = i <= j ? (home > i && home <= j) : (home > i || home <= j);
		if (!stays) {
			ix[i] = ix[j];
			i = j;
		}
	}
	ix[i] = nullptr;
}

Cell *indexfind(const Symtab *tp, const char *name, uint32_t h)
{
	unsigned m = (unsigned)tp->icap - 1;
	for (unsigned i = mix(h) & m; tp->index[i]; i = (i + 1) & m) {
		Cell *c = tp->index[i];
		if (hashof(c) == h && strcmp(name, c->name) == 0)
			return c;
	}
	return nullptr;
}
