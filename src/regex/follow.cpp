// Positions and follow sets: buildfa wraps the tree as CAT(CAT(STAR(ALL),
// e), FINAL), numbers its leaves (penter), gives each leaf the positions
// that may follow it (cfoll, followpos, first) and frees it (freetr). The
// walks run over a flat copy, never on the C stack; edges that add nothing
// are crossed in one jump and first visits a node once per leaf.
#include <cstdlib>
#include <cstring>
#include "base/diag.h"
#include "front/node.h"
#include "regex/fa.h"
#include "regex/regex.h"
#include "values/cell.h"

struct tnode {
	Node *n;
	int kind;
	int parent, left, right;   // indexes, -1 for none; a unary node uses left
	int skip;                  // nearest node at or above whose parent edge does work
	int stamp;                 // the leaf for which first() last visited this node
	int firstret;              // first()'s result: 0 when the node can match empty
};

// A node waiting to be numbered, with where it hangs.
struct pending {
	Node *n;
	int parent;
	int side;
};

static tnode *tn;              // in preorder: a parent comes before its children
static int ntn, tncap;
static pending *pend;
static int pendcap;
static int *stk;
static int stkcap;
static int poscount;
static long work, followints;

static bool isleaf(int k)
{
	return k >= FINAL && k <= CHAR;
}

static void *growarray(void *p, int *cap, int need, size_t elsize)
{
	if (need <= *cap)
		return p;
	int ncap = *cap ? *cap : 64;
	while (ncap < need)
		ncap *= 2;
	void *q = realloc(p, (size_t)ncap * elsize);
	if (q == nullptr)
		retoobig("out of space in penter");
	*cap = ncap;
	return q;
}

static void spend()
{
	if (++work > WORKBUDGET)
		retoobig("out of space building follow set");
}

// Number the leaves left to right and link every node to its parent.
static void penter(Node *root)
{
	int top = 0;
	ntn = poscount = 0;
	pend = (pending *)growarray(pend, &pendcap, 1, sizeof(pending));
	pend[top++] = {root, -1, 0};
	while (top > 0) {
		pending p = pend[--top];
		tn = (tnode *)growarray(tn, &tncap, ntn + 1, sizeof(tnode));
		int i = ntn++;
		tn[i] = {p.n, p.n->kind, p.parent, -1, -1, i, 0, 1};
		if (p.parent >= 0) {
			p.n->next = tn[p.parent].n;
			(p.side ? tn[p.parent].right : tn[p.parent].left) = i;
		}
		int k = p.n->kind;
		if (isleaf(k)) {
			p.n->opnd[0] = itonp(poscount++);
			continue;
		}
		pend = (pending *)growarray(pend, &pendcap, top + 2, sizeof(pending));
		switch (k) {
		case STAR: case PLUS: case QUEST:
			pend[top++] = {p.n->opnd[0], i, 0};
			break;
		case OR: case CAT:
			pend[top++] = {p.n->opnd[1], i, 1};
			pend[top++] = {p.n->opnd[0], i, 0};
			break;
		default:
			fatal("can't happen: unknown type %d in penter", k);
		}
	}
}

// What first() returns for each node, children before parents; and the
// jumps over edges that add nothing (OR, QUEST, right operand of CAT),
// parents before children.
static void analyse()
{
	for (int i = ntn - 1; i >= 0; i--) {
		tnode *t = &tn[i];
		switch (t->kind) {
		case STAR: case QUEST: t->firstret = 0; break;
		case PLUS: t->firstret = tn[t->left].firstret; break;
		case CAT:
			t->firstret = tn[t->left].firstret ? 1 : tn[t->right].firstret;
			break;
		case OR:
			t->firstret = tn[t->left].firstret && tn[t->right].firstret;
			break;
		case CCL: t->firstret = *reinterpret_cast<char *>(t->n->opnd[1]) != 0; break;
		default: t->firstret = 1;
		}
	}
	for (int i = 1; i < ntn; i++) {
		tnode *p = &tn[tn[i].parent];
		bool pass = p->kind == OR || p->kind == QUEST || (p->kind == CAT && p->right == i);
		tn[i].skip = pass ? p->skip : i;
	}
	stk = (int *)growarray(stk, &stkcap, ntn + 1, sizeof(int));
}

// Mark the positions that can begin a match of node v; 0 if v can match
// the empty string, else 1. Nodes already visited for this leaf are skipped:
// their positions are marked.
static int first(int v, int stamp)
{
	int top = 0;
	stk[top++] = v;
	while (top > 0) {
		tnode *t = &tn[stk[--top]];
		if (t->stamp == stamp)
			continue;
		t->stamp = stamp;
		spend();
		switch (t->kind) {
		case STAR: case QUEST: case PLUS:
			stk[top++] = t->left;
			break;
		case CAT:
			stk[top++] = t->left;
			if (tn[t->left].firstret == 0)
				stk[top++] = t->right;
			break;
		case OR:
			stk[top++] = t->right;
			stk[top++] = t->left;
			break;
		default:
			markpos((int)ptoi(t->n->opnd[0]));
		}
	}
	return tn[v].firstret;
}

