// Regular-expression syntax: the expression lexer retoken, escapes, bracket
// expressions (expanded by cclenter, named classes included) and reparse,
// which builds the parse tree, intervals written out (interval.cpp). The
// descent keeps its open groups on an explicit stack, so no nesting depth,
// however deep, reaches the C stack.
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "base/chars.h"
#include "base/diag.h"
#include "base/growbuf.h"
#include "base/options.h"
#include "front/node.h"
#include "regex/fa.h"
#include "regex/regex.h"
#include "values/cell.h"

static const char *lastre;   // the whole text, quoted in messages
static size_t relen;         // its length
static const char *prestr;   // scan position
static int rtok;             // current token (one token of lookahead)
static int rlxval;           // value of the last CHAR token
static char *rlxstr;         // class text of the last CCL or NCCL token
static int rlxlo, rlxhi;     // counts of the last REPEAT token (hi -1: no bound)
static const char *rlxbrace; // where its brace is
static long nodecount, leafcount;
int reintervals;

static char *classbuf;       // raw text of a bracket expression
static int classsize;
static char *expandbuf;      // an expanded class
static int expandsize;

// An open group: the alternation and the concatenation built so far.
struct regroup {
	Node *alt;
	Node *cat;
};
static regroup *groups;
static int groupcap;


int hexescape(const char **pp)
{
	const char *p = *pp;
	int n = 0;
	for (int i = 0; i < 2 && hexval((unsigned char)*p) >= 0; i++, p++)
		n = 16 * n + hexval((unsigned char)*p);
	*pp = p;
	return n;
}

int escapechar(const char **pp)
{
	const char *p = *pp;
	int c = (unsigned char)*p;
	if (c == 0)
		return 0;       // a trailing backslash: the cursor stays on the end
	*pp = ++p;
	switch (c) {
	case 't': return 9;
	case 'n': return 10;
	case 'f': return 12;
	case 'r': return 13;
	case 'b': return 8;
	case '\\': return '\\';
	case 'x': return hexescape(pp);
	}
	if (c >= '0' && c <= '7') {
		int n = c - '0';
		for (int i = 0; i < 2 && *p >= '0' && *p <= '7'; i++)
			n = 8 * n + (*p++ - '0');
		*pp = p;
		return n;
	}
	return c;
}

// Messages quoting the whole text are cut so that they fit the message buffer.
static const char *cut(const char *s, char *buf)
{
	const size_t keep = 100;
	if (strlen(s) <= keep)
		return s;
	memcpy(buf, s, keep);
	strcpy(buf + keep, "...");
	return buf;
}

[[noreturn]] static void resyntax()
{
	char a[104], b[104];
	fatal("syntax error in regular expression %s at %s", cut(lastre, a), cut(prestr, b));
}

[[noreturn]] static void badclass(const char *name, int len)
{
	char a[104];
	fatal("unknown character class %.*s in regular expression %s", len > 30 ? 30 : len, name,
	      cut(lastre, a));
}

[[noreturn]] static void reillegal()
{
	char a[104], b[104];
	fatal("illegal primary in regular expression %s at %s", cut(lastre, a), cut(prestr, b));
}

// Copy a bracket expression into classbuf; prestr is just after the '['.
static int classtoken()
{
	if (classbuf == nullptr) {
		classbuf = (char *)malloc(100);
		if (classbuf == nullptr)
			fatal("out of space in reg expr %.10s..", lastre);
		classsize = 100;
	}
	int neg = 0;
	if (*prestr == '^') {
		neg = 1;
		prestr++;
	}
	// The rest of the text, without a strlen per bracket expression.
	long need = 2 * (long)(relen - (size_t)(prestr - lastre)) + 1;
	if (need > INT_MAX || !growbuf(&classbuf, &classsize, need, (int)need, nullptr, nullptr))
		fatal("out of space for reg expr %.10s...", lastre);
	char *bp = classbuf;
	const char *members;
	int n;
	for (bool first = true;; first = false) {
		int c = (unsigned char)*prestr;
		if (c == '\\') {
			*bp++ = *prestr++;
			if (*prestr == 0)
				fatal("nonterminated character class %.20s...", lastre);
			*bp++ = *prestr++;
		} else if (c == '[' && (n = namedclass(prestr, &members)) > 0) {
			// copied whole: its closing bracket does not end the class
			if (members == nullptr)
				badclass(prestr, n);
			memcpy(bp, prestr, n);
			bp += n;
			prestr += n;
		} else if (c == 0) {
			fatal("nonterminated character class %.20s", lastre);
		} else if (c == ']' && !first) {
			prestr++;
			break;
		} else {
			*bp++ = *prestr++;
		}
	}
	*bp = 0;
	rlxstr = tostring(classbuf);
	return neg ? NCCL : CCL;
}

