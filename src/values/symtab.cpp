// Symbol tables: hash tables of cells keyed by name, chains newest first.
// The for-in order of arrays is this table's internal order, so strhash
// and the fourfold growth are part of the observable behaviour. Every
// element keeps the full hash of its name, so a chain is searched by
// comparing numbers and a table grows without hashing a name again.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "base/diag.h"
#include "base/options.h"
#include "base/platform.h"
#include "values/cell.h"
#include "values/element.h"

Symtab *globaltab;

unsigned strhash(const char *s, int size)
{
	return bucketof(fullhash(s), size);
}

// The cells of the runs in use, 1 upward.
template <typename F> static void eachdense(const Symtab *tp, F f)
{
	int left = tp->ndense;
	for (int r = 0; left > 0; r++) {
		int n = left < RUNCELLS ? left : RUNCELLS;
		DenseCell *d = tp->runs[r]->cells;
		for (int i = 0; i < n; i++)
			f(&d[i].c);
		left -= n;
	}
}

// The element number a name stands for in the runs, or 0: 1 to DENSEMAX
// written plainly.
static inline int densekey(const char *s)
{
	if (*s < '1' || *s > '9')
		return 0;
	int k = 0;
	for (int i = 0; i < 8; i++) {
		if (s[i] == '\0')
			return k;
		if (s[i] < '0' || s[i] > '9' || i == 7)
			return 0;
		k = k * 10 + (s[i] - '0');
	}
	return 0;
}

Symtab *makesymtab(int n)
{
	Symtab *tp = (Symtab *)calloc(1, sizeof(Symtab));
	Cell **b = (Cell **)calloc((size_t)n, sizeof(Cell *));
	if (tp == nullptr || b == nullptr)
		fatal("out of space in makesymtab");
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
			unsigned h = bucketof(hashof(c), nsz);
			c->next = nb[h];
			nb[h] = c;
		}
	}
	free(tp->buckets);
	tp->buckets = nb;
	tp->size = nsz;
	indexgrown(tp);
}

// Insert as the newest cell of its chain, growing the table first when
// the count passes twice the buckets.
static void linkcell(Symtab *tp, Cell *c, uint32_t h)
{
	if (++tp->count > 2 * tp->size)
		growtable(tp);
	unsigned b = bucketof(h, tp->size);
	c->next = tp->buckets[b];
	tp->buckets[b] = c;
	indexadd(tp, c);
}

void linkall(Symtab *tp)
{
	if (tp->linked)
		return;
	tp->linked = true;
	tp->count = 0;
	eachdense(tp, [tp](Cell *c) { linkcell(tp, c, fullhash(c->name)); });
}

// A walk that grows long makes the index, which serves from then on (the
// chain when there is no memory for it).
[[gnu::noinline]] static Cell *longwalk(Symtab *tp, const char *name, uint32_t h)
{
	indexon(tp);
	if (tp->index)
		return indexfind(tp, name, h);
	for (Cell *c = tp->buckets[bucketof(h, tp->size)]; c; c = c->next)
		if (hashof(c) == h && samename(name, c->name))
			return c;
	return nullptr;
}

static inline Cell *lookup(Symtab *tp, const char *name, uint32_t h)
{
	if (tp->index)
		return indexfind(tp, name, h);
	int n = 0;
	for (Cell *c = tp->buckets[bucketof(h, tp->size)]; c; c = c->next) {
		if (hashof(c) == h && samename(name, c->name))
			return c;
		if (++n == LONGWALK) [[unlikely]]
			return longwalk(tp, name, h);
	}
	return nullptr;
}

// Blocks with short names (most array elements) come from slabs and are
// recycled through a free list: arrays emptied and filled again on every
// record then allocate nothing. A short first value (the empty string of
// a new element) goes after the name when both fit; the cell holds it
// without owning it (F_NOFREE), as it does a constant's text. A block is
// one cache line, and a slab starts on one: a lookup that reads a cell,
// its hash and its name then waits on memory once, not twice.
constexpr size_t SHORTROOM = 16;
constexpr size_t BLOCKSIZE = sizeof(Cell) + sizeof(Tail) + SHORTROOM;
constexpr size_t LINESIZE = 64;
static_assert(BLOCKSIZE == LINESIZE);
constexpr int SLABBLOCKS = 1024;
static Cell *spareblocks;
static char **slabs;   // kept reachable
static int nslabs;

