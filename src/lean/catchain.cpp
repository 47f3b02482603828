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

	void append(const char *s)
	{
		size_t n = strlen(s);
		if (!plat::textfits(len + n))
			catspace(buf, s);
		if (len + n + 1 > cap)
			grow(len + n + 1, s);
		memcpy(buf + len, s, n + 1);
		len += n;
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
	j.append(strval(x));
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
	j.append(strval(x));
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

Cell *jointemp(Joined &j)
{
	Cell *z = newtemp();
	z->str = j.take(nullptr);
	z->num = 0;
	z->flags = F_STR;
	return z;
}

} // namespace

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
	takestring(x, j.take(old));
	return x;
}
