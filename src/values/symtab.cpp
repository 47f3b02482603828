// Symbol tables: hash tables of cells keyed by name, chains newest first.
// The for-in order of arrays is this table's internal order, so strhash
// and the fourfold growth are part of the observable behaviour.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "main/diag.h"
#include "main/platform.h"
#include "main/startup.h"
#include "values/cell.h"

Symtab *globaltab;

unsigned strhash(const char *s, int size)
{
	plat::khash h = 0;
	for (; *s; s++)
		h = (plat::khash)((signed char)*s + 31 * h);
	return (unsigned)h % (unsigned)size;
}

Symtab *makesymtab(int n)
{
	Symtab *tp = (Symtab *)malloc(sizeof(Symtab));
	Cell **b = (Cell **)calloc((size_t)n, sizeof(Cell *));
	if (tp == nullptr || b == nullptr)
		fatal("out of space in makesymtab");
	tp->count = 0;
	tp->size = n;
	tp->buckets = b;
	return tp;
}

// The string a trace line shows: arrays and functions hold no text.
static const char *tracestr(const Cell *c)
{
	return (c->flags & (F_ARRAY | F_FUNC)) || c->str == nullptr ? "" : c->str;
}

static void growtable(Symtab *tp)
{
	if (!plat::tablegrows(tp->size))
		return;
	int nsz = tp->size * 4;
	Cell **nb = (Cell **)calloc((size_t)nsz, sizeof(Cell *));
	if (nb == nullptr)
		return;
	for (int i = 0; i < tp->size; i++) {
		Cell *next;
		for (Cell *c = tp->buckets[i]; c; c = next) {
			next = c->next;
			unsigned h = strhash(c->name, nsz);
			c->next = nb[h];
			nb[h] = c;
		}
	}
	free(tp->buckets);
	tp->buckets = nb;
	tp->size = nsz;
}

static Cell *lookup(const char *name, Cell *chain)
{
	for (Cell *c = chain; c; c = c->next)
		if (strcmp(name, c->name) == 0)
			return c;
	return nullptr;
}

// Cells with short names (most array elements) come in one block size and
// are recycled through a free list: arrays emptied and filled again on
// every record (split) then allocate nothing. The list is bounded. A short
// first value (the empty string of a new element, a piece of split) goes
// after the name when both fit; the cell holds it without owning it
// (F_NOFREE), as it does a constant's text.
constexpr size_t SHORTNAME = 24;
constexpr int MAXSPARE = 4096;
static Cell *sparecells;
static int nspare;

static Cell *newcell(size_t namesize)
{
	if (namesize > SHORTNAME)
		return (Cell *)malloc(sizeof(Cell) + namesize);
	Cell *c = sparecells;
	if (c == nullptr)
		return (Cell *)malloc(sizeof(Cell) + SHORTNAME);
	sparecells = c->next;
	nspare--;
	return c;
}

static void dropcell(Cell *c)
{
	if (nspare >= MAXSPARE || strlen(c->name) >= SHORTNAME) {
		free(c);
		return;
	}
	c->next = sparecells;
	sparecells = c;
	nspare++;
}

Cell *findsym(const char *name, Symtab *tp)
{
	return lookup(name, tp->buckets[strhash(name, tp->size)]);
}

Cell *setsymtab(const char *name, const char *str, double num, int flags, Symtab *tp)
{
	unsigned h = strhash(name, tp->size);
	Cell *c = lookup(name, tp->buckets[h]);
	if (c) {
		if (debuglevel)
			printf("setsymtab found %p: n=%s s=\"%s\" f=%g t=%o\n", (void *)c, c->name,
			       tracestr(c), c->num, (unsigned)c->flags);
		return c;
	}
	// The name lives in the cell's own block, after the cell.
	size_t namesize = strlen(name) + 1;
	c = newcell(namesize);
	if (c == nullptr)
		fatal("out of space for symbol table at %s", name);
	c->name = (char *)(c + 1);
	memcpy(c->name, name, namesize);
	c->num = num;
	c->flags = flags;
	if (str == nullptr)
		str = "";
	// Only a plain value is held in place (a caller making an array or
	// a function frees the value); the trace shows the flags, so when
	// tracing every value is owned.
	size_t vsize = strlen(str) + 1;
	bool plain = (flags & ~(F_NUM | F_STR)) == 0;
	if (plain && namesize + vsize <= SHORTNAME && debuglevel == 0) {
		c->str = c->name + namesize;
		memcpy(c->str, str, vsize);
		c->flags |= F_NOFREE;
	} else {
		c->str = tostring(str);
		if (flags & F_NOFREE)   // held, not owned: the program's to the end
			keeptext(c->str);
	}
	c->kind = K_CELL;
	c->subkind = S_NONE;
	if (++tp->count > 2 * tp->size) {
		growtable(tp);
		h = strhash(name, tp->size);
	}
	c->next = tp->buckets[h];
	tp->buckets[h] = c;
	if (debuglevel)
		printf("setsymtab set %p: n=%s s=\"%s\" f=%g t=%o\n", (void *)c, c->name,
		       c->str, c->num, (unsigned)c->flags);
	return c;
}

static void freecell(Cell *c)
{
	// A number stored over a string leaves the string owned (F_STR clear).
	if (!(c->flags & (F_NOFREE | F_ARRAY | F_FUNC)))
		free(c->str);
	dropcell(c);
}

static void freecells(Symtab *tp)
{
	for (int i = 0; i < tp->size; i++) {
		Cell *next;
		for (Cell *c = tp->buckets[i]; c; c = next) {
			next = c->next;
			freecell(c);
		}
	}
}

void freetable(Cell *ap)
{
	if (!(ap->flags & F_ARRAY) || ap->tab == nullptr)
		return;
	freecells(ap->tab);
	free(ap->tab->buckets);
	free(ap->tab);
}

void emptytable(Symtab *tp)
{
	freecells(tp);
	if (tp->size != NSYMTAB) {
		Cell **b = (Cell **)realloc(tp->buckets, NSYMTAB * sizeof(Cell *));
		if (b == nullptr)
			fatal("out of space in makesymtab");
		tp->buckets = b;
		tp->size = NSYMTAB;
	}
	memset(tp->buckets, 0, NSYMTAB * sizeof(Cell *));
	tp->count = 0;
}

void freeentry(Cell *ap, const char *s)
{
	Symtab *tp = ap->tab;
	Cell **link = &tp->buckets[strhash(s, tp->size)];
	for (Cell *c = *link; c; link = &c->next, c = c->next) {
		if (strcmp(s, c->name) == 0) {
			*link = c->next;
			freecell(c);
			tp->count--;
			return;
		}
	}
}

// Free a whole table with every cell in it and the arrays they hold. The
// table of SYMTAB is the table itself, and is not freed twice.
void freesymtab(Symtab *tp)
{
	for (int i = 0; i < tp->size; i++) {
		Cell *next;
		for (Cell *c = tp->buckets[i]; c; c = next) {
			next = c->next;
			if ((c->flags & F_ARRAY) && c->tab != tp)
				freetable(c);
			freecell(c);
		}
	}
	free(tp->buckets);
	free(tp);
}
