// Programs that only print the records matching one regular expression
// (`/re/`, `/re/ { print $1, NR }`) read their input as grep does: the
// records in the input buffer before the first occurrence of a text every
// match contains are counted and passed over without becoming $0. Nothing
// in such a program can see them: it has no BEGIN or END, its one action
// reads no input, and a record passed over would fail the pattern.
#include <cstring>
#include "front/node.h"
#include "io/inbuf.h"
#include "records/records.h"
#include "regex/regex.h"
#include "values/cell.h"

// A variable, a constant or NF.
static bool leaf(const Node *x)
{
	return isvalue(x) || x->kind == VARNF;
}

// A print of leaves and fields numbered by leaves to standard output:
// nothing in it can read input.
static bool plainprint(const Node *s)
{
	if (s == nullptr || s->next != nullptr || s->kind != PRINT || s->opnd[1] != nullptr)
		return false;
	for (const Node *x = s->opnd[0]; x; x = x->next)
		if (!leaf(x) && !(x->kind == INDIRECT && leaf(x->opnd[0])))
			return false;
	return true;
}

const fa *recordfilter(const Node *root)
{
	if (root == nullptr || root->kind != PROGRAM || root->opnd[0] || root->opnd[2])
		return nullptr;
	const Node *rule = root->opnd[1];
	if (rule == nullptr || rule->next || rule->kind != PASTAT || !plainprint(rule->opnd[1]))
		return nullptr;
	// The parser's truth test of `/re/`: ($0 ~ re) != "".
	const Node *p = rule->opnd[0];
	if (p == nullptr || isvalue(p) || p->kind != NE || !isvalue(p->opnd[1])
	    || leafcell(p->opnd[1]) != nullcell)
		return nullptr;
	const Node *m = p->opnd[0];
	if (isvalue(m) || m->kind != MATCH || ptoi(m->opnd[0]) != 0 || !isrecordnode(m->opnd[1]))
		return nullptr;
	const fa *f = nptofa(m->opnd[2]);
	return hasrequired(f) ? f : nullptr;
}

// Separators counted 64 bytes a step in 16-byte vectors, whose lanes (a
// count per byte position) are summed before they can wrap: a lane gains
// at most 4 a step, and a run has at most 63 steps.
typedef unsigned char bytes16 __attribute__((vector_size(16)));

static inline bytes16 load16(const char *p)
{
	bytes16 v;
	memcpy(&v, p, sizeof v);
	return v;
}

static long countbyte(const char *p, const char *e, char c)
{
	long n = 0;
	bytes16 want = (bytes16){} + (unsigned char)c;
	for (long blocks = (e - p) / 64; blocks > 0;) {
		long run = blocks < 63 ? blocks : 63;
		blocks -= run;
		bytes16 lanes = {};
		for (const char *stop = p + 64 * run; p < stop; p += 64) {
			// A match compares as all ones, -1.
			lanes -= (bytes16)(load16(p) == want);
			lanes -= (bytes16)(load16(p + 16) == want);
			lanes -= (bytes16)(load16(p + 32) == want);
			lanes -= (bytes16)(load16(p + 48) == want);
		}
		for (int i = 0; i < 16; i++)
			n += lanes[i];
	}
	for (; p < e; p++)
		n += *p == c;
	return n;
}

long skipunmatched(FILE *fh, int sep, const fa *f)
{
	const char *p = inbuf::begin(fh), *e = inbuf::end(fh);
	if (p >= e)
		return 0;
	// Whole records only: those before the one the text begins in, or
	// every one that ends in the buffer.
	const char *q = findrequired(f, p, e);
	const char *last = inbuf::lastof(p, (size_t)((q ? q : e) - p), sep);
	if (last == nullptr)
		return 0;
	long n = countbyte(p, last + 1, (char)sep);
	inbuf::consume(fh, (size_t)(last + 1 - p));
	return n;
}
