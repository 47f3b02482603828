// Arrays: element access (array), deletion (adelete), membership (intest)
// and the subscript loop (forin). An array is a cell with F_ARRAY whose
// table holds the elements, each named by its subscript. A subscript of one
// expression is that expression's string, used in place; several are
// joined with SUBSEP in a buffer that starts on the machine stack.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "base/diag.h"
#include "base/growbuf.h"
#include "base/options.h"
#include "front/node.h"
#include "records/records.h"
#include "run/arrays.h"
#include "run/frames.h"
#include "run/handlers.h"
#include "run/run.h"
#include "values/cell.h"

namespace {

// A subscript being built. text is the finished subscript: either the
// string of the single part's cell (held, released by done) or buf.
struct Subscript {
	char local[96];
	char *buf = local;
	int size = sizeof local;
	int len = 0;
	const char *text = "";
	Cell *held = nullptr;
	const Cell *ap;        // the array, for the messages
	const char *bigfmt;    // "out of memory for %s[%s...]" or the delete form
	const char *what;      // the operation, for a failed first allocation

	Subscript(const Cell *a, const char *fmt, const char *op) : ap(a), bigfmt(fmt), what(op) {}
	~Subscript() { if (buf != local) free(buf); }
	Subscript(const Subscript &) = delete;
	Subscript &operator=(const Subscript &) = delete;
};

// Room for need bytes in the buffer. Past the local space the buffer moves
// to the heap and grows in steps of the record size.
void subroom(Subscript &s, long need)
{
	if (need <= s.size)
		return;
	if (s.buf == s.local) {
		char *p = nullptr;
		int size = 0;
		if (!growbuf(&p, &size, need + 1, recordsize, nullptr, nullptr))
			fatal("out of memory in %s", s.what);
		memcpy(p, s.local, (size_t)s.len + 1);
		s.buf = p;
		s.size = size;
		return;
	}
	if (!growbuf(&s.buf, &s.size, need, recordsize, nullptr, nullptr))
		fatal(s.bigfmt, s.ap->name, s.buf);
}

void subappend(Subscript &s, const char *t)
{
	size_t n = strlen(t);
	subroom(s, s.len + (long)n + 1);
	memcpy(s.buf + s.len, t, n + 1);
	s.len += (int)n;
}

// Build the subscript of a list of expressions. With inplace, a single
// expression's own string is the subscript (no copy): the caller must not
// free that cell's string before done().
void buildsub(Subscript &s, Node *list, bool inplace)
{
	s.buf[0] = '\0';
	if (inplace && list->next == nullptr) {
		Cell *x = evalnode(list);
		s.text = strval(x);
		s.held = x;
		return;
	}
	for (Node *p = list; p; p = p->next) {
		Cell *x = evalnode(p);
		subappend(s, strval(x));
		tempfree(x);
		if (p->next)
			subappend(s, getSUBSEP());
	}
	s.text = s.buf;
}

// Copy an in-place subscript into the buffer, letting go of its cell.
void ownsub(Subscript &s)
{
	if (s.held == nullptr)
		return;
	s.len = 0;
	s.buf[0] = '\0';
	subappend(s, s.text);
	s.text = s.buf;
	tempfree(s.held);
	s.held = nullptr;
}

void done(Subscript &s)
{
	if (s.held)
		tempfree(s.held);
	s.held = nullptr;
}

} // namespace

void makearray(Cell *cp)
{
	if (debuglevel)
		printf("making %s into an array\n", cp->name ? cp->name : "(null)");
	Symtab *tab = makesymtab(NSYMTAB);   // first: a failure leaves cp whole
	// A number stored over a string leaves it owned: F_NOFREE decides.
	if (!(cp->flags & (F_NOFREE | F_ARRAY | F_FUNC)))
		free(cp->str);
	cp->flags = (cp->flags & ~(F_STR | F_NUM | F_NOFREE | F_NUMQ)) | F_ARRAY;
	cp->tab = tab;
}

