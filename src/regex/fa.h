// The compiled automaton and the storage its builders share. Only the
// files of src/regex include this; everyone else sees fa as opaque.
// States are sets of positions (leaves of the wrapped parse tree), built
// on demand into at most FASTATES slots; see states.cpp.
#pragma once
#include <cstdint>
#include "base/platform.h"

struct Node;

constexpr int FASTATES = 32;     // slot 0 plain start, 1 dead, 2..31 built
constexpr int NCHARS = 257;      // byte values 0..255 and TEXTSTART
constexpr int FACACHESIZE = 20;

// Limits that keep construction bounded for any text.
constexpr int MAXPOS = plat::maxpositions;   // positions of one fa
constexpr int MAXNODES = 4 * MAXPOS;         // parse-tree nodes
constexpr long FOLLOWBUDGET = 1L << 24;               // ints in all follow sets
// An expression written out from intervals is small to write and may be
// huge to build: a state can hold every copy, and each step of a matcher
// costs up to the ints of all follow sets. They get a tighter budget, which
// keeps every step fast: (.{1,255}){1,255} is too big.
constexpr long REPEATBUDGET = 1L << 16;
constexpr long WORKBUDGET = 1L << 27;                 // steps to build follow sets

// One leaf of the tree: what it reads and which positions may follow it.
struct posrow {
	int ptype;        // CHAR, DOT, ALL, CCL, NCCL or FINAL
	int pvalue;       // CHAR: the character value
	char *pclass;     // CCL, NCCL: the expanded class text (owned)
	int *pfollow;     // position set: count, then positions descending
};

// A fixed text prepared for litfind: the index of its least common byte.
struct litsearch {
	const char *text;   // null: no text
	int len;
	int rare;
};
void litprepare(litsearch *l, const char *text);
// The first occurrence of l's text in s, or null.
const char *litfind(const litsearch *l, const char *s);
// The same in the bytes [s, e), which may hold NULs.
const char *litfindspan(const litsearch *l, const char *s, const char *e);

struct fa {
	char *retext;
	int fromstart;
	int hits;                          // saturates; never wraps
	unsigned char trans[FASTATES][NCHARS];
	int *sets[FASTATES];
	int setcap[FASTATES];              // ints allocated for sets[i]; kept across flushes
	unsigned char accepting[FASTATES];
	int startstate;
	int laststate;
	int finalpos;
	int stale;
	int initstate;                     // what the last makeinit returned
	int held;                          // a caller begins its matches in state 2
	int pins;                          // nonzero: never evicted from the cache
	int litlen;                        // a plain literal's length (its text is retext), or -1
	litsearch lit;                     // the literal (retext), when litlen >= 0
	litsearch must;                    // a text every match contains (owned), or none
	litsearch pre;                     // a text every match begins with (owned), or none
	long mustat;                       // the most bytes of a match before must, or -1
	posrow *pos;                       // finalpos + 1 rows, same block as the record
};

// Process-wide work storage (single-threaded): marks by stamp, so that a
// new marking costs nothing to clear; posscratch collects a set.
extern unsigned *posmarks;
extern unsigned markstamp;
extern int *posscratch;
extern int markcap;
extern int markcount;

void growmarks(int needed, const char *site);
void newmarks();
inline void markpos(int p)
{
	if (posmarks[p] != markstamp) {
		posmarks[p] = markstamp;
		posscratch[++markcount] = p;
	}
}
// Put the marked positions (none above maxpos) in descending order after
// their count.
void closeset(int maxpos);

// The run-time cache, in entry order; resetfacache empties it (tests).
extern fa **facache;
extern int nfacache;
void resetfacache();

// A node of an expression's parse tree (freerenodes frees them all).
Node *renodealloc(int k, Node *a, Node *b);
// The parser's node makers: past the size budget an expression is
// "regular expression too big".
Node *renode(int k, Node *a, Node *b);
Node *releaf(int k, Node *v);
// Named classes: the length of a [:name:] (letters only) at p, or 0; its
// members, or null when the name is unknown.
int namedclass(const char *p, const char **members);
// Intervals: the length of a well-formed n}, n,} or n,m} at p (just after
// the brace), or 0. A count above MAXREPEAT reads as MAXREPEAT + 1; hi is
// -1 when unbounded. repeatnode writes x{lo,hi} out as copies of x.
constexpr int MAXREPEAT = 255;
extern int reintervals;   // intervals the last reparse wrote out
int intervalat(const char *p, int *lo, int *hi);
Node *repeatnode(Node *x, int lo, int hi);
fa *buildfa(const char *re, int flag);
// The literal texts every match of e contains and begins with (owned, null
// when none is known); e is left as it was. A shortened text is still one.
struct refactors {
	char *must;
	char *pre;
	long mustat;   // the most bytes of a match before must, or -1: unbounded
};
refactors findfactors(const Node *e);
void discardfa(fa *f);
int makeinit(fa *f, int flag);
int cgoto(fa *f, int s, int c);
// For an automaton built from the start: the state of the plain start with
// the skipped prefix (position 0) put back, from which one pass over a
// subject tells whether a match begins anywhere in it. May flush (stale).
int anystart(fa *f);
int inclass(int c, const char *cl);
[[noreturn]] void retoobig(const char *site);
void setslot(fa *f, int slot, const int *set, const char *site);
void restart(fa *f, const char *site);
