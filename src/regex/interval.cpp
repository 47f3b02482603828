// Interval expressions: r{n}, r{n,} and r{n,m}, written out in the tree as
// copies of r, so the automaton's construction never sees them:
//   r{2,4} = r r (r (r)?)?     r{2,} = r r r*     r{0} = ()
// The optional copies nest, so that a state holds one of them, not all.
// Every copy is made by the parser's budgeted node makers: an interval too
// large for an automaton stops as "regular expression too big" when the
// budget runs out, after a bounded amount of work.
#include <cstdlib>
#include <cstring>
#include "front/node.h"
#include "regex/fa.h"
#include "values/cell.h"

int intervalat(const char *p, int *lo, int *hi)
{
	auto count = [&](int *v) {
		const char *s = p;
		long n = 0;
		while (*p >= '0' && *p <= '9') {
			n = 10 * n + (*p++ - '0');
			if (n > MAXREPEAT)
				n = MAXREPEAT + 1;   // too big, however many digits follow
		}
		*v = (int)n;
		return p > s;
	};
	const char *start = p;
	if (!count(lo))
		return 0;
	*hi = *lo;
	if (*p == ',') {
		p++;
		if (!count(hi))
			*hi = -1;
	}
	if (*p != '}')
		return 0;
	return (int)(p + 1 - start);
}

namespace {

// A node of the tree being copied, with where its copies' children are.
struct item {
	Node *src;
	int kid[2];
};

item *items;
int itemcap;

bool isleafkind(int k)
{
	return k >= FINAL && k <= CHAR;
}

void additem(int *n, Node *src)
{
	if (*n == itemcap) {
		int ncap = itemcap ? 2 * itemcap : 64;
		item *p = (item *)realloc(items, (size_t)ncap * sizeof(item));
		if (p == nullptr)
			retoobig("out of space for interval");
		items = p;
		itemcap = ncap;
	}
	items[(*n)++] = {src, {-1, -1}};
}

// A copy of the tree x, made without recursion: the nodes are listed
// parents before children, then copied children first.
Node *recopy(Node *x)
{
	int n = 0;
	additem(&n, x);
	for (int i = 0; i < n; i++) {
		Node *s = items[i].src;
		if (isleafkind(s->kind))
			continue;
		int arity = s->kind == CAT || s->kind == OR ? 2 : 1;
		for (int j = 0; j < arity; j++) {
			items[i].kid[j] = n;
			additem(&n, s->opnd[j]);
		}
	}
	for (int i = n - 1; i >= 0; i--) {
		Node *s = items[i].src;
		Node *c;
		if (s->kind == CCL || s->kind == NCCL)
			c = releaf(s->kind, reinterpret_cast<Node *>(tostring(reinterpret_cast<char *>(s->opnd[1]))));
		else if (isleafkind(s->kind))
			c = releaf(s->kind, s->opnd[1]);
		else {
			Node *l = items[items[i].kid[0]].src;
			Node *r = items[i].kid[1] >= 0 ? items[items[i].kid[1]].src : nullptr;
			c = renode(s->kind, l, r);
		}
		items[i].src = c;   // the parent, copied later, takes it from here
	}
	return items[0].src;
}

} // namespace

Node *repeatnode(Node *x, int lo, int hi)
{
	if (hi == 0)
		return releaf(CCL, reinterpret_cast<Node *>(tostring("")));
	// x itself serves as the first copy.
	bool used = false;
	auto copy = [&]() {
		if (used)
			return recopy(x);
		used = true;
		return x;
	};
	Node *r = nullptr;
	for (int i = 0; i < lo; i++)
		r = r ? renode(CAT, r, copy()) : copy();
	Node *rest = nullptr;
	if (hi < 0) {
		rest = renode(STAR, copy(), nullptr);
	} else {
		// The innermost optional copy first: (x (x (x)?)?)?.
		for (int i = lo; i < hi; i++) {
			Node *c = copy();
			rest = renode(QUEST, rest ? renode(CAT, c, rest) : c, nullptr);
		}
	}
	if (rest == nullptr)
		return r;
	return r ? renode(CAT, r, rest) : rest;
}
