// The three matchers. Each step is trans[state][byte]; cgoto runs only for
// a transition not yet built. The subject's terminating NUL is fed last, so
// `$` (a CHAR of value 0) matches only at the end. An expression that is a
// plain literal is searched for as a substring instead: its leftmost
// longest match is its first occurrence, which the C library finds many
// bytes at a time. Other expressions use their literal factors the same
// way: a subject without the text every match contains is refused at once,
// and no match begins before the first occurrence of the text every match
// begins with, so the automaton starts there.
#include <cstring>
#include "regex/fa.h"
#include "regex/regex.h"

const char *matchstart;
int matchlen;

// The start state, rebuilt first if the slots were flushed.
static int beginstate(fa *f)
{
	if (f->stale) {
		f->initstate = makeinit(f, f->fromstart);
		f->startstate = f->held ? 2 : f->initstate;
	}
	return f->startstate;
}

// The first occurrence of f's literal in subject, for a search that tries
// every start (a match anywhere, or pmatch on an expression anchored at
// each start it is given), or null. Only when f is a literal.
static const char *findliteral(const fa *f, const char *subject)
{
	return litfind(&f->lit, subject);
}

// No match at all can be found in subject: it lacks f's required text. The
// search for the prefix, when it is as long, tells as much.
static bool lacksmust(const fa *f, const char *subject)
{
	return f->must.text && f->must.len > f->pre.len && litfind(&f->must, subject) == nullptr;
}

// Move *p to the next position where a match may begin, false when there is
// none. A move leaves the subject's start, so the search goes on in the
// plain start state (slot 2 right after beginstate or nextstart).
static bool jumpstart(const fa *f, const unsigned char **p, int *s)
{
	if (f->pre.text == nullptr)
		return true;
	const unsigned char *q = (const unsigned char *)litfind(&f->pre, (const char *)*p);
	if (q == nullptr)
		return false;
	if (q != *p) {
		*p = q;
		*s = 2;
	}
	return true;
}

// Move *p past the bytes before which no match can begin, judged by the
// first occurrence of the required text (a match holds it at most mustat
// bytes in) and of the prefix; false when no match is left. Only right
// after beginstate.
[[gnu::noinline]] static bool skipfactors(const fa *f, const unsigned char **p, int *s)
{
	if (f->must.text && f->must.len > f->pre.len) {
		const char *from = (const char *)*p;
		const char *q = litfind(&f->must, from);
		if (q == nullptr)
			return false;
		if (f->mustat >= 0 && q - from > f->mustat) {
			*p = (const unsigned char *)(q - f->mustat);
			*s = 2;
		}
	}
	return jumpstart(f, p, s);
}

static inline bool skipahead(const fa *f, const unsigned char **p, int *s)
{
	return (f->must.text == nullptr && f->pre.text == nullptr) || skipfactors(f, p, s);
}

static const litsearch *required(const fa *f)
{
	return f->litlen > 0 ? &f->lit : f->must.text ? &f->must : nullptr;
}

bool hasrequired(const fa *f)
{
	return required(f) != nullptr;
}

const char *findrequired(const fa *f, const char *s, const char *e)
{
	return litfindspan(required(f), s, e);
}

// pmatch and nonemptymatch for a literal: matchlen stays -1 without a match.
static int literalmatch(const fa *f, const char *subject)
{
	const char *q = findliteral(f, subject);
	if (q == nullptr)
		return 0;
	matchstart = q;
	matchlen = f->litlen;
	return 1;
}

[[gnu::aligned(64)]] int rematch(fa *f, const char *subject)
{
	if (f->litlen >= 0 && !f->fromstart)
		return findliteral(f, subject) != nullptr;
	const unsigned char *p = (const unsigned char *)subject;
	int s = beginstate(f);
	// Bytes before the first match can begin leave the unanchored automaton
	// in its plain start state; one anchored at the subject's start cannot
	// begin later.
	if (f->fromstart ? lacksmust(f, subject) : !skipahead(f, &p, &s))
		return 0;
	if (f->accepting[s])
		return 1;
	for (;; p++) {
		// A byte whose built step stays in this (not accepting) state
		// changes nothing: runs of them, the common case before a match
		// can begin, are passed in a tight loop.
		const unsigned char *row = f->trans[s];
		while (row[*p] == s && *p != 0)
			p++;
		int c = *p;
		int ns = row[c];
		if (ns == 0)
			ns = cgoto(f, s, c);
		s = ns;
		if (f->accepting[s])
			return 1;
		if (c == 0)
			return 0;
	}
}

