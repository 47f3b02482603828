// growbuf: the one way a text buffer grows. The new size is computed so it
// cannot wrap: a size the program cannot have is an allocation failure.
#include <cstdint>
#include <cstdlib>
#include "krell.h"

// The largest buffer a build can address (the 16-bit build's sizes are
// 16-bit ints).
static constexpr int64_t maxbufsize = plat::is16 ? INT16_MAX : INT32_MAX;

int growbuf(char **buf, int *size, long needed, int quantum, char **pos, const char *what)
{
	if (*size >= needed)
		return 1;
	int64_t n = needed;
	if (quantum > 0 && n % quantum != 0)
		n = (n / quantum + 1) * quantum;
	char *nb = nullptr;
	ptrdiff_t off = pos ? *pos - *buf : 0;
	if (n <= maxbufsize)
		nb = (char *)realloc(*buf, (size_t)n);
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
