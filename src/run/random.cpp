// The random generator behind rand() and srand(): the runtime's own
// recurrence (platform.h), so that sequences match the original programs
// exactly rather than whatever the C library gives.
#include "base/platform.h"
#include "run/random.h"

static uint64_t randstate = plat::randstart;

uint32_t randmax()
{
	return plat::randmax;
}

uint32_t randnext()
{
	return plat::randstep(&randstate);
}

void randseed(int seed)
{
	randstate = plat::randseedstate(seed);
}

void resetrandom()
{
	randstate = plat::randstart;
}
