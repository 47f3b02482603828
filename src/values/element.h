// The layout of the elements of symbol tables, shared by the table and its
// index: names' full hashes, the runs of numbered elements and the blocks
// of every other name.
#pragma once
#include <cstddef>
#include <cstdint>
#include "base/platform.h"
#include "values/cell.h"

// The build's hash is the low bits of this one (16-bit arithmetic keeps
// exactly the low 16 bits of the same sums and products).
inline uint32_t fullhash(const char *s)
{
	uint32_t h = 0;
	for (; *s; s++)
		h = (uint32_t)(signed char)*s + 31 * h;
	return h;
}

inline unsigned bucketof(uint32_t h, int size)
{
	return (unsigned)(plat::khash)h % (unsigned)size;
}

// Elements named 1, 2, 3 ... live in runs of the table, their names beside
// them; every other cell is a block of its own: the cell, its hash, then
// its name, with room for a short first value. A run cell is told from a
// block by where its name is.
struct DenseCell {
	Cell c;
	char name[8];
};
constexpr int RUNCELLS = 512;
constexpr int DENSEMAX = 9999999;   // 7 digits fill the name
struct DenseRun {
	DenseCell cells[RUNCELLS];
};

struct Tail {
	uint32_t hash;
	uint32_t room;   // bytes for the name and a value
};

// The texts split puts in the elements it makes, in blocks of the table
// that are rewound when it is emptied.
struct TextBlock {
	TextBlock *next;
	size_t size, used;
	char text[];
};

// Is a cell's name this one? Byte by byte: a name sits at the end of its
// cell's cache line, and the C library's wide reads would touch the next
// line (another cell's, not otherwise read) on every lookup.
inline bool samename(const char *name, const char *cellname)
{
	for (; *name == *cellname; name++, cellname++)
		if (*name == '\0')
			return true;
	return false;
}

inline Tail *tailof(const Cell *c) { return (Tail *)(const_cast<Cell *>(c) + 1); }
inline bool isdense(const Cell *c) { return c->name == (const char *)(c + 1); }
inline uint32_t hashof(const Cell *c)
{
	return isdense(c) ? fullhash(c->name) : tailof(c)->hash;
}

inline Cell *densecell(const Symtab *tp, int k)
{
	unsigned i = (unsigned)k - 1;
	return &tp->runs[i / RUNCELLS]->cells[i % RUNCELLS].c;
}

// The index beside the chains (symindex.cpp), made once a chain walk
// passes LONGWALK cells: indexon makes it, indexadd keeps it when c has
// become the head of its chain, indexgrown after the table has grown,
// indexunchain takes c out of its chain and the index (false when c is
// not there), indexfind finds a name of full hash h.
constexpr int LONGWALK = 16;
void indexon(Symtab *tp);
void indexadd(Symtab *tp, Cell *c);
void indexgrown(Symtab *tp);
bool indexunchain(Symtab *tp, Cell *c);
Cell *keyedfind(const Symtab *tp, const char *name);
Cell *placedfind(const Symtab *tp, const char *name, uint32_t h);
inline Cell *indexfind(const Symtab *tp, const char *name, uint32_t h)
{
	return tp->keyed ? keyedfind(tp, name) : placedfind(tp, name, h);
}

// A new run of the table, and the name of its cell k, written once: a
// cell of the runs keeps its name when the table is emptied.
void addrun(Symtab *tp);
[[gnu::noinline]] void namecell(Symtab *tp, Cell *c, int k);

// A new cell of the runs, element ndense+1, with its name; the caller
// gives it its value.
inline Cell *newdense(Symtab *tp)
{
	if (tp->ndense == tp->nruns * RUNCELLS)
		addrun(tp);
	int k = ++tp->ndense;
	tp->count = k;
	Cell *c = densecell(tp, k);
	if (k > tp->named)
		namecell(tp, c, k);
	c->kind = K_CELL;
	c->subkind = S_NONE;
	c->next = nullptr;
	return c;
}

// pushelem when the runs cannot take the element (tracing, or too many).
[[gnu::noinline]] Cell *pushnamed(Symtab *tp, char *text, bool (*isnum)(const char *, double *));

// The next element of a table being filled from empty (split): named
// count+1, holding text (in the table's texts) and, when isnum finds it
// numeric, its number; len is the text's length. An element of the runs is
// tested for a number when first read as one (F_NUMQ): most pieces are only
// ever read as text. Unlinked, the table holds exactly the runs' cells.
inline Cell *pushelem(Symtab *tp, char *text, size_t len, bool (*isnum)(const char *, double *))
{
	if (tp->linked || tp->ndense >= DENSEMAX || !leanmode) [[unlikely]]
		return pushnamed(tp, text, isnum);
	Cell *c = newdense(tp);
	settext(c, text, len);
	c->flags = F_STR | F_NOFREE | F_NUMQ;
	c->num = 0;
	return c;
}
