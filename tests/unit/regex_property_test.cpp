// The automata against the reference matcher (regexref.h): random expressions
// (intervals and named classes among them) are generated as trees, printed
// as text, compiled by makedfa and matched with all three matchers and by
// the reference on the same tree. Some
// expressions need far more states than the 30 slots hold, so the flush and
// rebuild paths run (the test checks that they did).
#include <gtest/gtest.h>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>
#include "base/options.h"
#include "regex/fa.h"
#include "regex/regex.h"
#include "regexref.h"
#include "run/handlers.h"

namespace {

// Random source plus the reference tree it builds into; ref must point at a live Ref before leaf,
// expr or blowup is called, and each of them returns the index of the node it appended, with
// children always added before their parent.
struct Gen {
	std::mt19937 rng;
	Ref *ref;

	// Uniform in [0, n); n must be positive.
	int pick(int n) { return (int)(rng() % n); }

	int add(RNode k)
	{
		ref->t.push_back(k);
		return (int)ref->t.size() - 1;
	}

	int leaf()
	{
		// Each pair is the class text as written between the brackets and the members the
		// reference expects it to expand to, so named classes, ranges, escapes and plain members
		// are all exercised.
		static const char *classes[][2] = {
			{"ab", "ab"}, {"a-b", "ab"}, {"b-c", "bc"}, {"c", "c"}, {"\\x61c", "ac"},
			{"[:lower:]", "abcdefghijklmnopqrstuvwxyz"}, {"[:upper:]x", "ABCDEFGHIJKLMNOPQRSTUVWXYZx"},
			{"a[:digit:]", "a0123456789"}, {"[:xdigit:]-", "0123456789ABCDEFabcdef-"},
			{"{[:punct:]", "{!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~"},
		};
		// Thirteen outcomes: dot, class (two cases), start anchor, end marker, empty group and a
		// literal brace take one or two each, and the six cases 6 to 11 give a letter.
		switch (pick(13)) {
		case 0: return add({Dot, 0, "", "", -1, -1});
		case 12: return add({Chr, '{', "", "", -1, -1});
		case 1: case 2: {
			int i = pick(10);
			// Two times in three a plain class, otherwise the negated one.
			return add({pick(3) ? Ccl : Nccl, 0, classes[i][1], classes[i][0], -1, -1});
		}
		case 3: return add({Chr, TEXTSTART, "", "", -1, -1});
		case 4: return add({Chr, 0, "", "", -1, -1});
		case 5: return add({Empty, 0, "", "", -1, -1});
		default: return add({Chr, "abc"[pick(3)], "", "", -1, -1});
		}
	}

	int expr(int depth)
	{
		// Depth bounds the height of the tree; at each level the branch also ends early one time
		// in four.
		if (depth == 0 || pick(4) == 0)
			return leaf();
		switch (pick(7)) {
		case 6: {
			int l = expr(depth - 1);
			// lo is 0 to 2; three times in four hi is lo to lo+2, otherwise -1 stands for an open
			// interval {lo,}.
			int lo = pick(3), hi = pick(4) ? lo + pick(3) : -1;
			return add({Rep, 0, "", "", l, -1, lo, hi});
		}
		// The two operands are drawn in separate statements, so the order of draws from rng, and
		// with it every generated case, does not depend on argument evaluation order.
		case 0: case 1: { int l = expr(depth - 1); int r = expr(depth - 1); return add({Cat, 0, "", "", l, r}); }
		case 2: { int l = expr(depth - 1); int r = expr(depth - 1); return add({Or, 0, "", "", l, r}); }
		case 3: { int l = expr(depth - 1); return add({Star, 0, "", "", l, -1}); }
		case 4: { int l = expr(depth - 1); return add({Plus, 0, "", "", l, -1}); }
		default: { int l = expr(depth - 1); return add({Quest, 0, "", "", l, -1}); }
		}
	}