static Cell *newblock(size_t namesize)
{
	if (namesize > SHORTROOM) {
		char *b = (char *)malloc(sizeof(Cell) + sizeof(Tail) + namesize);
		if (b)   // the tail of a cell not yet made (tailof reads a cell)
			((Tail *)(b + sizeof(Cell)))->room = (uint32_t)namesize;
		return (Cell *)b;
	}
	if (spareblocks == nullptr) {
		char *slab = (char *)aligned_alloc(LINESIZE, BLOCKSIZE * SLABBLOCKS);
		char **ns = (char **)realloc(slabs, sizeof(char *) * (size_t)(nslabs + 1));
		if (slab == nullptr || ns == nullptr) {
			free(slab);
			return nullptr;
		}
		slabs = ns;
		slabs[nslabs++] = slab;
		for (int i = SLABBLOCKS - 1; i >= 0; i--) {
			Cell *c = (Cell *)(slab + BLOCKSIZE * (size_t)i);
			c->next = spareblocks;
			spareblocks = c;
		}
	}
	Cell *c = spareblocks;
	spareblocks = c->next;
	tailof(c)->room = SHORTROOM;
	return c;
}

static NameList *namelists;   // the loops in progress, innermost first

// An element's name may go: every list copies the names it still needs.
[[gnu::noinline]] static void keepnames()
{
	for (NameList *nl = namelists; nl; nl = nl->outer) {
		if (nl->copy)
			continue;
		size_t total = 1;
		for (int i = nl->at; i < nl->n; i++)
			total += strlen(nl->names[i]) + 1;
		char *p = (char *)malloc(total);
		if (p == nullptr)
			fatal("out of memory in for-in loop");
		nl->copy = p;
		for (int i = nl->at; i < nl->n; i++) {
			size_t len = strlen(nl->names[i]) + 1;
			memcpy(p, nl->names[i], len);
			nl->names[i] = p;
			p += len;
		}
	}
}

static inline void namesgo()
{
	if (namelists) [[unlikely]]
		keepnames();
}

void takenames(NameList *nl, Symtab *tp)
{
	linkall(tp);
	int cap = tp->count + 1;   // every linked cell is counted
	nl->names = (const char **)malloc(sizeof(char *) * (size_t)cap);
	// One pass: each cell of a large table is a wait on memory.
	for (int i = 0; i < tp->size && nl->names; i++)
		for (const Cell *c = tp->buckets[i]; c && nl->names; c = c->next) {
			if (nl->n == cap) {
				cap *= 2;
				nl->names = (const char **)realloc(nl->names, sizeof(char *) * (size_t)cap);
				if (nl->names == nullptr)
					break;
			}
			nl->names[nl->n++] = c->name;
		}
	if (nl->names == nullptr)
		fatal("out of memory in for-in loop");
	nl->outer = namelists;
	namelists = nl;
}

void dropnames(NameList *nl)
{
	NameList **link = &namelists;
	while (*link && *link != nl)
		link = &(*link)->outer;
	if (*link)
		*link = nl->outer;
	free(nl->names);
	free(nl->copy);
	*nl = NameList{};
}

void resetnames()
{
	namelists = nullptr;
}

static void dropblock(Cell *c)
{
	namesgo();
	if (tailof(c)->room != SHORTROOM) {
		free(c);
		return;
	}
	c->next = spareblocks;
	spareblocks = c;
}

static char emptytext[1] = "";

void addrun(Symtab *tp)
{
	DenseRun *run = (DenseRun *)malloc(sizeof(DenseRun));
	DenseRun **nr = (DenseRun **)realloc(tp->runs, sizeof(DenseRun *) * (size_t)(tp->nruns + 1));
	if (nr)
		tp->runs = nr;
	if (run == nullptr || nr == nullptr)
		fatal("out of space for symbol table at %d", tp->ndense + 1);
	tp->runs[tp->nruns++] = run;
}

// A cell of the runs keeps its name when the table is emptied: it is
// written once.
void namecell(Symtab *tp, Cell *c, int k)
{
	char *name = ((DenseCell *)c)->name;
	char *p = name + 7;
	*p = '\0';
	for (unsigned v = (unsigned)k; v; v /= 10)
		*--p = (char)('0' + v % 10);
	memmove(name, p, (size_t)(name + 8 - p));
	c->name = name;
	tp->named = k;
}

static void setvalue(Cell *c, const char *str, double num, int flags)
{
	c->num = num;
	c->flags = flags;
	// Only a plain value is held in place (a caller making an array or
	// a function frees the value); the trace shows the flags, so when
	// tracing every value is owned.
	bool plain = (flags & ~(F_NUM | F_STR)) == 0 && leanmode;
	if (plain && *str == '\0') {
		settext(c, emptytext, 0);
		c->flags |= F_NOFREE;
	} else {
		settext(c, tostring(str), strlen(str));
		if (flags & F_NOFREE)   // held, not owned: the program's to the end
			keeptext(c->str);
	}
}

