// The run-time cache of automata (eviction order, keys, pinning, use
// counts) and the start-state protocol of continuation matches across a
// flush of the state slots.
#include <gtest/gtest.h>
#include <climits>
#include <random>
#include <string>
#include "base/options.h"
#include "regex/fa.h"
#include "regex/regex.h"

namespace {

std::string name(int i)
{
	return "r" + std::to_string(i);
}

void fillcache(int n)
{
	phase = 0;
	resetfacache();
	for (int i = 0; i < n; i++)
		makedfa(name(i).c_str(), 1);
}

TEST(RegexCache, TwentyFirstEvictsFewestUsesEarliestOnTies)
{
	fillcache(20);
	makedfa("r0", 1);
	makedfa("r0", 1);
	makedfa("r5", 1);
	ASSERT_EQ(nfacache, 20);
	EXPECT_EQ(facache[0]->hits, 3);
	makedfa("r20", 1);
	ASSERT_EQ(nfacache, 20);
	EXPECT_STREQ(facache[1]->retext, "r20");   // r1: one use, the earliest such
	EXPECT_STREQ(facache[0]->retext, "r0");
	EXPECT_STREQ(facache[5]->retext, "r5");
	makedfa("r21", 1);                           // the newcomer goes first
	EXPECT_STREQ(facache[1]->retext, "r21");
	EXPECT_STREQ(facache[2]->retext, "r2");
}

TEST(RegexCache, TextAndFlagTogetherAreTheKey)
{
	phase = 0;
	resetfacache();
	fa *a0 = makedfa("a", 0);
	fa *a1 = makedfa("a", 1);
	EXPECT_NE(a0, a1);
	EXPECT_EQ(makedfa("a", 0), a0);
	EXPECT_EQ(makedfa("a", 1), a1);
	EXPECT_EQ(a0->hits, 2);
	EXPECT_EQ(nfacache, 2);
}

TEST(RegexCache, WhileParsingEveryCallCompilesAfresh)
{
	phase = 0;
	resetfacache();
	phase = 1;
	fa *x = makedfa("ab", 0);
	fa *y = makedfa("ab", 0);
	phase = 0;
	EXPECT_NE(x, y);
	EXPECT_EQ(nfacache, 0);
	EXPECT_EQ(rematch(x, "xaby"), 1);
}

TEST(RegexCache, PinnedAutomatonIsNeverEvicted)
{
	fillcache(20);
	fa *held = facache[0];
	pinfa(held);
	makedfa("new1", 1);
	EXPECT_EQ(facache[0], held);
	EXPECT_STREQ(facache[1]->retext, "new1");
	for (int i = 1; i < 20; i++)
		pinfa(facache[i]);
	fa *extra = makedfa("new2", 1);              // all pinned: the cache grows
	EXPECT_EQ(nfacache, 21);
	EXPECT_EQ(facache[20], extra);
	EXPECT_EQ(pmatch(held, "xr0"), 1);
	for (int i = 0; i < 20; i++)
		unpinfa(facache[i]);
	makedfa("new3", 1);
	EXPECT_EQ(nfacache, 21);
	resetfacache();
}

TEST(RegexCache, UseCountSaturates)
{
	phase = 0;
	resetfacache();
	fa *f = makedfa("q", 0);
	f->hits = INT_MAX;
	EXPECT_EQ(makedfa("q", 0), f);
	EXPECT_EQ(f->hits, INT_MAX);
}

// ^b or a tail that needs 2^7 states: scanning varied text floods the slots
// (300 bytes already force every flush path).
const char *const manystates = "^b|[ab]*a[ab][ab][ab][ab][ab][ab]c";

void flood(fa *f)
{
	std::string s = "a";
	std::mt19937 rng(5);
	for (int i = 0; i < 300; i++)
		s += "ab"[rng() % 2];
	pmatch(f, s.c_str());
}

TEST(RegexCache, HeldStartStateSurvivesFlushAndRebuild)
{
	phase = 0;
	resetfacache();
	fa *f = makedfa(manystates, 1);
	ASSERT_EQ(pmatch(f, "bx"), 1);
	int saved = getstartstate(f);
	setstartstate(f, 2);
	flood(f);
	EXPECT_EQ(f->stale, 1);
	EXPECT_EQ(pmatch(f, "bx"), 0);      // rebuilt, yet still not at the start
	flood(f);
	setstartstate(f, saved);
	EXPECT_EQ(pmatch(f, "bx"), 1);
	EXPECT_EQ(matchlen, 1);
	flood(f);
	EXPECT_EQ(pmatch(f, "bx"), 1);      // rebuilt from stale
	EXPECT_EQ(f->stale, 0);
	setstartstate(f, 2);
	setstartstate(f, saved);
	EXPECT_EQ(f->startstate, f->initstate);
	EXPECT_EQ(pmatch(f, "bx"), 1);
}

// Field splitting saves the start state before its first match; a flush in
// an earlier record must not make that saved value a hold.
TEST(RegexCache, StartStateSavedAfterFlushIsNotAHold)
{
	phase = 0;
	resetfacache();
	fa *f = makedfa(manystates, 1);
	flood(f);
	ASSERT_EQ(f->stale, 1);
	int saved = getstartstate(f);
	ASSERT_EQ(nonemptymatch(f, "bx"), 1);
	setstartstate(f, 2);
	EXPECT_EQ(nonemptymatch(f, "bx"), 0);
	setstartstate(f, saved);
	EXPECT_EQ(nonemptymatch(f, "bx"), 1);
	EXPECT_EQ(matchstart[0], 'b');
}

TEST(RegexCache, FlushGivesSameAnswersAsFreshAutomaton)
{
	phase = 0;
	resetfacache();
	fa *f = makedfa(manystates, 1);
	std::string s = "cc" + std::string(150, 'a') + "abababc";
	flood(f);
	ASSERT_EQ(pmatch(f, s.c_str()), 1);
	EXPECT_EQ(matchstart - s.c_str(), 2);
	EXPECT_EQ(matchlen, 157);
	flood(f);
	EXPECT_EQ(nonemptymatch(f, s.c_str()), 1);
	EXPECT_EQ(matchstart - s.c_str(), 2);
	EXPECT_EQ(matchlen, 157);
	fa *g = makedfa(manystates, 0);
	flood(g);
	EXPECT_EQ(rematch(g, s.c_str()), 1);
	EXPECT_EQ(rematch(g, std::string(300, 'a').c_str()), 0);
}

} // namespace