	// [ab]*a followed by k atoms: about 2^k states, so the slots overflow.
	int blowup(int k)
	{
		int any = add({Ccl, 0, "ab", "ab", -1, -1});
		// A braced initializer evaluates left to right, so the Star node is added before the 'a'
		// node on every compiler.
		int n = add({Cat, 0, "", "", add({Star, 0, "", "", any, -1}), add({Chr, 'a', "", "", -1, -1})});
		for (int i = 0; i < k; i++) {
			int atom = pick(4) ? add({Ccl, 0, "ab", "ab", -1, -1}) : add({Dot, 0, "", "", -1, -1});
			n = add({Cat, 0, "", "", n, atom});
		}
		// One time in three the chain ends with the end marker.
		if (pick(3) == 0)
			n = add({Cat, 0, "", "", n, add({Chr, 0, "", "", -1, -1})});
		return n;
	}
};

// Text whose parse is the same tree: parentheses add no node.
std::string print(const Ref &ref, int n, bool atstart)
{
	const RNode &k = ref.t[n];
	auto group = [&](int m) { return "(" + print(ref, m, true) + ")"; };
	switch (k.kind) {
	case Chr:
		// A bare ^ after other text is a syntax error, so an anchor that does not begin its
		// concatenation is wrapped in parentheses.
		if (k.c == TEXTSTART)
			return atstart ? "^" : "(^)";
		if (k.c == 0)
			return "$";
		return std::string(1, (char)k.c);
	case Dot: return ".";
	case Ccl: return "[" + k.src + "]";
	case Nccl: return "[^" + k.src + "]";
	case Empty: return "()";
	case Cat: {
		RKind lk = ref.t[k.l].kind, rk = ref.t[k.r].kind;
		std::string l = lk == Or ? group(k.l) : print(ref, k.l, atstart);
		// Alternation and concatenation parse left-associatively, so a right operand of the same
		// kind would reparse as a different tree; the left operand needs parentheses only when it
		// is an Or, which binds more loosely.
		std::string r = rk == Or || rk == Cat ? group(k.r) : print(ref, k.r, false);
		return l + r;
	}
	case Or: {
		std::string r = ref.t[k.r].kind == Or ? group(k.r) : print(ref, k.r, true);
		return print(ref, k.l, true) + "|" + r;
	}
	case Rep: {
		// A brace after an anchor is a character: (^){2}.
		const RNode &op = ref.t[k.l];
		bool anchor = op.kind == Chr && (op.c == 0 || op.c == TEXTSTART);
		std::string s = (op.kind == Cat || op.kind == Or || anchor) ? group(k.l) : print(ref, k.l, atstart);
		std::string lo = std::to_string(k.lo);
		if (k.hi < 0)
			return s + "{" + lo + ",}";
		// For example lo 1, hi 3 prints {1,3}, and lo 2, hi 2 prints {2}.
		return s + "{" + lo + (k.hi == k.lo ? "" : "," + std::to_string(k.hi)) + "}";
	}
	default: {
		RKind ck = ref.t[k.l].kind;
		std::string s = (ck == Cat || ck == Or) ? group(k.l) : print(ref, k.l, atstart);
		return s + (k.kind == Star ? "*" : k.kind == Plus ? "+" : "?");
	}
	}
}

std::string randsubject(Gen &g, int maxlen, const char *alpha)
{
	std::string s;
	// Length is 0 to maxlen inclusive, so the empty subject is drawn too.
	int n = g.pick(maxlen + 1), na = (int)strlen(alpha);
	for (int i = 0; i < n; i++)
		s += alpha[g.pick(na)];
	return s;
}

struct Tally {
	int cases = 0, flushes = 0, factored = 0;
};

void checkall(Ref &ref, int root, const std::string &re, Gen &g, int nsubjects, int maxlen,
	      const char *alpha, Tally &tally)
{
	phase = 0;
	fa *f0 = makedfa(re.c_str(), 0);
	// Pinned so that compiling f1 cannot evict f0 from the cache while it is still in use.
	pinfa(f0);
	fa *f1 = makedfa(re.c_str(), 1);
	tally.factored += f1->must.text != nullptr;
	for (int j = 0; j < nsubjects; j++) {
		std::string s = randsubject(g, maxlen, alpha);
		ref.subject(s);
		const char *sub = s.c_str();
		std::string what = "/" + re + "/ on \"" + s + "\"";
		ASSERT_EQ(rematch(f0, sub), ref.rematch(root)) << "rematch " << what;
		// stale is read after each match, so the count grows with every match that left the
		// automaton flushed.
		tally.flushes += f0->stale;
		for (int held = 0; held <= 1; held++) {
			int saved = getstartstate(f1);
			// State 2 is the held start used by continuation matches; the saved state is restored
			// after both matchers so the next subject starts plain.
			if (held)
				setstartstate(f1, 2);
			for (int ne = 0; ne <= 1; ne++) {
				auto want = ref.pmatch(root, ne, held);
				int r = ne ? nonemptymatch(f1, sub) : pmatch(f1, sub);
				tally.flushes += f1->stale;
				// The reference gives -1 as start when there is no match.
				ASSERT_EQ(r, want.first >= 0) << (ne ? "nonemptymatch " : "pmatch ")
							       << (held ? "held " : "") << what;
				if (r) {
					ASSERT_EQ(matchstart - sub, want.first) << what;
					ASSERT_EQ(matchlen, want.second) << what;
				}
				tally.cases++;
			}
			if (held)
				setstartstate(f1, saved);
		}
	}
	unpinfa(f0);
}

TEST(RegexProperty, RandomExpressionsAgreeWithReferenceMatcher)
{
	Gen g{std::mt19937(12345), nullptr};
	Tally tally;
	for (int i = 0; i < 2500; i++) {
		Ref ref;
		g.ref = &ref;
		int root = g.expr(1 + i % 5);
		std::string re = print(ref, root, true);
		// Every fourth expression uses subjects over an alphabet with '{', so literal braces in
		// expressions can match.
		checkall(ref, root, re, g, 12, 12, i % 4 ? "abcx" : "ab{x", tally);
		// One ASSERT failure inside checkall ends the whole test instead of repeating for every
		// later expression.
		if (HasFatalFailure())
			return;
	}
	EXPECT_GT(tally.cases, 50000);
	EXPECT_GT(tally.factored, 500);   // the searches for literal factors ran
}

TEST(RegexProperty, AutomataNeedingManyStatesSurviveFlushes)
{
	Gen g{std::mt19937(777), nullptr};
	Tally tally;
	for (int i = 0; i < 120; i++) {
		Ref ref;
		g.ref = &ref;
		// Five to eight atoms after [ab]*a, about 32 to 256 states.
		int root = g.blowup(5 + i % 4);
		if (i % 3 == 0) {   // alternatives and anchors around the blow-up
			int other = g.expr(3);
			root = g.add({Or, 0, "", "", root, other});
		}
		std::string re = print(ref, root, true);
		// Subjects up to 40 long over ab walk far through the blow-up, which is what forces the
		// flushes counted below.
		checkall(ref, root, re, g, 25, 40, i % 5 ? "ab" : "abc", tally);
		if (HasFatalFailure())
			return;
	}
	EXPECT_GT(tally.flushes, 100);
}

} // namespace
