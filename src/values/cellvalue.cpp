// Reading and writing values. Conversions are lazy and cached in the cell;
// writing a field marks the record stale and writing the record marks the
// fields stale, so splitting and rebuilding happen only when needed.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include "base/diag.h"
#include "base/options.h"
#include "records/records.h"
#include "values/cell.h"

void notscalar(Cell *vp, const char *verb)
{
	if (vp->flags & F_ARRAY)
		fatal("can't %s %s; it's an array name.", verb, vp->name);
	if (vp->flags & F_FUNC)
		fatal("can't %s %s; it's a function.", verb, vp->name);
	warning("funny variable %p: n=%s s=\"%s\" f=%g t=%o", (void *)vp, vp->name,
		vp->str, vp->num, (unsigned)vp->flags);
}

#ifdef KRELL_CHECKLEN
void checklen(const Cell *x)
{
	if (x->len != NOLEN && strlen(x->str) != x->len)
		fatal("can't happen: %s's text is %zu bytes, its kept length %u", x->name ? x->name : "a value",
		      strlen(x->str), (unsigned)x->len);
}
#endif

#if defined(__GLIBC__)
size_t textroom(char *p) { return p ? malloc_usable_size(p) : 0; }
#else
size_t textroom(char *) { return 0; }
#endif

// Release the string a cell owns. A number assigned over a string leaves
// the string in place (F_STR cleared), so ownership follows F_NOFREE here.
static inline void freestr(Cell *vp)
{
	if (!(vp->flags & (F_NOFREE | F_ARRAY | F_FUNC)))
		free(vp->str);
}

// A field's number, from its name: the digits makefields wrote.
static int fieldnumber(const Cell *vp)
{
	int n = 0;
	for (const char *p = vp->name; *p >= '0' && *p <= '9'; p++)
		n = n * 10 + (*p - '0');
	return n;
}

// The common first steps of setfval and setsval; returns the field number
// for a field (0 otherwise) for the trace line.
static int beforeset(Cell *vp)
{
	if ((vp->flags & (F_NUM | F_STR)) == 0)
		notscalar(vp, "assign to");
	if (vp->flags & F_FIELD) {
		// A field written while the record is split only in part: the
		// whole split first, so that NF is known and nothing undoes it.
		if (!fieldsvalid && prefixdone > 0)
			fldbld();
		recordvalid = false;
		int n = fieldnumber(vp);
		// NF is read as a number without a trace line of its own.
		double nf = (nfcell->flags & (F_NUM | F_ARRAY | F_FUNC)) == F_NUM ? nfcell->num : getfval(nfcell);
		if (n > nf)
			extendfields(n);
		return n;
	}
	if (vp->flags & F_RECORD) {
		stalefields();
		recordvalid = true;
	}
	return 0;
}

double setfval(Cell *vp, double f)
{
	int fld = beforeset(vp);
	if (fld && debuglevel)
		printf("setting field %d to %g\n", fld, f);
	vp->flags = (vp->flags & ~(F_STR | F_NUMQ)) | F_NUM;
	if (debuglevel)
		printf("setfval %p: %s = %g, t=%o\n", (void *)vp, vp->name, f, (unsigned)vp->flags);
	return vp->num = f;
}

char *setsval(Cell *vp, const char *s)
{
	if (debuglevel)
		printf("starting setsval %p: %s = \"%s\", t=%o\n", (void *)vp, vp->name, s,
		       (unsigned)vp->flags);
	int fld = beforeset(vp);
	if (fld && debuglevel)
		printf("setting field %d to %s (%p)\n", fld, s, (const void *)s);
	// A string the cell owns takes the new text in place when it has the
	// room and not much more (a line read into the same variable over and
	// over then allocates nothing); s may be part of it.
	size_t n = strlen(s) + 1;
	bool owned = !(vp->flags & (F_NOFREE | F_ARRAY | F_FUNC));
	size_t room = owned && leanmode ? textroom(vp->str) : 0;
	char *t = roomfor(room, n) ? (char *)memmove(vp->str, s, n) : tostring(s);
	takestring(vp, t, n - 1);
	if (debuglevel)
		printf("setsval %p: %s = \"%s (%p)\", t=%o\n", (void *)vp, vp->name, t, (void *)t,
		       (unsigned)vp->flags);
	return t;
}

double getfval(Cell *vp)
{
	if ((vp->flags & (F_NUM | F_STR)) == 0)
		notscalar(vp, "read value of");
	lazyrecord(vp);
	numready(vp);
	if (!(vp->flags & F_NUM)) {
		// A string read as a number once is a strnum from then on, as
		// input is, unless it is a constant.
		if (vp->flags & F_CONST)
			vp->num = numprefix(vp->str, nullptr);
		else if (!strnum(vp->str, &vp->num))
			vp->num = numprefix(vp->str, nullptr);
		else
			vp->flags |= F_NUM;
	}
	if (debuglevel)
		printf("getfval %p: %s = %g, t=%o\n", (void *)vp, vp->name, vp->num, (unsigned)vp->flags);
	return vp->num;
}

char *getsval(Cell *vp)
{
	if ((vp->flags & (F_NUM | F_STR)) == 0)
		notscalar(vp, "read value of");
	lazyrecord(vp);
	if (!(vp->flags & F_STR)) {
		// CONVFMT holding a number has no format text of its own yet
		const char *fmt = vp == convfmtcell ? "%.6g" : getCONVFMT();
		char *s = numtostr(vp->num, fmt);
		freestr(vp);
		settext(vp, s);
		vp->flags = (vp->flags & ~F_NOFREE) | F_STR;
	}
	if (debuglevel)
		printf("getsval %p: %s = \"%s (%p)\", t=%o\n", (void *)vp, vp->name, vp->str,
		       (void *)vp->str, (unsigned)vp->flags);
	return vp->str;
}
