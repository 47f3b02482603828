// Bytes handed back to input streams (see inbuf.h). Only a record separator
// that is a regular expression hands bytes back, and only when its match
// crossed the end of the stream's buffer, so the list is short and mostly
// empty.
#include <cstdlib>
#include "base/diag.h"
#include "io/inbuf.h"

namespace inbuf {

int nheld;
static held *list;
static int cap;

held *heldfor(FILE *fh)
{
	for (int i = 0; i < nheld; i++)
		if (list[i].fh == fh)
			return &list[i];
	return nullptr;
}

void drop(held *h)
{
	free(h->p);
	*h = list[--nheld];
}

void unread(FILE *fh, const char *p, size_t n)
{
	if (n == 0)
		return;
	held *h = heldfor(fh);
	size_t rest = h ? h->len - h->off : 0;
	char *b = (char *)malloc(n + rest);
	if (b == nullptr)
		fatal("out of memory in readrec 4");
	memcpy(b, p, n);
	if (h) {
		memcpy(b + n, h->p + h->off, rest);
		free(h->p);
	} else {
		if (nheld == cap) {
			int ncap = cap ? 2 * cap : 4;
			held *l = (held *)realloc(list, (size_t)ncap * sizeof(held));
			if (l == nullptr)
				fatal("out of memory in readrec 4");
			list = l;
			cap = ncap;
		}
		h = &list[nheld++];
		h->fh = fh;
	}
	h->p = b;
	h->off = 0;
	h->len = n + rest;
}

void forget(FILE *fh)
{
	if (held *h = holding(fh))
		drop(h);
}

} // namespace inbuf
