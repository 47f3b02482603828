// The field table: fldtab[0] is the record $0, fldtab[1..nfieldcells] the
// fields. Cells are made in blocks and never released; the table only grows
// (doubling), up to maxfields, beyond which a field number is out of space.
#include <cstdlib>
#include <cstring>
#include "base/diag.h"
#include "base/platform.h"
#include "records/records.h"
#include "values/cell.h"

Cell **fldtab;
int nfieldcells = 200;
int lastfield;
char inputFS[100];
bool fieldsvalid;
bool recordvalid;
bool recordnonl;
int prefixdone;
Cell *firstfields;
int firstcount;   // the cells of the first block
char *fieldbuf;
int fieldbufsize;
int fieldhigh;

// Every field beyond the last split holds this; never released.
static char emptystr[] = "";

// Fields handed out above lastfield (or before the record was split), which
// the program may give a text. The first few are kept by number, so a
// program reading $1000000 on every record clears one cell per record, not
// a million; past that the split clears the whole range up to fieldhigh.
static constexpr int maxtouched = 16;
static int touched[maxtouched];
static int ntouched;   // maxtouched + 1: too many to keep

static void notefield(int n)
{
	if (n > fieldhigh)
		fieldhigh = n;
	if (ntouched > maxtouched || (ntouched > 0 && touched[ntouched - 1] == n))
		return;
	if (ntouched < maxtouched)
		touched[ntouched] = n;
	ntouched++;
}

void clearstale(int nf)
{
	int kept = 0, high = nf;
	if (ntouched > maxtouched) {
		clearfields(nf + 1, lastfield > fieldhigh ? lastfield : fieldhigh);
	} else {
		clearfields(nf + 1, lastfield);
		// A cell handed out before this split may be assigned after it
		// ($5 = (NF = 9)): it stays noted until a split reaches it.
		for (int k = 0; k < ntouched; k++) {
			int n = touched[k];
			if (n <= nf)
				continue;
			clearfields(n, n);
			touched[kept++] = n;
			if (n > high)
				high = n;
		}
	}
	lastfield = nf;
	fieldhigh = high;
	ntouched = kept;
}

static constexpr long maxfields = plat::maxfields;

static void setempty(Cell *c)
{
	if (c->str == emptystr && c->flags == (F_FIELD | F_STR | F_NOFREE))
		return;
	if (!(c->flags & F_NOFREE))
		free(c->str);
	settext(c, emptystr, 0);
	c->flags = F_FIELD | F_STR | F_NOFREE;
}

// The blocks makefields allocated, for resetfields: the table at most
// doubles each time up to maxfields, so there are few.
struct Fieldblock {
	Cell *cells;
	char *names;
};
static Fieldblock fieldblocks[40];
static int nfieldblocks;

void makefields(int first, int last)
{
	if (last < first)
		return;
	size_t n = (size_t)(last - first) + 1;
	constexpr size_t namesize = 12;   // "-2147483648" and its NUL
	Cell *cells = (Cell *)calloc(n, sizeof(Cell));
	char *names = (char *)malloc(n * namesize);
	if (cells == nullptr || names == nullptr || nfieldblocks == 40)
		fatal("out of space in makefields %d", first);
	fieldblocks[nfieldblocks++] = {cells, names};
	if (nfieldblocks == 1) {
		firstfields = cells;
		firstcount = (int)n;
	}
	for (size_t k = 0; k < n; k++) {
		Cell *c = &cells[k];
		int i = first + (int)k;
		c->kind = K_CELL;
		c->subkind = S_FIELD;
		c->name = names + k * namesize;
		snprintf(c->name, namesize, "%d", i);
		settext(c, emptystr, 0);
		c->flags = F_FIELD | F_STR | F_NOFREE;
		fldtab[i] = c;
	}
}