// The length of the longest match anchored at start beginning in state s,
// or best if there is none (best is -1, or 0 left by an earlier position).
// *work grows by the bytes read. A run of bytes whose built step stays in
// the state (the digits of [0-9]+) is passed in a tight loop: an accepting
// state accepts at each of them, and the last is the one that counts.
[[gnu::always_inline]] static inline int longest(fa *f, int s, const unsigned char *start,
						 int best, long *work)
{
	for (const unsigned char *p = start;; p++) {
		const unsigned char *row = f->trans[s];
		while (row[*p] == s && *p != 0)
			p++;
		if (f->accepting[s])
			best = (int)(p - start);
		int c = *p;
		int ns = row[c];
		if (ns == 0)
			ns = cgoto(f, s, c);
		s = ns;
		if (s == 1 || c == 0) {
			*work += p - start;
			if (s != 1 && f->accepting[s])
				best = (int)(p - start);
			return best;
		}
	}
}

// Whether a match begins anywhere at or after p (past the subject's start):
// one pass from the unanchored start.
static bool matchleft(fa *f, const unsigned char *p)
{
	int s = anystart(f);
	for (;; p++) {
		if (f->accepting[s])
			return true;
		int c = *p;
		int ns = f->trans[s][c];
		if (ns == 0)
			ns = cgoto(f, s, c);
		s = ns;
		if (c == 0)
			return f->accepting[s];
	}
}

// Trying every start costs the square of the subject's length when the
// tries run far and fail (match(s, "a*c") on a long run of a's). Once the
// tries have read more than a few times the bytes stepped over, one pass
// (linear) tells whether any match is left; only a search that has one
// goes on.
static bool givingup(fa *f, long work, const unsigned char *subject, const unsigned char *p,
		     bool *checked)
{
	if (*checked || work <= 4 * (p - subject) + 32 || !f->fromstart)
		return false;
	*checked = true;
	return !matchleft(f, p + 1);
}

// From the plain start state, a byte whose transition is already built and
// leads to the dead state starts no match: such positions are stepped over
// without entering longest (it would hand back its best unchanged).
static const unsigned char *skipdead(const fa *f, const unsigned char *p)
{
	if (f->accepting[2])
		return p;
	const unsigned char *row = f->trans[2];
	while (*p != 0 && row[*p] == 1)
		p++;
	return p;
}

// The plain start state for the next start position.
static int nextstart(fa *f, const char *site)
{
	if (f->stale)
		restart(f, site);
	return 2;
}

// The leftmost match of f in subject, the longest there: 1, with
// matchstart and matchlen set, or 0. NONEMPTY passes over empty matches
// (split and field splitting want only separators that take something).
template <bool NONEMPTY>
static int leftmost(fa *f, const char *subject)
{
	const unsigned char *p = (const unsigned char *)subject;
	if constexpr (!NONEMPTY)
		matchstart = subject;
	matchlen = -1;
	if (f->litlen >= (NONEMPTY ? 1 : 0) && f->fromstart)
		return literalmatch(f, subject);
	int s = beginstate(f);
	if (!skipahead(f, &p, &s))
		return 0;
	long work = 0;
	bool checked = false;
	for (;;) {
		if (s == 2)
			p = skipdead(f, p);
		if (NONEMPTY && *p == 0)
			return 0;
		matchlen = longest(f, s, p, matchlen, &work);
		if (matchlen > (NONEMPTY ? 0 : -1)) {
			matchstart = (const char *)p;
			return 1;
		}
		if ((!NONEMPTY && *p == 0) || givingup(f, work, (const unsigned char *)subject, p, &checked))
			return 0;
		s = nextstart(f, NONEMPTY ? "out of state space" : "out of space in pmatch");
		if (p++, !jumpstart(f, &p, &s))
			return 0;
	}
}

// The matchers' loops are the hottest of many programs: each starts on a
// cache line of its own, so that where the linker puts it (which moves
// with every change elsewhere) cannot split a loop across two lines.
[[gnu::aligned(64)]] int pmatch(fa *f, const char *subject)
{
	return leftmost<false>(f, subject);
}

[[gnu::aligned(64)]] int nonemptymatch(fa *f, const char *subject)
{
	return leftmost<true>(f, subject);
}
