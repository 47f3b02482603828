// The matcher for record separators: the leftmost-longest non-empty match
// in a span of input bytes that more bytes may follow. A match is reported
// only when more input cannot change it: its scan died, or reached a state
// that can only accept, or the input ended. Otherwise the caller reads more
// and searches again from the first start still open. Matching begins in
// the plain start state (a `^` never matches); at the end of the input the
// end marker is fed, so a `$` matches there.
#include "regex/fa.h"
#include "regex/regex.h"

// The plain start state, rebuilt after a flush.
static int plainstart(fa *f)
{
	if (f->stale)
		restart(f, "out of space in pmatch");
	return 2;
}

// The first byte at or after p where a match may begin, judged by the text
// every match contains, at most mustat bytes in: an occurrence not in
// [p, e) may still end beyond e, unless the input ends there.
static const char *skipmust(const fa *f, const char *p, const char *e, bool ateof)
{
	if (f->must.text == nullptr || f->mustat < 0)
		return p;
	const char *q = litfindspan(&f->must, p, e);
	if (q == nullptr) {
		if (ateof)
			return e;
		q = e - (f->must.len - 1);
	}
	return q - p > f->mustat ? q - f->mustat : p;
}

int spanmatch(fa *f, const char *s, const char *e, bool ateof, const char **at, long *len)
{
	if (f->litlen > 0) {
		// A plain literal: its first occurrence.
		const char *q = litfindspan(&f->lit, s, e);
		if (q) {
			*at = q;
			*len = f->litlen;
			return 1;
		}
		long keep = ateof ? 0 : f->litlen - 1;
		*at = e - s > keep ? e - keep : s;
		return 0;
	}
	const unsigned char *p = (const unsigned char *)skipmust(f, s, e, ateof);
	const unsigned char *end = (const unsigned char *)e;
	for (; p < end; p++) {
		int st = plainstart(f);
		const unsigned char *row = f->trans[2];
		while (p < end && row[*p] == 1)
			p++;                    // bytes that begin no match
		if (p == end)
			break;
		long best = 0;
		for (const unsigned char *q = p;; q++) {
			if (q == end && !ateof) {
				*at = (const char *)p;
				return 0;       // undecided until more input comes
			}
			int c = q < end ? *q : 0;
			int ns = f->trans[st][c];
			if (ns == 0)
				ns = cgoto(f, st, c);
			st = ns;
			if (st == 1)
				break;
			if (f->accepting[st]) {
				best = q + (c != 0 || q < end) - p;
				if (f->sets[st][0] == 1)
					break;  // only the end is left: nothing longer
			}
			if (q == end)
				break;
		}
		if (best > 0) {
			*at = (const char *)p;
			*len = best;
			return 1;
		}
	}
	*at = e;
	return 0;
}