void setuprecord(int size)
{
	recordbuf = (char *)malloc((size_t)size);
	fieldbuf = (char *)malloc((size_t)size);
	fldtab = (Cell **)calloc((size_t)nfieldcells + 1, sizeof(Cell *));
	if (recordbuf == nullptr || fieldbuf == nullptr || fldtab == nullptr)
		fatal("out of space for $0 and fields");
	recordsize = size;
	fieldbufsize = size;
	recordbuf[0] = '\0';
	fieldbuf[0] = '\0';
	Cell *r = (Cell *)calloc(1, sizeof(Cell));
	char *name = (char *)malloc(2);
	if (r == nullptr || name == nullptr)
		fatal("out of space for $0 and fields");
	strcpy(name, "0");
	r->kind = K_CELL;
	r->subkind = S_FIELD;
	r->name = name;
	settext(r, recordbuf, 0);
	r->flags = F_RECORD | F_STR | F_NOFREE;
	fldtab[0] = r;
	makefields(1, nfieldcells);
	lastfield = fieldhigh = ntouched = prefixdone = 0;
	inputFS[0] = '\0';
	fieldsvalid = recordvalid = recordnonl = false;
}

void growfields(int n)
{
	long count = 2L * nfieldcells;
	if (count > maxfields)
		count = maxfields;
	if (n > count)
		count = n;
	Cell **t = count <= maxfields
		? (Cell **)realloc(fldtab, (size_t)(count + 1) * sizeof(Cell *)) : nullptr;
	if (t == nullptr)
		fatal("out of space creating %ld fields", count);
	fldtab = t;
	makefields(nfieldcells + 1, (int)count);
	nfieldcells = (int)count;
}

Cell *fieldcell(int n)
{
	if (n < 0)
		fatal("trying to access field %d", n);
	if (n > nfieldcells)
		growfields(n);
	// $0 is never cleared by a split: no need to note it.
	if (n > 0 && (n > lastfield || !fieldsvalid))
		notefield(n);
	return fldtab[n];
}

void clearfields(int first, int last)
{
	if (last > nfieldcells)
		last = nfieldcells;
	for (int i = first < 1 ? 1 : first; i <= last; i++)
		setempty(fldtab[i]);
}

// Fields up to NF are the record's already: NF may have been raised, and
// some of them assigned since. Only those above both NF and the fields
// filled are cleared.
void extendfields(int n)
{
	if (n > nfieldcells)
		growfields(n);
	// NF read without a trace line of its own (the caller's shows).
	double nf = (nfcell->flags & F_NUM) ? nfcell->num : numprefix(nfcell->str, nullptr);
	int kept = nf > lastfield && nf < n ? (int)nf : lastfield;
	clearfields(kept + 1, n);
	// A lowered NF leaves texts above n; they stay below lastfield so that
	// the next split clears them.
	if (n > lastfield)
		lastfield = n;
	if (n > fieldhigh)
		fieldhigh = n;
	setfval(nfcell, n);
}

void resetfields()
{
	// A set-up cut short by a failed allocation leaves some slots empty.
	if (fldtab) {
		for (int i = 1; i <= nfieldcells; i++)
			if (fldtab[i] && !(fldtab[i]->flags & F_NOFREE))
				free(fldtab[i]->str);
	}
	if (fldtab && fldtab[0]) {
		if (!(fldtab[0]->flags & F_NOFREE) && fldtab[0]->str != recordbuf)
			free(fldtab[0]->str);
		free(fldtab[0]->name);
		free(fldtab[0]);
	}
	for (int i = 0; i < nfieldblocks; i++) {
		free(fieldblocks[i].cells);
		free(fieldblocks[i].names);
	}
	nfieldblocks = 0;
	free(fldtab);
	fldtab = nullptr;
	nfieldcells = 200;
	free(fieldbuf);
	fieldbuf = nullptr;
	fieldbufsize = 0;
	lastfield = fieldhigh = ntouched = prefixdone = 0;
	firstfields = nullptr;
	firstcount = 0;
	inputFS[0] = '\0';
	fieldsvalid = recordvalid = recordnonl = false;
}
