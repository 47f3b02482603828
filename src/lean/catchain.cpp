// Concatenation: the handler (joinstr) and the chains of the lean forms
// (a b c d, left to right) joined in one buffer: each operand's text is
// copied once, and the result is allocated once, or not at all when it
// replaces the string of the variable it is assigned to. Both evaluate
// and read the operands by one rule (joinpair).
#include <cstdlib>
#include <cstring>
#include "base/diag.h"
#include "base/platform.h"
#include "front/node.h"
#include "lean/lean.h"
#include "run/core.h"
#include "run/handlers.h"
#include "run/hold.h"
#include "run/run.h"
#include "values/cell.h"

namespace {

// The text joined so far: on the stack while short (chains nest through
// function calls, so no buffer is shared), always NUL-terminated.
struct Joined {
	char local[256];
	char *buf = local;
	size_t len = 0, cap = sizeof local;

	Joined() { local[0] = '\0'; }
	~Joined()
	{
		if (buf != local)
			free(buf);
	}
	Joined(const Joined &) = delete;
	Joined &operator=(const Joined &) = delete;

	const char *pre = nullptr;   // text the joined text will follow (appendcat)
	size_t prelen = 0;

	void append(const char *s, size_t n)
	{
		if (!plat::textfits(prelen + len + n))
			nospace(s);
		if (len + n + 1 > cap)
			grow(len + n + 1, s);
		memcpy(buf + len, s, n + 1);
		len += n;
	}

	// The text joined so far, with what it follows, does not fit.
	[[noreturn, gnu::noinline]] void nospace(const char *s)
	{
		if (pre == nullptr)
			catspace(buf, s);
		char head[16];   // the message shows 15 bytes of the left side
		size_t k = prelen < 15 ? prelen : 15;
		memcpy(head, pre, k);
		size_t m = 15 - k < len ? 15 - k : len;
		memcpy(head + k, buf, m);
		head[k + m] = '\0';
		catspace(head, s);
	}

	void grow(size_t need, const char *s)
	{
		size_t ncap = cap * 2 > need ? cap * 2 : need;
		char *p = static_cast<char *>(buf == local ? malloc(ncap) : realloc(buf, ncap));
		if (p == nullptr)
			catspace(buf, s);
		if (buf == local)
			memcpy(p, local, len + 1);
		buf = p;
		cap = ncap;
	}

	// The text as a string of its own, in place of old (owned, or none).
	// old keeps the text when it has the room and not much more, as an
	// assigned string does; a string that grows by concatenation (s = s x)
	// is given room to grow again.
	char *take(char *old)
	{
		size_t room = textroom(old);
		if (old != nullptr && roomfor(room, len + 1)) {
			memcpy(old, buf, len + 1);
			return old;
		}
		size_t want = old && room < len + 1 && plat::textfits(len + len / 2) ? len + 1 + len / 2 : len + 1;
		char *p = static_cast<char *>(realloc(old, want));
		if (p == nullptr)
			catspace(buf, "");
		memcpy(p, buf, len + 1);
		return p;
	}
};

// A read operand's text appended, then the operand released.
void appendcell(Joined &j, Cell *x)
{
	const char *s = strval(x);
	j.append(s, textlen(x));
	tempfree(x);
}

// One concatenation l r appended to j: both operands are evaluated before
// either is read (r may change what l holds).
void joinpair(Node *l, Node *r, Joined &j)
{
	Cell *x = evalnode(l);
	HeldCell h(l, x);
	Cell *y = evalnode(r);
	lazyrecord(x);
	lazyrecord(y);
	const char *s = strval(x);
	j.append(s, textlen(x));
	appendcell(j, y);
	tempfree(x);
}

// The chain ending at node n appended to j: its first concatenation as
// joinpair does it, and every later operand read at once.
void joininto(Node *n, Joined &j)
{
	checkstack();
	activenode = n;
	Node *l = n->opnd[0], *r = n->opnd[1];
	if (!iscat(l)) {
		joinpair(l, r, j);
		return;
	}
	joininto(l, j);
	Cell *y = evalnode(r);
	lazyrecord(y);
	appendcell(j, y);
}

// The operands of the chain ending at n that follow its first pair p,
// each evaluated and read in turn.
void jointail(Node *n, const Node *p, Joined &j)
{
	if (n == p)
		return;
	checkstack();
	jointail(n->opnd[0], p, j);
	activenode = n;
	Cell *y = evalnode(n->opnd[1]);
	lazyrecord(y);
	appendcell(j, y);
}

// The first concatenation of the chain ending at n.
Node *firstpair(Node *n)
{
	while (iscat(n->opnd[0]))
		n = n->opnd[0];
	return n;
}

Cell *jointemp(Joined &j)
{
	Cell *z = newtemp();
	settext(z, j.take(nullptr), j.len);
	z->num = 0;
	z->flags = F_STR;
	return z;
}

} // namespace

