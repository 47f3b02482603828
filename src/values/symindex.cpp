// The index beside a table's chains. The chains follow strhash, which
// decides the for-in order and must stay; but anyone can choose names of
// one hash (blocks of "Aa" and "BB"), and then every lookup walks one
// chain. So once a walk grows long, or the 16-bit build's table has
// stopped growing and holds more than four names a bucket, names are found
// through an open index (linear probing, at most half full). An index made
// because the table stopped growing places names by the full hash every
// name already has; one made because a walk grew long, or one whose probes
// grow long, is keyed by SipHash-1-3 under a key drawn once per process:
// no choice of names can crowd it. Each slot also holds the cell before
// its own in the chain, so that taking a cell out of a long chain needs no
// walk either.
#include <bit>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <unistd.h>
#include "base/platform.h"
#include "values/cell.h"
#include "values/element.h"

struct IndexSlot {
	Cell *c;      // none marks a free slot
	Cell *prev;   // the cell before c in its chain, or none at the head
};

static inline uint64_t rotl(uint64_t x, int b) { return (x << b) | (x >> (64 - b)); }

static inline void sipround(uint64_t v[4])
{
	v[0] += v[1]; v[1] = rotl(v[1], 13); v[1] ^= v[0]; v[0] = rotl(v[0], 32);
	v[2] += v[3]; v[3] = rotl(v[3], 16); v[3] ^= v[2];
	v[0] += v[3]; v[3] = rotl(v[3], 21); v[3] ^= v[0];
	v[2] += v[1]; v[1] = rotl(v[1], 17); v[1] ^= v[2]; v[2] = rotl(v[2], 32);
}

static uint64_t sipkey[2];

// Drawn when the first index is made; without entropy, the clock, the
// process number and where the stack lies.
static void drawkey()
{
	if (sipkey[0] | sipkey[1])
		return;
	if (getentropy(sipkey, sizeof sipkey) != 0) {
		int local;
		sipkey[0] = (uint64_t)time(nullptr) * 0x9E3779B97F4A7C15ull ^ (uint64_t)getpid();
		sipkey[1] = (uint64_t)(uintptr_t)&local * 0xC2B2AE3D27D4EB4Full;
	}
	sipkey[0] |= 1;   // never both zero: zero means not drawn yet
}

// Eight bytes as a little-endian number: one load where the machine is.
static inline uint64_t word(const unsigned char *p)
{
	if constexpr (std::endian::native == std::endian::little) {
		uint64_t w;
		memcpy(&w, p, sizeof w);
		return w;
	}
	uint64_t w = 0;
	for (int i = 7; i >= 0; i--)
		w = (w << 8) | p[i];
	return w;
}

static uint64_t siphash(const char *s)
{
	const unsigned char *p = (const unsigned char *)s;
	size_t len = strlen(s);
	uint64_t v[4] = {sipkey[0] ^ 0x736f6d6570736575ull, sipkey[1] ^ 0x646f72616e646f6dull,
			 sipkey[0] ^ 0x6c7967656e657261ull, sipkey[1] ^ 0x7465646279746573ull};
	size_t n = len & ~(size_t)7;
	for (size_t i = 0; i < n; i += 8) {
		uint64_t m = word(p + i);
		v[3] ^= m;
		sipround(v);
		v[0] ^= m;
	}
	uint64_t b = (uint64_t)len << 56;
	for (size_t i = 0; i < (len & 7); i++)
		b |= (uint64_t)p[n + i] << (8 * i);
	v[3] ^= b;
	sipround(v);
	v[0] ^= b;
	v[2] ^= 0xff;
	sipround(v);
	sipround(v);
	sipround(v);
	return v[0] ^ v[1] ^ v[2] ^ v[3];
}

// Probes longer than this in an index placed by full hashes mean names
// of one hash: the index is keyed instead. Honest names, spread at most
// half full, stay far below it.
constexpr int LONGPROBE = 64;

static inline uint32_t spread(uint32_t h)
{
	h ^= h >> 16;
	h *= 0x85ebca6bu;
	h ^= h >> 13;
	h *= 0xc2b2ae35u;
	return h ^ (h >> 16);
}

// Where the probe for a name of full hash h starts.
static inline unsigned home(const Symtab *tp, const char *name, uint32_t h)
{
	uint64_t k = tp->keyed ? siphash(name) : spread(h);
	return (unsigned)k & (unsigned)(tp->icap - 1);
}

static inline unsigned homeof(const Symtab *tp, const Cell *c)
{
	return home(tp, c->name, tp->keyed ? 0 : hashof(c));
}

