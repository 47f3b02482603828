// A reference matcher for regular expressions, by plain set arithmetic on
// an expression tree: which spans of the subject each node matches. Slow
// and small (subjects up to 60 bytes), written apart from the automata so
// that the two can be held against each other (unit tests, fuzz targets).
#pragma once
#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>
#include "regex/regex.h"

enum RKind { Chr, Dot, Ccl, Nccl, Empty, Cat, Or, Star, Plus, Quest, Rep };

struct RNode {
	RKind kind;
	int c;               // Chr: byte, 0 for $, TEXTSTART for ^
	std::string cl;      // Ccl, Nccl: members
	std::string src;     // Ccl, Nccl: as written between the brackets
	int l, r;
	int lo = 0, hi = 0;  // Rep: l{lo,hi}, hi -1 for no bound
};

// The subject as the automaton sees it: TEXTSTART, the bytes, the end (0).
using Syms = std::vector<int>;
using Ends = uint64_t;   // bit b: a match can end before symbol b

struct Ref {
	std::vector<RNode> t;
	std::vector<std::vector<Ends>> memo;
	std::vector<std::vector<char>> done;
	Syms x;

	bool member(const std::string &cl, int c)
	{
		return c != 0 && c != TEXTSTART && cl.find((char)c) != std::string::npos;
	}

	Ends after(int n, int a, Ends from)
	{
		Ends out = 0;
		for (int m = 0; m < (int)x.size() + 1; m++)
			if (from >> m & 1)
				out |= ends(n, m);
		(void)a;
		return out;
	}

	Ends closure(int n, Ends reach)
	{
		for (;;) {
			Ends more = reach | after(n, 0, reach);
			if (more == reach)
				return reach;
			reach = more;
		}
	}

	Ends ends(int n, int a)
	{
		if (done[n][a])
			return memo[n][a];
		const RNode &k = t[n];
		int L = (int)x.size();
		Ends e = 0;
		bool in = a < L;
		switch (k.kind) {
		case Chr: if (in && x[a] == k.c) e = Ends(1) << (a + 1); break;
		case Dot: if (in && x[a] != 0 && x[a] != TEXTSTART) e = Ends(1) << (a + 1); break;
		case Ccl: if (in && member(k.cl, x[a])) e = Ends(1) << (a + 1); break;
		case Nccl:
			if (in && x[a] != 0 && x[a] != TEXTSTART && !member(k.cl, x[a]))
				e = Ends(1) << (a + 1);
			break;
		case Empty: e = Ends(1) << a; break;
		case Cat: e = after(k.r, a, ends(k.l, a)); break;
		case Or: e = ends(k.l, a) | ends(k.r, a); break;
		case Star: e = closure(k.l, Ends(1) << a); break;
		case Plus: e = closure(k.l, ends(k.l, a)); break;
		case Quest: e = (Ends(1) << a) | ends(k.l, a); break;
		case Rep: {
			Ends reach = Ends(1) << a;
			for (int i = 0; i < k.lo; i++)
				reach = after(k.l, 0, reach);
			if (k.hi < 0) {
				e = closure(k.l, reach);
				break;
			}
			e = reach;
			for (int i = k.lo; i < k.hi; i++)
				e |= reach = after(k.l, 0, reach);
			break;
		}
		}
		done[n][a] = 1;
		memo[n][a] = e;
		return e;
	}

	void subject(const std::string &s)
	{
		x.assign(1, TEXTSTART);
		for (unsigned char c : s)
			x.push_back(c);
		x.push_back(0);
		memo.assign(t.size(), std::vector<Ends>(x.size() + 1));
		done.assign(t.size(), std::vector<char>(x.size() + 1));
	}

	bool rematch(int root)
	{
		int n = (int)x.size() - 2;
		for (int a = 0; a <= n + 1; a++)
			if (ends(root, a))
				return true;
		return false;
	}

	// Leftmost-longest: the start position and length, or -1.
	std::pair<int, int> pmatch(int root, bool nonempty, bool held)
	{
		int n = (int)x.size() - 2;
		for (int i = 0; i <= n - (nonempty ? 1 : 0); i++) {
			int best = -1;
			for (int a = (i == 0 && !held) ? 0 : i + 1; a <= i + 1; a++) {
				Ends e = ends(root, a);
				for (int b = 0; b <= n + 2; b++)
					if (e >> b & 1)
						best = std::max(best, std::max(0, std::min(b, n + 1) - (i + 1)));
			}
			if (nonempty ? best > 0 : best >= 0)
				return {i, best};
		}
		return {-1, -1};
	}
};
