// The random generators of the two builds. Sequences must match the
// original programs exactly, so both recurrences are written out here
// rather than taken from the C library.
#include "main/platform.h"
#include "run/random.h"

// krell32 starts at 0, krell at 1; krell uses only the low 32 bits.
static uint64_t randstate = plat::is16 ? 1 : 0;

uint32_t randmax()
{
	return plat::is16 ? 32767 : 2147483647;
}

uint32_t randnext()
{
	if (plat::is16) {
		uint32_t s = (uint32_t)randstate * 214013u + 2531011u;
		randstate = s;
		return (s >> 16) & 0x7fff;
	}
	randstate = randstate * 0x5DEECE66DULL + 11;
	return (uint32_t)(randstate >> 16) & 0x7fffffff;
}

// The seed's own width only: 32 bits (upper half 0) in krell32, the
// 16-bit unsigned value in krell.
void randseed(int seed)
{
	if (plat::is16)
		randstate = (uint16_t)seed;
	else
		randstate = (uint32_t)seed;
}
