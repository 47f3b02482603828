// The regular-expression engine: an expression, a NUL, then a subject.
// The three matchers are held against each other (rematch finds a match
// exactly when pmatch does; pmatch's leftmost-longest match, when not
// empty, is nonemptymatch's), and, on small inputs, against the reference
// matcher of tests/unit/regexref.h run on the expression's own parse tree
// (where intervals are written out and named classes expanded).
#include <cstdlib>
#include <cstring>
#include "../tests/unit/regexref.h"
#include "base/options.h"
#include "front/node.h"
#include "harness.h"
#include "regex/regex.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
	fuzzinit();
	return 0;
}

// The reference's copy of the parse tree, or -1 when it has more than
// budget nodes (intervals write a short text out as a large tree).
static int copytree(Node *n, Ref *ref, int *budget)
{
	if (--*budget < 0)
		return -1;
	RNode k = {Empty, 0, "", "", -1, -1};
	switch (n->kind) {
	case CHAR: k.kind = Chr; k.c = (int)ptoi(n->opnd[1]); break;
	case DOT: k.kind = Dot; break;
	case CCL: case NCCL: {
		const char *cl = reinterpret_cast<const char *>(n->opnd[1]);
		k.kind = *cl == 0 && n->kind == CCL ? Empty : n->kind == CCL ? Ccl : Nccl;
		k.cl = cl;
		break;
	}
	case STAR: case PLUS: case QUEST:
		k.kind = n->kind == STAR ? Star : n->kind == PLUS ? Plus : Quest;
		if ((k.l = copytree(n->opnd[0], ref, budget)) < 0)
			return -1;
		break;
	case CAT: case OR:
		k.kind = n->kind == CAT ? Cat : Or;
		if ((k.l = copytree(n->opnd[0], ref, budget)) < 0 ||
		    (k.r = copytree(n->opnd[1], ref, budget)) < 0)
			return -1;
		break;
	default:
		abort();     // a kind the reference does not know
	}
	ref->t.push_back(k);
	return (int)ref->t.size() - 1;
}

struct Found {
	int start, len;   // -1 when there is no match
};

static Found run(int (*m)(fa *, const char *), fa *f, const char *s)
{
	if (!m(f, s))
		return {-1, -1};
	int start = (int)(matchstart - s), len = matchlen;
	if (start < 0 || len < 0 || start + len > (int)strlen(s))
		abort();
	return {start, len};
}

static void check(bool ok)
{
	if (!ok)
		abort();
}

static void compare(const std::string &re, const char *s)
{
	fa *f0 = makedfa(re.c_str(), 0);
	pinfa(f0);
	fa *f1 = makedfa(re.c_str(), 1);
	pinfa(f1);
	int any = rematch(f0, s);
	Found p[2], ne[2];
	for (int held = 0; held <= 1; held++) {
		int saved = getstartstate(f1);
		if (held)
			setstartstate(f1, 2);
		p[held] = run(pmatch, f1, s);
		ne[held] = run(nonemptymatch, f1, s);
		setstartstate(f1, saved);
		check(ne[held].start < 0 || ne[held].len > 0);
		check(ne[held].start < 0 || (p[held].start >= 0 && p[held].start <= ne[held].start));
		if (p[held].len > 0)
			check(ne[held].start == p[held].start && ne[held].len == p[held].len);
	}
	check(any == (p[0].start >= 0));
	size_t len = strlen(s);
	if (re.size() > 200 || len > 60)
		return;
	Ref ref;
	int budget = 4000;
	int root = copytree(reparse(re.c_str()), &ref, &budget);
	freerenodes();
	if (root < 0)
		return;
	ref.subject(s);
	check(ref.rematch(root) == (any != 0));
	for (int held = 0; held <= 1; held++) {
		auto want = ref.pmatch(root, false, held);
		check(want.first == p[held].start && (want.first < 0 || want.second == p[held].len));
		want = ref.pmatch(root, true, held);
		check(want.first == ne[held].start && (want.first < 0 || want.second == ne[held].len));
	}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
	std::string re, subject;
	fuzzsplit(data, size, &re, &subject);
	fuzzfresh();
	try {
		compare(re, subject.c_str());
	} catch (FuzzStop &) {
	}
	return 0;
}
