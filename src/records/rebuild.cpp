// recbld: $0 rebuilt from fields 1 to NF joined by OFS, into recordbuf,
// when $0 is read after a field was assigned (recordvalid off). Field texts
// are taken as they stand: a rebuild never splits the record it replaces.
#include <cstdlib>
#include <cstring>
#include "base/options.h"
#include "records/records.h"
#include "values/cell.h"

namespace {

struct Out {
	char *buf;
	int size;
	long len;
};

// Room for n more bytes and the reserve the step asks for.
inline void add(Out &o, const char *s, size_t n, int reserve, const char *tag)
{
	long need = o.len + (long)n + reserve;
	if (need > o.size)
		growrecord(&o.buf, &o.size, need, tag);
	memcpy(o.buf + o.len, s, n);
	o.len += (long)n;
	o.buf[o.len] = '\0';   // a string at every step
}

// The same for one byte (a one-byte OFS, the usual case): no call.
inline void addbyte(Out &o, char c, int reserve, const char *tag)
{
	long need = o.len + 1 + reserve;
	if (need > o.size)
		growrecord(&o.buf, &o.size, need, tag);
	o.buf[o.len++] = c;
	o.buf[o.len] = '\0';
}

// A field's kept length, or its text measured (with leanmode only).
inline size_t fieldlen(Cell *c)
{
	checklen(c);
	return c->len != NOLEN ? c->len : strlen(c->str);
}

// The common rebuild, with leanmode: every field's length is measured
// first (texts made for fields holding numbers, in order), and when the
// whole record fits the buffer as it stands the fields and separators are
// copied with no test of room. False when it does not fit: the loop of
// recbld then grows the buffer step by step, as the messages name them.
bool joinfitting(Out &o, int last, double nf, const char *ofs, size_t ofslen)
{
	size_t total = 0;
	Cell **tab = fldtab;
	for (int i = 1; i <= last; i++) {
		Cell *c = tab[i];
		if (!(c->flags & F_STR))
			getsval(c);
		total += fieldlen(c);
	}
	bool trailing = last < nf;   // NF has a fraction: a separator ends it
	total += ((size_t)last - 1 + trailing) * ofslen;
	// Room for one more separator: every field is followed by one, and the
	// last field's is taken back.
	if (total + ofslen + 2 > (size_t)o.size)
		return false;
	char *d = o.buf;
	for (int i = 1; i <= last; i++) {
		Cell *c = tab[i];
		size_t n = fieldlen(c);
		memcpy(d, c->str, n);
		d += n;
		if (ofslen == 1)
			*d = *ofs;
		else
			memcpy(d, ofs, ofslen);
		d += ofslen;
	}
	if (!trailing)
		d -= ofslen;
	*d = '\0';
	o.len = d - o.buf;
	return true;
}

} // namespace

void recbld()
{
	if (recordvalid)
		return;
	Out o{recordbuf, recordsize, 0};
	const char *ofs = getOFS();
	size_t ofslen = strlen(ofs);
	double nf = numval(nfcell);
	// Grow the table once, up front: an NF too large for it fails at once.
	if (nf > nfieldcells)
		growfields(nf > INT32_MAX ? INT32_MAX : (int)nf);
	// Fields 1 to the whole number at or below NF; a separator follows
	// each one below NF (after the last too, when NF has a fraction).
	int last = nf >= 1 ? (int)nf : 0;
	bool joined = leanmode && fieldsvalid && last > 0 && joinfitting(o, last, nf, ofs, ofslen);
	for (int i = 1; i <= last && !joined; i++) {
		Cell *c = fldtab[i];
		// getsval's trace shows each field read, when tracing.
		bool direct = (c->flags & F_STR) && (leanmode || !fieldsvalid);
		const char *s = direct ? c->str : getsval(c);
		add(o, s, textlen(c), 1, "recbld 1");
		if (i < nf && ofslen == 1)
			addbyte(o, *ofs, 2, "recbld 2");
		else if (i < nf)
			add(o, ofs, ofslen, 2, "recbld 2");
	}
	if (o.len + 2 > o.size)
		growrecord(&o.buf, &o.size, o.len + 2, "recbld 3");
	o.buf[o.len] = '\0';
	if (debuglevel)
		printf("in recbld inputFS=%s, fldtab[0]=%p\n", inputFS, (void *)fldtab[0]);
	recordbuf = o.buf;
	recordsize = o.size;
	recordnonl = false;
	Cell *r = fldtab[0];
	if (!(r->flags & F_NOFREE))
		free(r->str);
	settext(r, recordbuf, (size_t)o.len);
	r->flags = F_RECORD | F_STR | F_NOFREE;
	if (debuglevel) {
		printf("in recbld inputFS=%s, fldtab[0]=%p\n", inputFS, (void *)fldtab[0]);
		printf("recbld = |%s|\n", recordbuf);
	}
	recordvalid = true;
}