[[gnu::always_inline]] static inline IndexSlot *slotof(const Symtab *tp, const Cell *c)
{
	unsigned m = (unsigned)tp->icap - 1;
	for (unsigned i = homeof(tp, c); tp->index[i].c; i = (i + 1) & m)
		if (tp->index[i].c == c)
			return &tp->index[i];
	return nullptr;
}

// Places c; false when its probe grew long in an index placed by full
// hashes.
[[gnu::always_inline]] static inline bool put(Symtab *tp, Cell *c, Cell *prev)
{
	unsigned m = (unsigned)tp->icap - 1, i = homeof(tp, c);
	int n = 0;
	while (tp->index[i].c) {
		i = (i + 1) & m;
		n++;
	}
	tp->index[i] = IndexSlot{c, prev};
	return tp->keyed || n < LONGPROBE;
}

// Every cell in a new index a quarter full; without the memory the chains
// serve alone.
static void build(Symtab *tp, bool keyed)
{
	int cap = 64;
	while (cap < 4 * tp->count && cap < (1 << 29))
		cap *= 2;
	if (keyed)
		drawkey();
	IndexSlot *ix = (IndexSlot *)calloc((size_t)cap, sizeof(IndexSlot));
	free(tp->index);
	tp->index = ix;
	tp->icap = ix ? cap : 0;
	tp->keyed = keyed;
	if (ix == nullptr)
		return;
	bool crowded = false;
	for (int b = 0; b < tp->size; b++) {
		Cell *prev = nullptr;
		for (Cell *c = tp->buckets[b]; c; prev = c, c = c->next)
			crowded |= !put(tp, c, prev);
	}
	if (crowded)
		build(tp, true);
}

// A walk grows long in a table that may still grow when names share a
// hash: that index is keyed from the start.
void indexon(Symtab *tp)
{
	if (tp->index == nullptr)
		build(tp, plat::tablegrows(tp->size));
}

void indexgrown(Symtab *tp)
{
	if (tp->index)
		build(tp, tp->keyed);
}

// c has just become the head of its chain.
void indexadd(Symtab *tp, Cell *c)
{
	if (tp->index == nullptr) {
		if (!plat::tablegrows(tp->size) && tp->count > 4 * tp->size)
			build(tp, false);
		return;
	}
	if (2 * tp->count > tp->icap) {
		build(tp, tp->keyed);
		return;
	}
	if (!put(tp, c, nullptr)) {
		build(tp, true);
		return;
	}
	if (c->next)
		if (IndexSlot *s = slotof(tp, c->next))
			s->prev = c;
}

// Linear probing: the slots after the hole move back when their home is
// not between the hole and where they are.
static void dropslot(Symtab *tp, IndexSlot *s)
{
	IndexSlot *ix = tp->index;
	unsigned m = (unsigned)tp->icap - 1, i = (unsigned)(s - ix);
	for (unsigned j = i;;) {
		j = (j + 1) & m;
		if (ix[j].c == nullptr)
			break;
		unsigned h = homeof(tp, ix[j].c);
		bool stays = i <= j ? (h > i && h <= j) : (h > i || h <= j);
		if (!stays) {
			ix[i] = ix[j];
			i = j;
		}
	}
	ix[i] = IndexSlot{};
}

bool indexunchain(Symtab *tp, Cell *c)
{
	IndexSlot *s = slotof(tp, c);
	if (s == nullptr)
		return false;
	Cell *prev = s->prev;
	if (prev)
		prev->next = c->next;
	else
		tp->buckets[bucketof(hashof(c), tp->size)] = c->next;
	dropslot(tp, s);
	if (c->next)
		if (IndexSlot *n = slotof(tp, c->next))
			n->prev = prev;
	return true;
}

// Names met in a keyed index mostly share the hash (that is why it is
// keyed): only the names are compared there.
Cell *keyedfind(const Symtab *tp, const char *name)
{
	unsigned m = (unsigned)tp->icap - 1;
	for (unsigned i = (unsigned)siphash(name) & m; tp->index[i].c; i = (i + 1) & m)
		if (strcmp(name, tp->index[i].c->name) == 0)
			return tp->index[i].c;
	return nullptr;
}

Cell *placedfind(const Symtab *tp, const char *name, uint32_t h)
{
	unsigned m = (unsigned)tp->icap - 1;
	for (unsigned i = spread(h) & m; Cell *c = tp->index[i].c; i = (i + 1) & m)
		if ((isdense(c) || tailof(c)->hash == h) && samename(name, c->name))
			return c;
	return nullptr;
}