// The token value of an interval, apart from the shared token set.
constexpr int REPEAT = 1000;

// Can the token end an operand, so that an interval may follow it? The
// anchors are no operands: after them a brace is itself.
static bool endsoperand(int t)
{
	return t == CHAR || t == DOT || t == ALL || t == CCL || t == NCCL || t == ')' || t == STAR ||
	       t == PLUS || t == QUEST || t == REPEAT;
}

// rtok still holds the token before the one read here.
static int retoken()
{
	int c = (unsigned char)*prestr;
	if (c == 0)
		return 0;
	prestr++;
	int n;
	if (c == '{' && endsoperand(rtok) && (n = intervalat(prestr, &rlxlo, &rlxhi)) > 0) {
		rlxbrace = prestr - 1;
		prestr += n;
		return REPEAT;
	}
	switch (c) {
	case '(': case ')': case '^': case '$':
		return c;
	case '*': return STAR;
	case '+': return PLUS;
	case '?': return QUEST;
	case '.': return DOT;
	case '|': return OR;
	case '[': return classtoken();
	case '\\':
		rlxval = escapechar(&prestr);
		// \400 must not alias the start-of-subject marker: like every
		// escape above 255 it matches nothing.
		if (rlxval == TEXTSTART)
			rlxval = 2 * TEXTSTART;
		return CHAR;
	}
	rlxval = c;
	return CHAR;
}

// Each node of an expression's tree is its own allocation, not a program
// node, listed until the automaton is made (freerenodes): an expression
// left half built by an error is freed all the same.
static Node **made;
static int nmade, madecap;

Node *renodealloc(int k, Node *a, Node *b)
{
	if (nmade == madecap) {
		int ncap = madecap ? 2 * madecap : 256;
		Node **p = static_cast<Node **>(realloc(made, ncap * sizeof(Node *)));
		if (p == nullptr)
			fatal("out of space in nodealloc");
		made = p;
		madecap = ncap;
	}
	Node *x = static_cast<Node *>(calloc(1, sizeof(Node)));
	if (x == nullptr)
		fatal("out of space in nodealloc");
	made[nmade++] = x;
	x->ncls = N_EXPR;
	x->kind = k;
	x->nslots = 2;
	x->opnd[0] = a;
	x->opnd[1] = b;
	return x;
}

// A class node's text is freed with it unless the automaton took it.
void freerenodes()
{
	for (int i = 0; i < nmade; i++) {
		Node *x = made[i];
		if (x->kind == CCL || x->kind == NCCL)
			free(x->opnd[1]);
		free(x);
	}
	nmade = 0;
	if (madecap > 1 << 16) {   // a huge tree leaves no huge list behind
		free(made);
		made = nullptr;
		madecap = 0;
	}
}

// Every node the parser makes comes through here, so the size stays bounded.
Node *renode(int k, Node *a, Node *b)
{
	if (++nodecount > MAXNODES)
		retoobig(lastre);
	return renodealloc(k, a, b);
}

Node *releaf(int k, Node *v)
{
	if (++leafcount > MAXPOS - 3)   // room for the wrapping ALL and FINAL
		retoobig(lastre);
	return renode(k, nullptr, v);
}

static void pushgroup(int depth)
{
	if (depth >= groupcap) {
		int ncap = groupcap ? 4 * groupcap : 64;
		regroup *p = (regroup *)realloc(groups, ncap * sizeof(regroup));
		if (p == nullptr)
			retoobig(lastre);
		groups = p;
		groupcap = ncap;
	}
	groups[depth] = {nullptr, nullptr};
}

static bool canbegin(int t)
{
	return t == '(' || t == '$' || t == DOT || t == ALL || t == CCL || t == NCCL || t == CHAR;
}

// An operand; null when a '(' opened a group (pushed as a new group).
static Node *reprimary(int *depth)
{
	Node *n;
	switch (rtok) {
	case DOT: n = releaf(DOT, nullptr); break;
	case ALL: n = releaf(ALL, nullptr); break;
	case CHAR: n = releaf(CHAR, itonp(rlxval)); break;
	case '^': n = releaf(CHAR, itonp(TEXTSTART)); break;
	case '$': n = releaf(CHAR, itonp(0)); break;
	case CCL: case NCCL: {
		char *cl = rlxstr;
		rlxstr = nullptr;
		n = releaf(rtok, reinterpret_cast<Node *>(cclenter(cl)));
		break;
	}
	case '(':
		rtok = retoken();
		if (rtok == ')') {
			n = releaf(CCL, reinterpret_cast<Node *>(tostring("")));
			break;
		}
		pushgroup(++*depth);
		return nullptr;
	default:
		reillegal();
	}
	rtok = retoken();
	return n;
}