static Cell *newnamed(const char *name, uint32_t h, const char *str, double num, int flags)
{
	size_t namesize = strlen(name) + 1;
	Cell *c = newblock(namesize);
	if (c == nullptr)
		fatal("out of space for symbol table at %s", name);
	tailof(c)->hash = h;
	c->name = (char *)(tailof(c) + 1);
	memcpy(c->name, name, namesize);
	size_t vsize = strlen(str) + 1;
	bool plain = (flags & ~(F_NUM | F_STR)) == 0;
	if (plain && namesize + vsize <= tailof(c)->room && leanmode) {
		c->num = num;
		settext(c, c->name + namesize, vsize - 1);
		memcpy(c->str, str, vsize);
		c->flags = flags | F_NOFREE;
	} else {
		setvalue(c, str, num, flags);
	}
	c->kind = K_CELL;
	c->subkind = S_NONE;
	return c;
}

Cell *findsym(const char *name, Symtab *tp)
{
	if (!tp->linked) {
		int k = densekey(name);
		return k && k <= tp->ndense ? densecell(tp, k) : nullptr;
	}
	return lookup(tp, name, fullhash(name));
}

static Cell *traced(const char *what, Cell *c)
{
	if (debuglevel)
		printf("setsymtab %s %p: n=%s s=\"%s\" f=%g t=%o\n", what, (void *)c, c->name,
		       tracestr(c), c->num, (unsigned)c->flags);
	return c;
}

// A new element, out of the way of the lookups that find one.
[[gnu::noinline]] static Cell *addnamed(Symtab *tp, const char *name, uint32_t h, const char *str,
					double num, int flags)
{
	Cell *c = newnamed(name, h, str, num, flags);
	linkcell(tp, c, h);
	if (debuglevel)
		printf("setsymtab set %p: n=%s s=\"%s\" f=%g t=%o\n", (void *)c, c->name,
		       c->str, c->num, (unsigned)c->flags);
	return c;
}

Cell *setsymtab(const char *name, const char *str, double num, int flags, Symtab *tp)
{
	if (str == nullptr)
		str = "";
	if (!tp->linked) {
		int k = densekey(name);
		if (k && k <= tp->ndense)
			return traced("found", densecell(tp, k));
		if (k && k == tp->ndense + 1 && leanmode) {
			Cell *c = newdense(tp);
			setvalue(c, str, num, flags);
			return c;
		}
		linkall(tp);
	}
	uint32_t h = fullhash(name);
	Cell *c = lookup(tp, name, h);
	if (c)
		return traced("found", c);
	return addnamed(tp, name, h, str, num, flags);
}

Cell *denseelem(Symtab *tp, double k, bool create)
{
	if (tp->linked || !(k >= 1 && k <= tp->ndense + 1) || k != (double)(int)k)
		return nullptr;
	int i = (int)k;
	if (i <= tp->ndense)
		return densecell(tp, i);
	if (!create || !leanmode || i > DENSEMAX)
		return nullptr;
	Cell *c = newdense(tp);
	setvalue(c, "", 0.0, F_STR | F_NUM);
	return c;
}

char *elemtext(Symtab *tp, size_t len)
{
	TextBlock *b = tp->text;
	if (b == nullptr || b->size - b->used < len + 1) {
		size_t size = b && 2 * b->size > len + 1 ? 2 * b->size : len + 1;
		if (size < 4096)
			size = 4096;
		TextBlock *nb = (TextBlock *)malloc(sizeof(TextBlock) + size);
		if (nb == nullptr)
			fatal("out of memory in split");
		nb->next = b;
		nb->size = size;
		nb->used = 0;
		tp->text = b = nb;
	}
	char *p = b->text + b->used;
	b->used += len + 1;
	return p;
}

Cell *pushnamed(Symtab *tp, char *text, bool (*isnum)(const char *, double *))
{
	double v = 0;
	bool numeric = isnum(text, &v);
	char name[16];
	snprintf(name, sizeof name, "%d", tp->count + 1);
	return setsymtab(name, text, v, numeric ? F_STR | F_NUM : F_STR, tp);
}

// A number stored over a string leaves the string owned (F_STR clear).
static inline void freetext(Cell *c)
{
	if (!(c->flags & (F_NOFREE | F_ARRAY | F_FUNC)))
		free(c->str);
}

static inline void freecell(Cell *c)
{
	freetext(c);
	if (!isdense(c))
		dropblock(c);
}