void guardsymtab(Cell *ap, const char *what)
{
	if ((ap->flags & F_ARRAY) && ap->tab == globaltab)
		fatal("can't %s SYMTAB; it holds the global variables.", what);
}

// SYMTAB's elements are the globals themselves. A constant comes back as
// a temporary copy, so that assigning through SYMTAB cannot change what a
// constant of the program text means; the rest are handed back as found.
static Cell *globalelem(Cell *e)
{
	if (e->subkind == S_NONE) {
		e->kind = K_CELL;
		e->subkind = S_VAR;
	}
	if (!(e->flags & F_CONST))
		return e;
	Cell *c = copyarg(e);
	c->subkind = S_TEMP;
	return c;
}

// A subscript that is a number alone, integral, names an element of the
// runs directly (a[NR], a[i]): its text would be its digits.
static Cell *numbered(Cell *ap, Cell *x)
{
	if (!(ap->flags & F_ARRAY) || !leanmode
	    || (x->flags & (F_NUM | F_STR | F_FIELD | F_RECORD)) != F_NUM)
		return nullptr;
	return denseelem(ap->tab, x->num, true);
}

// The element e of the array ap, as a[...] yields it.
static Cell *yieldelem(Cell *ap, Cell *e)
{
	if (ap->tab == globaltab) {
		e = globalelem(e);
	} else {
		e->kind = K_CELL;
		e->subkind = S_VAR;
	}
	tempfree(ap);
	return e;
}

// The element named by the subscript's text, made when missing.
static Cell *namedelem(Cell *ap, Subscript &s)
{
	if (!(ap->flags & F_ARRAY)) {
		if (s.held == ap)   // p[p]: its string goes with its value
			ownsub(s);
		makearray(ap);
	}
	Cell *e = setsymtab(s.text, "", 0.0, F_STR | F_NUM, ap->tab);
	done(s);
	return yieldelem(ap, e);
}

Cell *array(Node **a, int)
{
	Cell *ap = evalnode(a[0]);
	if (a[1]->next == nullptr) {
		Cell *x = evalnode(a[1]);
		if (Cell *e = numbered(ap, x)) {
			tempfree(x);
			return yieldelem(ap, e);
		}
		if (leanmode && (ap->flags & F_ARRAY)) {   // a[x]: x's text names it in place
			Cell *e = setsymtab(strval(x), "", 0.0, F_STR | F_NUM, ap->tab);
			tempfree(x);
			return yieldelem(ap, e);
		}
		Subscript s(ap, "out of memory for %s[%s...]", "array");
		s.text = strval(x);
		s.held = x;
		return namedelem(ap, s);
	}
	Subscript s(ap, "out of memory for %s[%s...]", "array");
	buildsub(s, a[1], true);
	return namedelem(ap, s);
}

Cell *intest(Node **a, int)
{
	Cell *ap = evalnode(a[1]);
	if (!(ap->flags & F_ARRAY))
		makearray(ap);
	Subscript s(ap, "out of memory for %s[%s...]", "intest");
	buildsub(s, a[0], true);
	bool found = findsym(s.text, ap->tab) != nullptr;
	done(s);
	tempfree(ap);
	return found ? truecell : falsecell;
}

// Elements in use. A handler that holds an element while another operand
// runs pins it (HeldCell in hold.h); deleting a pinned element meanwhile only
// unlinks it from its table, and its last unpin frees it. No pins, the
// common case, costs one test per deletion.
static Cell **pins;
static int npins, pincap;
static Cell **dead;
static int ndead, deadcap;

static void push(Cell ***v, int *n, int *cap, Cell *c)
{
	if (*n == *cap) {
		int ncap = *cap ? 2 * *cap : 16;
		Cell **nv = (Cell **)realloc(*v, sizeof(Cell *) * (size_t)ncap);
		if (nv == nullptr)
			fatal("out of memory pinning cells");
		*v = nv;
		*cap = ncap;
	}
	(*v)[(*n)++] = c;
}