// Mark the positions that can follow leaf v, climbing while v can be the
// last thing matched by the node reached.
static void followpos(int v, int stamp)
{
	if (tn[v].kind == FINAL)
		return;
	for (int cur = v;;) {
		cur = tn[cur].skip;
		int p = tn[cur].parent;
		if (p < 0)
			return;
		spend();
		const tnode *pp = &tn[p];
		if (pp->kind == STAR || pp->kind == PLUS) {
			first(cur, stamp);
			cur = p;
		} else if (pp->kind == CAT && pp->left == cur) {
			if (first(pp->right, stamp) != 0)
				return;
			cur = p;
		} else {
			return;
		}
	}
}

static void cfoll(fa *f, long budget)
{
	growmarks(f->finalpos + 1, "out of space in cfoll()");
	for (int i = 0; i < ntn; i++) {
		Node *x = tn[i].n;
		if (!isleaf(tn[i].kind))
			continue;
		posrow *r = &f->pos[ptoi(x->opnd[0])];
		r->ptype = tn[i].kind;
		if (r->ptype == CHAR)
			r->pvalue = (int)ptoi(x->opnd[1]);
		else if (r->ptype == CCL || r->ptype == NCCL) {
			r->pclass = reinterpret_cast<char *>(x->opnd[1]);
			x->opnd[1] = nullptr;   // the row owns the class text now
		}
		newmarks();
		followpos(i, i + 1);
		closeset(f->finalpos);
		followints += markcount + 1;
		if (followints > budget)
			retoobig("out of space building follow set");
		r->pfollow = (int *)malloc((markcount + 1) * sizeof(int));
		if (r->pfollow == nullptr)
			retoobig("out of space building follow set");
		memcpy(r->pfollow, posscratch, (markcount + 1) * sizeof(int));
	}
}

static void freetr()
{
	freerenodes();
	ntn = 0;
	if (tncap > 1 << 16) {             // a huge tree leaves no huge arrays behind
		free(tn);
		free(pend);
		free(stk);
		tn = nullptr;
		pend = nullptr;
		stk = nullptr;
		tncap = pendcap = stkcap = 0;
	}
}

// Text in which no byte is an operator or an escape, and no brace after
// the first byte begins an interval, matches exactly itself.
static bool isliteral(const char *re)
{
	if (re[strcspn(re, "\\^$.[]|()*+?")] != '\0')
		return false;
	int lo, hi;
	for (const char *b = strchr(re, '{'); b; b = strchr(b + 1, '{'))
		if (b > re && intervalat(b + 1, &lo, &hi) > 0)
			return false;
	return true;
}

fa *buildfa(const char *re, int flag)
{
	Node *e = reparse(re);
	Node *all = renodealloc(STAR, renodealloc(ALL, nullptr, nullptr), nullptr);
	Node *root = renodealloc(CAT, renodealloc(CAT, all, e), renodealloc(FINAL, nullptr, nullptr));
	penter(root);
	if (poscount > MAXPOS)
		retoobig("out of space for fa");
	fa *f = (fa *)calloc(1, sizeof(fa) + poscount * sizeof(posrow));
	if (f == nullptr)
		retoobig("out of space for fa");
	f->pos = reinterpret_cast<posrow *>(f + 1);
	refactors lits = findfactors(e);   // before cfoll takes the class texts
	litprepare(&f->must, lits.must);
	litprepare(&f->pre, lits.pre);
	f->mustat = lits.mustat;
	f->finalpos = poscount - 1;
	analyse();
	work = followints = 0;
	cfoll(f, reintervals ? REPEATBUDGET : FOLLOWBUDGET);
	freetr();
	int k = f->pos[0].pfollow[0];
	f->sets[0] = (int *)calloc(k, sizeof(int));
	f->sets[1] = (int *)calloc(1, sizeof(int));
	if (f->sets[0] == nullptr || f->sets[1] == nullptr)
		retoobig("out of space in makedfa");
	f->setcap[0] = k;
	f->setcap[1] = 1;
	f->startstate = f->initstate = makeinit(f, flag);
	f->fromstart = flag;
	f->retext = tostring(re);
	f->litlen = isliteral(re) ? (int)strlen(re) : -1;
	litprepare(&f->lit, f->litlen >= 0 ? f->retext : nullptr);
	return f;
}