// A count beyond MAXREPEAT is a size limit; {3,2} is a mistake.
static Node *reinterval(Node *n)
{
	if (rlxlo > MAXREPEAT || rlxhi > MAXREPEAT)
		retoobig(lastre);
	if (rlxhi >= 0 && rlxhi < rlxlo) {
		prestr = rlxbrace;
		resyntax();
	}
	reintervals++;
	return repeatnode(n, rlxlo, rlxhi);
}

static Node *repostfix(Node *n)
{
	while (rtok == STAR || rtok == PLUS || rtok == QUEST || rtok == REPEAT) {
		n = rtok == REPEAT ? reinterval(n) : renode(rtok, n, nullptr);
		rtok = retoken();
	}
	return n;
}

static Node *closealt(regroup *fr)
{
	return fr->alt ? renode(OR, fr->alt, fr->cat) : fr->cat;
}

// realt / recat / repostfix / reprimary, with the recursion into groups
// kept in groups[0..depth].
Node *reparse(const char *re)
{
	if (debuglevel)
		printf("reparse <%s>\n", re);
	lastre = prestr = re;
	relen = strlen(re);
	nodecount = leafcount = 0;
	reintervals = 0;
	rtok = 0;
	rtok = retoken();
	if (rtok == 0)
		fatal("empty regular expression");
	int depth = 0;
	pushgroup(0);
	for (;;) {
		Node *item = reprimary(&depth);
		while (item != nullptr) {
			item = repostfix(item);
			regroup *fr = &groups[depth];
			fr->cat = fr->cat ? renode(CAT, fr->cat, item) : item;
			if (canbegin(rtok))
				break;                  // next operand of this concatenation
			if (rtok == OR) {
				fr->alt = closealt(fr);
				fr->cat = nullptr;
				rtok = retoken();
				break;
			}
			Node *alt = closealt(fr);
			if (depth == 0) {
				if (rtok != 0)
					resyntax();
				return alt;
			}
			if (rtok != ')')
				resyntax();
			rtok = retoken();
			depth--;
			item = alt;             // the group is an operand of the outer group
		}
	}
}

static void growexpand(int need, const char *cl, int site)
{
	if (!growbuf(&expandbuf, &expandsize, need, 100, nullptr, nullptr)) {
		if (site == 2)
			fatal("out of space for character class [%.10s...] 2", cl);
		fatal("out of space for character class [%.10s...] 3", cl);
	}
}

char *cclenter(char *cl)
{
	if (expandbuf == nullptr) {
		expandbuf = (char *)malloc(100);
		if (expandbuf == nullptr)
			fatal("out of space for character class [%.10s...] 1", cl);
		expandsize = 100;
	}
	const char *p = cl;
	const char *members;
	int n = 0, k;
	int classend = 0;      // members up to here came from named classes: no range starts there
	while (*p) {
		int c = (unsigned char)*p;
		if (c == '[' && (k = namedclass(p, &members)) > 0 && members != nullptr) {
			for (; *members; members++) {
				growexpand(n + 2, p, 2);
				expandbuf[n++] = *members;
			}
			p += k;
			classend = n;
			continue;
		}
		const char *members2;
		if (c == '\\') {
			p++;
			c = escapechar(&p) & 0xFF;
		} else if (c == '-' && n > classend && expandbuf[n - 1] != 0 && p[1] != 0 &&
			   namedclass(p + 1, &members2) == 0) {
			p++;
			int hi = (unsigned char)*p;
			if (hi == '\\') {
				p++;
				hi = escapechar(&p) & 0xFF;
			} else {
				p++;
			}
			int lo = (unsigned char)expandbuf[n - 1];
			if (lo > hi) {
				n--;            // a reversed range contributes nothing
				continue;
			}
			for (int i = lo + 1; i <= hi; i++) {
				growexpand(n + 2, p, 2);
				expandbuf[n++] = (char)i;
			}
			continue;
		} else {
			p++;
		}
		growexpand(n + 2, p, 3);
		expandbuf[n++] = (char)c;
	}
	expandbuf[n] = 0;
	if (debuglevel)
		printf("cclenter: in = |%s|, out = |%s|\n", cl, expandbuf);
	free(cl);
	return tostring(expandbuf);
}
