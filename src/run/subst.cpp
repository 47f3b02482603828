// sub and gsub. The result is built in one buffer kept from call to call:
// it is written only after every operand has run, so a call nested in an
// operand is done with it by then. The replacement is read once per call
// into its literal bytes (escapes resolved) and the places where the
// matched text goes, so each match costs two copies and no scan of it.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include "base/diag.h"
#include "base/growbuf.h"
#include "front/node.h"
#include "records/records.h"
#include "regex/regex.h"
#include "run/handlers.h"
#include "run/hold.h"
#include "run/run.h"
#include "values/cell.h"

namespace {

char *rbuf;   // the result being built
int rsize;
char *rpos;
const char *rwhat;   // "sub" or "gsub", for the out-of-memory messages

// The replacement: literal text, and the offsets in it where & stands.
std::string repltext;
std::vector<size_t> amps;

void room(size_t n)
{
	long need = (long)(rpos - rbuf) + (long)n + 1;
	if (need > rsize)
		growbuf(&rbuf, &rsize, need, recordsize, &rpos, rwhat);
}

void startresult(const char *what)
{
	rwhat = what;
	if (rbuf == nullptr) {
		rbuf = (char *)malloc((size_t)recordsize);
		if (rbuf == nullptr)
			fatal("out of memory in %s", what);
		rsize = recordsize;
	}
	rpos = rbuf;
}

// n bytes to the result, its room made: one byte (the commonest text
// between matches, and the commonest replacement) without a call.
inline void copyin(const char *p, size_t n)
{
	if (n == 1)
		*rpos = *p;
	else
		memcpy(rpos, p, n);
	rpos += n;
}

void put(const char *p, size_t n)
{
	room(n);
	copyin(p, n);
}

// & is the matched text; a backslash escapes it as the table of replescape
// says: \\\& gives \&, \\& gives \ and then the matched text, \\x gives \\,
// \& gives &, and a backslash before anything else stays.
void readrepl(const char *r)
{
	repltext.clear();
	amps.clear();
	for (const char *p = r; *p;) {
		if (*p == '&') {
			amps.push_back(repltext.size());
			p++;
		} else if (*p != '\\') {
			repltext += *p++;
		} else if (p[1] == '\\' && p[2] == '\\' && p[3] == '&') {
			repltext += "\\&";
			p += 4;
		} else if (p[1] == '\\' && p[2] == '&') {
			repltext += '\\';
			p += 2;
		} else if (p[1] == '\\') {
			repltext += "\\\\";
			p += 2;
		} else if (p[1] == '&') {
			repltext += '&';
			p += 2;
		} else {
			repltext += '\\';
			p++;
		}
	}
}

void putrepl(const char *m, int mlen)
{
	if (amps.empty()) {   // plain text, the common replacement
		put(repltext.data(), repltext.size());
		return;
	}
	size_t len = mlen > 0 ? (size_t)mlen : 0;
	room(repltext.size() + amps.size() * len);
	size_t from = 0;
	for (size_t at : amps) {
		memcpy(rpos, repltext.data() + from, at - from);
		rpos += at - from;
		memcpy(rpos, m, len);
		rpos += len;
		from = at;
	}
	memcpy(rpos, repltext.data() + from, repltext.size() - from);
	rpos += repltext.size() - from;
}

// One match at a time from the current position p; the flag keeps an empty
// match right after a non-empty one from being replaced (b* on abc: -a-c-).
int gsubloop(fa *f, const char *p)
{
	int count = 0;
	bool lastnonempty = false;
	for (;;) {
		if (matchlen == 0 && *matchstart != '\0') {
			put(p, (size_t)(matchstart - p));
			p = matchstart;
			if (!lastnonempty) {
				count++;
				putrepl(matchstart, 0);
			}
			put(p, 1);
			p++;
			lastnonempty = false;
		} else {
			count++;
			put(p, (size_t)(matchstart - p));
			putrepl(matchstart, matchlen);
			p = matchstart + matchlen;
			if (matchlen == 0 || *p == '\0')
				return count;
			lastnonempty = true;
		}
		if (!pmatch(f, p)) {
			put(p, strlen(p));
			return count;
		}
	}
}

// Both handlers: operands in the order target, expression, replacement.
// The target's string is taken first and copied if a later operand could
// change it; the target, when an element, is pinned so that it can still
// be assigned if that operand deletes it.
int substitute(Node **a, bool global)
{
	Cell *x = evalnode(a[3]);
	HeldCell xh(a[3], x);
	bool xtemp = istemp(x);
	bool dynamic = ptoi(a[0]) != 0;
	bool risky = mayinterfere(a[2]) || (dynamic && mayinterfere(a[1]));
	HeldText t(x, risky);
	fa *f;
	if (dynamic) {
		Cell *y = evalnode(a[1]);
		f = makedfa(getsval(y), 1);
		tempfree(y);
	} else {
		f = nptofa(a[1]);
	}
	HeldFa heldfa(f);
	Cell *r = evalnode(a[2]);
	// Its string first: nothing may run between a match and its use.
	const char *rs = strval(r);
	int count = 0;
	if (pmatch(f, t.s)) {
		startresult(global ? "gsub" : "sub");
		readrepl(rs);
		if (global) {
			int saved = getstartstate(f);
			setstartstate(f, 2);
			count = gsubloop(f, t.s);
			setstartstate(f, saved);
		} else {
			count = 1;
			put(t.s, (size_t)(matchstart - t.s));
			putrepl(matchstart, matchlen);
			const char *rest = matchstart + matchlen;
			put(rest, strlen(rest));
		}
		*rpos = '\0';
		setsval(x, rbuf);
	}
	tempfree(r);
	if (xtemp)
		freetemp(x);
	return count;
}

} // namespace

Cell *sub(Node **a, int)
{
	return substitute(a, false) ? truecell : falsecell;
}

Cell *gsub(Node **a, int)
{
	int n = substitute(a, true);
	Cell *t = newtemp();
	setnum(t, n);
	return t;
}