void freeelem(Cell *c)
{
	freecell(c);
}

// Every cell of a table, in table order when linked.
template <typename F> static void eachcell(Symtab *tp, F f)
{
	if (!tp->linked) {
		eachdense(tp, f);
		return;
	}
	for (int i = 0; i < tp->size; i++) {
		Cell *next;
		for (Cell *c = tp->buckets[i]; c; c = next) {
			next = c->next;
			f(c);
		}
	}
}

// The runs and texts of tables emptied while a cell of theirs was held:
// freed only by freeheld, when nothing is held any more.
struct Held {
	Held *next;
	DenseRun **runs;
	int nruns;
	TextBlock *text;
};
static Held *held;

static void freeruns(DenseRun **runs, int nruns, TextBlock *text)
{
	namesgo();
	for (int i = 0; i < nruns; i++)
		free(runs[i]);
	free(runs);
	for (TextBlock *b = text, *next; b; b = next) {
		next = b->next;
		free(b);
	}
}

static void droprunsandtext(Symtab *tp)
{
	Held *h = tp->kept ? (Held *)malloc(sizeof(Held)) : nullptr;
	if (h) {
		*h = Held{held, tp->runs, tp->nruns, tp->text};
		held = h;
	} else if (!tp->kept) {
		freeruns(tp->runs, tp->nruns, tp->text);
	}
	tp->runs = nullptr;
	tp->nruns = 0;
	tp->named = 0;
	tp->text = nullptr;
	tp->kept = false;
}

void freeheld()
{
	while (held) {
		Held *h = held;
		held = h->next;
		freeruns(h->runs, h->nruns, h->text);
		free(h);
	}
}

static void freewhole(Symtab *tp)
{
	droprunsandtext(tp);
	free(tp->index);
	free(tp->buckets);
	free(tp);
}

void freetable(Cell *ap)
{
	if (!(ap->flags & F_ARRAY) || ap->tab == nullptr)
		return;
	eachcell(ap->tab, [](Cell *c) { freecell(c); });
	freewhole(ap->tab);
}

void emptytable(Symtab *tp)
{
	if (tp->linked)
		eachcell(tp, [](Cell *c) { freecell(c); });
	else
		eachdense(tp, [](Cell *c) { freetext(c); });   // the runs alone
	if (tp->kept) {
		droprunsandtext(tp);
	} else if (tp->text) {
		// Keep the largest (newest) block for the next fill.
		TextBlock *b = tp->text;
		for (TextBlock *o = b->next, *next; o; o = next) {
			next = o->next;
			free(o);
		}
		b->next = nullptr;
		b->used = 0;
	}
	// A table never linked has every bucket empty already.
	if (tp->size != NSYMTAB) {
		Cell **b = (Cell **)realloc(tp->buckets, NSYMTAB * sizeof(Cell *));
		if (b == nullptr)
			fatal("out of space in makesymtab");
		tp->buckets = b;
		tp->size = NSYMTAB;
		tp->linked = true;
	}
	if (tp->linked)
		memset(tp->buckets, 0, NSYMTAB * sizeof(Cell *));
	if (tp->index) {
		free(tp->index);
		tp->index = nullptr;
		tp->icap = 0;
	}
	tp->count = 0;
	tp->ndense = 0;
	tp->linked = false;
}

// Take c out of its chain (and the index); false when it is not there.
static bool unchain(Symtab *tp, Cell *c)
{
	linkall(tp);
	int n = 0;
	for (Cell **link = &tp->buckets[bucketof(hashof(c), tp->size)]; *link && !tp->index;
	     link = &(*link)->next) {
		if (*link == c) {
			*link = c->next;
			tp->count--;
			return true;
		}
		if (++n == LONGWALK) [[unlikely]]
			indexon(tp);
	}
	if (tp->index && indexunchain(tp, c)) {
		tp->count--;
		return true;
	}
	return false;
}

void unlinksym(Symtab *tp, Cell *c)
{
	if (unchain(tp, c) && isdense(c))
		tp->kept = true;
}

void freeentry(Cell *ap, const char *s)
{
	Symtab *tp = ap->tab;
	Cell *c = findsym(s, tp);
	if (c && unchain(tp, c))
		freecell(c);
}

// Free a whole table with every cell in it and the arrays they hold. The
// table of SYMTAB is the table itself, and is not freed twice.
void freesymtab(Symtab *tp)
{
	eachcell(tp, [tp](Cell *c) {
		if ((c->flags & F_ARRAY) && c->tab != tp)
			freetable(c);
		freecell(c);
	});
	freewhole(tp);
}