// A plain variable's own string, or none: the string appendcat may grow.
static char *ownstring(Cell *x)
{
	return (x->flags & F_NOFREE) ? nullptr : x->str;
}

// x takes the text j follows (x's own, of xl bytes) with j's appended: in
// place when its string has the room, else in a string with half as much
// again to grow into.
static void appendto(Cell *x, size_t xl, Joined &j)
{
	size_t n = xl + j.len;
	char *old = ownstring(x);
	char *p = old;
	if (n + 1 > textroom(old)) {
		size_t want = plat::textfits(n + n / 2) ? n + 1 + n / 2 : n + 1;
		p = static_cast<char *>(old ? realloc(old, want) : malloc(want));
		if (p == nullptr)
			catspace(j.pre, j.buf);
		if (old == nullptr)
			memcpy(p, j.pre, xl);
	}
	memcpy(p + xl, j.buf, j.len + 1);
	x->flags |= F_NOFREE;   // the old string is p or was moved by realloc
	takestring(x, p, n);
}

bool iscat(const Node *n)
{
	return n->ncls == N_EXPR && n->kind == CAT;
}

// The handler of a concatenation: the general form of the chain's rule.
Cell *joinstr(Node **a, int)
{
	Joined j;
	joinpair(a[0], a[1], j);
	return jointemp(j);
}

Cell *catlean(Node *n)
{
	Joined j;
	joininto(n, j);
	return jointemp(j);
}

// Does x = chain append to x: is chain's first operand the variable x
// (a global or a parameter), and can no operand after the second change
// what x holds? Then x's text is the same read before them or after.
bool appendsto(const Node *x, Node *chain)
{
	Node *p = firstpair(chain);
	const Node *l = p->opnd[0];
	bool same = isvalue(x) ? isvalue(l) && leafcell(x) == leafcell(l)
			       : x->kind == ARG && !isvalue(l) && l->kind == ARG && l->opnd[0] == x->opnd[0];
	if (!same)
		return false;
	for (Node *n = chain; n != p; n = n->opnd[0])
		if (mayinterfere(n->opnd[1]))
			return false;
	return true;
}

// x = x a b ... (appendsto): x is read after a is evaluated, as the chain
// would read it, and a b ... are joined on their own and appended to x's
// string, which grows by half again when it must, so that a loop that
// appends to a string costs what it appends.
Cell *appendcat(Node *n)
{
	checkstack();
	Node *p = firstpair(n->opnd[1]);
	activenode = p;
	Cell *x = evalnode(p->opnd[0]);
	Cell *y = evalnode(p->opnd[1]);
	lazyrecord(y);
	Joined j;
	constexpr int special = F_FIELD | F_RECORD | F_ARRAY | F_FUNC;
	bool plain = !(x->flags & special) && (x->flags & (F_NUM | F_STR));
	if (plain) {
		j.pre = strval(x);
		j.prelen = textlen(x);
	} else {
		const char *s = strval(x);   // an array here is an error
		j.append(s, textlen(x));
	}
	appendcell(j, y);
	jointail(n->opnd[1], p, j);
	activenode = n;
	x = evalnode(n->opnd[0]);
	if (!plain)
		return assigncell(x, jointemp(j));
	appendto(x, j.prelen, j);
	return x;
}

// x = a b ...: a plain variable takes the text into its own string, as if
// the joined temporary's string had moved to it (assigncell).
Cell *assigncat(Node *n)
{
	checkstack();
	activenode = n;
	Joined j;
	joininto(n->opnd[1], j);
	Cell *x = evalnode(n->opnd[0]);
	constexpr int special = F_FIELD | F_RECORD | F_ARRAY | F_FUNC;
	if ((x->flags & special) || !(x->flags & (F_NUM | F_STR)))
		return assigncell(x, jointemp(j));
	char *old = (x->flags & F_NOFREE) ? nullptr : x->str;
	x->flags |= F_NOFREE;   // take reuses or frees it
	takestring(x, j.take(old), j.len);
	return x;
}