static bool ispinned(const Cell *c)
{
	for (int i = npins - 1; i >= 0; i--)
		if (pins[i] == c)
			return true;
	return false;
}

void pincell(Cell *c)
{
	push(&pins, &npins, &pincap, c);
}

void unpincell(Cell *c)
{
	int i = npins - 1;
	while (i >= 0 && pins[i] != c)
		i--;
	if (i < 0)
		return;
	memmove(&pins[i], &pins[i + 1], sizeof(Cell *) * (size_t)(npins - i - 1));
	npins--;
	if (ndead == 0 || ispinned(c))
		return;
	for (int j = 0; j < ndead; j++)
		if (dead[j] == c) {
			dead[j] = dead[--ndead];
			freeelem(c);
			if (ndead == 0)
				freeheld();
			return;
		}
}

// Take a pinned element out of its table, to be freed at its last unpin.
static void park(Symtab *tp, Cell *e)
{
	unlinksym(tp, e);
	push(&dead, &ndead, &deadcap, e);
}

static void dropelem(Cell *ap, const char *sub)
{
	if (npins) {
		Cell *e = findsym(sub, ap->tab);
		if (e && ispinned(e)) {
			park(ap->tab, e);
			return;
		}
	}
	freeentry(ap, sub);
}

void cleararray(Cell *ap)
{
	for (int i = 0; i < npins; i++) {
		Cell *p = pins[i];
		if (p->name && findsym(p->name, ap->tab) == p)
			park(ap->tab, p);
	}
	if (ap->tab)
		emptytable(ap->tab);
	else
		ap->tab = makesymtab(NSYMTAB);
	ap->flags = (ap->flags & ~(F_STR | F_NUM | F_NOFREE | F_NUMQ)) | F_ARRAY;
}

Cell *adelete(Node **a, int)
{
	Cell *ap = evalnode(a[0]);
	if (!(ap->flags & F_ARRAY)) {
		tempfree(ap);
		return truecell;
	}
	if (a[1] == nullptr) {
		guardsymtab(ap, "delete");
		cleararray(ap);
	} else {
		guardsymtab(ap, "delete from");
		// Built in the buffer: the element deleted may hold the subscript.
		Subscript s(ap, "out of memory deleting %s[%s...]", "adelete");
		buildsub(s, a[1], false);
		dropelem(ap, s.text);
	}
	tempfree(ap);
	return truecell;
}

// The loop runs over the subscripts present when it starts; one that the
// body has deleted meanwhile is skipped. So the body may delete any
// element, empty the array or add to it (regrowing the table) safely, and
// an unchanged array is visited in exactly its table order.
Cell *forin(Node **a, int)
{
	Cell *vp = evalnode(a[0]);
	Cell *ap = evalnode(a[1]);
	if (!(ap->flags & F_ARRAY)) {
		tempfree(ap);
		tempfree(vp);
		return truecell;
	}
	struct Names : NameList {
		~Names() { dropnames(this); }
	} sn;
	takenames(&sn, ap->tab);
	Cell *result = truecell;
	for (int i = 0; i < sn.n; i++) {
		sn.at = i;
		const char *name = sn.names[i];
		// The table is read anew: the body may have replaced it.
		if (!(ap->flags & F_ARRAY) || findsym(name, ap->tab) == nullptr)
			continue;
		setsval(vp, name);
		Cell *r = evalnode(a[2]);
		if (isjump(r)) {
			if (r->subkind == S_BREAK)
				break;
			if (r->subkind == S_CONT)
				continue;
			result = r;
			break;
		}
		tempfree(r);
	}
	tempfree(ap);
	tempfree(vp);
	return result;
}

void resetpins()
{
	npins = 0;
	for (int i = 0; i < ndead; i++)
		freeelem(dead[i]);
	ndead = 0;
	freeheld();
}
