// growbuf: the one way a text buffer grows. The new size is computed so it
// cannot wrap: a size the program cannot have is an allocation failure.
#include <cstdint>
#include <cstdlib>
#include "base/diag.h"
#include "base/growbuf.h"
#include "base/platform.h"

static constexpr int64_t maxbufsize = plat::maxtext;

// g++ 12 takes the offset computed before realloc for a use after it.
#pragma GCC diagnostic ignored "-Wuse-after-free"

int growbuf(char **buf, int *size, long needed, int quantum, char **pos, const char *what)
{
	if (*size >= needed)
		return 1;
	int64_t n = needed;
	if (quantum > 0 && n % quantum != 0)
		n = (n / quantum + 1) * quantum;
	if (n > maxbufsize && needed <= maxbufsize)
		n = maxbufsize;   // rounding never refuses a size the build can hold
	char *old = *buf;
	size_t off = pos ? (size_t)(*pos - old) : 0;
	char *nb = n <= maxbufsize ? (char *)realloc(old, (size_t)n) : nullptr;
	if (nb == nullptr) {
		if (what)
			fatal("out of memory in %s", what);
		return 0;
	}
	*buf = nb;
	*size = (int)n;
	if (pos)
		*pos = nb + off;
	return 1;
}
