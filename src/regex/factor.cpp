// Literal factors of an expression, read off its parse tree before the
// automaton is built: a text every match contains (must) and one every match
// begins with (pre). The matchers search for them with the C library, which
// passes many bytes per step, and run the automaton only where a match can
// be. Each text is kept to FACTORCAP bytes: a shortened factor is still
// contained in every match, and any one is only an aid to the search.
#include <cstdlib>
#include <cstring>
#include "front/node.h"
#include "regex/fa.h"
#include "regex/regex.h"

namespace {

constexpr int FACTORCAP = 32;
constexpr long UNBOUNDED = -1;
constexpr long LENCAP = 1L << 24;   // longer counts as unbounded

struct lit {
	int n;
	char s[FACTORCAP];
};

// What a subtree tells: exact when it matches one text only (then pre, suf
// and must all hold it); otherwise a text every match begins with, one it
// ends with, and one it contains, each possibly empty. maxlen bounds the
// length of a match, mustat the offset in it where must begins.
struct factors {
	bool exact;
	long maxlen;
	lit pre, suf, must;
	long mustat;
};

long plus(long a, long b)
{
	return a == UNBOUNDED || b == UNBOUNDED || a + b > LENCAP ? UNBOUNDED : a + b;
}

lit join(const lit &a, const lit &b, bool keepend)
{
	lit r;
	int n = a.n + b.n;
	char t[2 * FACTORCAP];
	memcpy(t, a.s, a.n);
	memcpy(t + a.n, b.s, b.n);
	int from = keepend && n > FACTORCAP ? n - FACTORCAP : 0;
	r.n = n - from > FACTORCAP ? FACTORCAP : n - from;
	memcpy(r.s, t + from, r.n);
	return r;
}

// Make m (found at offset at) the node's must if it is longer, or as long
// and found nearer the start.
void offer(factors *f, const lit &m, long at)
{
	bool nearer = at != UNBOUNDED && (f->mustat == UNBOUNDED || at < f->mustat);
	if (m.n > f->must.n || (m.n == f->must.n && nearer)) {
		f->must = m;
		f->mustat = at;
	}
}

// The offset of a node's suffix in its longest match.
long sufat(const factors &f)
{
	return f.maxlen == UNBOUNDED ? UNBOUNDED : f.maxlen - f.suf.n;
}

factors none(long maxlen)
{
	factors f{};
	f.maxlen = maxlen;
	f.mustat = UNBOUNDED;
	return f;
}

factors exactly(const char *s, int n)
{
	factors f = none(n);
	f.exact = true;
	f.pre.n = n;
	memcpy(f.pre.s, s, n);
	f.suf = f.must = f.pre;
	f.mustat = 0;
	return f;
}

factors leaf(const Node *x)
{
	if (x->kind == CHAR) {
		// The start marker, `$` (the terminating NUL) and escapes above 255
		// read no byte of the subject's text.
		long c = (long)ptoi(x->opnd[1]);
		if (c > 0 && c < 256) {
			char b = (char)c;
			return exactly(&b, 1);
		}
		return none(0);
	}
	if (x->kind == CCL) {
		const char *cl = reinterpret_cast<const char *>(x->opnd[1]);
		if (cl[0] == 0 || cl[1] == 0)
			return exactly(cl, (int)strlen(cl));   // () reads nothing; [x] is x
	}
	return none(1);
}

factors cat(const factors &a, const factors &b)
{
	if (a.exact && b.exact && a.pre.n + b.pre.n <= FACTORCAP) {
		lit t = join(a.pre, b.pre, false);
		return exactly(t.s, t.n);
	}
	factors r = none(plus(a.maxlen, b.maxlen));
	r.pre = a.exact ? join(a.pre, b.pre, false) : a.pre;
	r.suf = b.exact ? join(a.suf, b.suf, true) : b.suf;
	offer(&r, r.pre, 0);
	offer(&r, a.must, a.mustat);
	offer(&r, join(a.suf, b.pre, false), sufat(a));
	offer(&r, b.must, plus(a.maxlen, b.mustat));
	offer(&r, r.suf, sufat(r));
	return r;
}

factors alt(const factors &a, const factors &b)
{
	if (a.exact && b.exact && a.pre.n == b.pre.n && memcmp(a.pre.s, b.pre.s, a.pre.n) == 0)
		return a;
	long longest = a.maxlen == UNBOUNDED || b.maxlen == UNBOUNDED ? UNBOUNDED
		       : a.maxlen > b.maxlen ? a.maxlen : b.maxlen;
	factors r = none(longest);
	while (r.pre.n < a.pre.n && r.pre.n < b.pre.n && a.pre.s[r.pre.n] == b.pre.s[r.pre.n])
		r.pre.n++;
	memcpy(r.pre.s, a.pre.s, r.pre.n);
	int k = 0;
	while (k < a.suf.n && k < b.suf.n && a.suf.s[a.suf.n - 1 - k] == b.suf.s[b.suf.n - 1 - k])
		k++;
	r.suf.n = k;
	memcpy(r.suf.s, a.suf.s + a.suf.n - k, k);
	offer(&r, r.pre, 0);
	if (a.must.n == b.must.n && memcmp(a.must.s, b.must.s, a.must.n) == 0) {
		bool bounded = a.mustat != UNBOUNDED && b.mustat != UNBOUNDED;
		offer(&r, a.must, bounded ? (a.mustat > b.mustat ? a.mustat : b.mustat) : UNBOUNDED);
	}
	offer(&r, r.suf, sufat(r));
	return r;
}

factors combine(const Node *x, const factors *kids)
{
	const factors &a = kids[0];
	switch (x->kind) {
	case CAT: return cat(a, kids[1]);
	case OR: return alt(a, kids[1]);
	case PLUS: {
		// The first repetition holds the must where a match of a would.
		factors r = a;
		r.exact = false;
		r.maxlen = UNBOUNDED;
		return r;
	}
	case QUEST: return none(a.maxlen);   // may match nothing
	default: return none(UNBOUNDED);     // STAR
	}
}

// A walk in postorder on explicit stacks: nesting, however deep, never
// reaches the C stack.
struct frame {
	const Node *n;
	bool expanded;
};

template <typename T>
void push(T **v, int *len, int *cap, const T &x)
{
	if (*len == *cap) {
		int ncap = *cap ? 2 * *cap : 64;
		T *p = (T *)realloc(*v, (size_t)ncap * sizeof(T));
		if (p == nullptr)
			retoobig("out of space for factors");
		*v = p;
		*cap = ncap;
	}
	(*v)[(*len)++] = x;
}

char *savelit(const lit &l)
{
	if (l.n == 0)
		return nullptr;
	char *s = (char *)malloc(l.n + 1);
	if (s == nullptr)
		retoobig("out of space for factors");
	memcpy(s, l.s, l.n);
	s[l.n] = 0;
	return s;
}

} // namespace

refactors findfactors(const Node *e)
{
	frame *fs = nullptr;
	factors *vs = nullptr;
	int nf = 0, fcap = 0, nv = 0, vcap = 0;
	push(&fs, &nf, &fcap, frame{e, false});
	while (nf > 0) {
		frame t = fs[--nf];
		int k = t.n->kind;
		bool unary = k == STAR || k == PLUS || k == QUEST;
		if (!unary && k != CAT && k != OR) {
			push(&vs, &nv, &vcap, leaf(t.n));
		} else if (!t.expanded) {
			push(&fs, &nf, &fcap, frame{t.n, true});
			if (!unary)
				push(&fs, &nf, &fcap, frame{t.n->opnd[1], false});
			push(&fs, &nf, &fcap, frame{t.n->opnd[0], false});
		} else {
			int arity = unary ? 1 : 2;
			factors r = combine(t.n, vs + nv - arity);
			nv -= arity;
			push(&vs, &nv, &vcap, r);
		}
	}
	refactors r{savelit(vs[0].must), savelit(vs[0].pre), vs[0].mustat};
	free(fs);
	free(vs);
	return r;
}
