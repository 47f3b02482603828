// The lean forms of $x where x is a value leaf ($1, $i) or NF ($NF): the
// field's number read in place and the record split before the field is
// taken, $i's only as far as field i when it can be (splitprefix). A
// field at or below the split's last needs no note (fieldcell notes only
// those above it, which the next split must clear), so it is taken from
// the table directly. $0, a number below 1 and a field beyond the table
// go to the general handler.
#include "base/platform.h"
#include "front/node.h"
#include "lean/lean.h"
#include "records/records.h"
#include "run/handlers.h"
#include "run/run.h"
#include "values/cell.h"

namespace {

template <bool NF>
Cell *fieldlean(Node *n)
{
	checkstack();
	Node *a = n->opnd[0];
	activenode = a;
	Cell *x;
	if constexpr (NF) {
		if (!fieldsvalid)
			fldbld();
		x = nfcell;
	} else {
		x = leafcell(a);
		if (x->flags & (F_FIELD | F_RECORD)) [[unlikely]]
			freshleaf(x);
	}
	int m = plat::toint(leannum(x));
	if (m < 1 || m > nfieldcells) [[unlikely]] {
		activenode = n;
		Cell *f = fieldref(n->opnd, INDIRECT);
		lazyrecord(f);
		return f;
	}
	if (!fieldsvalid && !(prefixon && (m <= prefixdone || splitprefix(m))))
		fldbld();
	Cell *f = m <= lastfield ? fldtab[m] : fieldcell(m);
	f->kind = K_CELL;
	f->subkind = S_FIELD;
	return f;
}

template <bool NF>
double fieldnum(Node *n)
{
	Cell *f = fieldlean<NF>(n);
	numready(f);
	return (f->flags & F_NUM) ? f->num : getfval(f);
}

} // namespace

bool leanfield(Node *n)
{
	Node *a = n->opnd[0];
	if (isrecordnode(n) || a == nullptr)
		return false;
	if (isvalue(a)) {
		n->eval = fieldlean<false>;
		n->num = fieldnum<false>;
		return true;
	}
	if (a->kind == VARNF && a->ncls == N_EXPR) {
		n->eval = fieldlean<true>;
		n->num = fieldnum<true>;
		return true;
	}
	return false;
}

void leanfieldnames(void (*add)(const void *form, const char *name))
{
	add((const void *)fieldlean<false>, "fieldlean");
	add((const void *)fieldnum<false>, "fieldnum");
	add((const void *)fieldlean<true>, "fieldlean");
	add((const void *)fieldnum<true>, "fieldnum");
}
