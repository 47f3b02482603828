// What differs between the two builds, and nothing else. KRELL16 selects
// the 16-bit build (krell): 16-bit ints where they show, 16-bit hash
// arithmetic and table sizes, the 15-bit random generator, its math error
// reports and its size limits; KRELL_DOSPIPES compiles in the DOS pipe
// emulation. Every build decision is a constant or an operation here:
// every other file reads the same for both builds. Only src/run/pipes.cpp
// may read dospipes: krell-dospipes shares krell's other objects.
#pragma once
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <climits>
#include <limits>
#include <type_traits>

#ifndef KRELL16
#define KRELL16 0
#endif
#ifndef KRELL_DOSPIPES
#define KRELL_DOSPIPES 0   // real pipes unless the build asks for the emulation
#endif

namespace plat {

constexpr bool is16 = KRELL16;
constexpr bool dospipes = KRELL_DOSPIPES;
// What --version says of the build, after the version line.
constexpr const char *buildline = is16 ? "build: krell, the 16-bit build (16-bit int, 32-bit long)"
				       : "build: krell32, the native build (32-bit int, 64-bit long)";

// The C int and long of the build, where their width is observable.
using kint = std::conditional_t<is16, int16_t, int32_t>;
using klong = std::conditional_t<is16, int32_t, int64_t>;
using khash = std::conditional_t<is16, uint16_t, uint32_t>;

constexpr int kint_max = is16 ? INT16_MAX : INT32_MAX;

// The largest buffer, and so the longest text, the build can address
// (the 16-bit build's sizes are 16-bit ints).
constexpr int64_t maxtext = is16 ? INT16_MAX : INT32_MAX;
// Does a text of len bytes fit, with its NUL?
inline bool textfits(size_t len) { return len < (size_t)maxtext; }

// Field cells: the 16-bit build's field numbers are ints; elsewhere a cell
// costs some 60 bytes, so a million fields are fine and a billion would
// exhaust memory: the table stops well before.
constexpr long maxfields = is16 ? INT16_MAX : 1L << 24;

// Symbol tables grow fourfold; the 16-bit build's counts stop them at 12800
// buckets.
inline bool tablegrows(int size) { return !is16 || (long)size * 4 <= 12800; }

// Named streams open at once, the three standard ones among them: the
// 16-bit build's table has 20 entries; krell32 takes as many as the
// process may have descriptors.
constexpr int maxstreams = is16 ? 20 : INT_MAX;

// Positions of one compiled expression: the 16-bit build's record with its
// position rows had to fit one 64 KB block.
constexpr int maxpositions = is16 ? 5700 : 250000;

// Only the 16-bit build's runtime reports mathematics errors (a line of
// its own, then the interpreter's warning); krell32 passes inf and nan on.
constexpr bool mathreports = is16;

// The random generators of the two runtimes, written out so that the
// sequences match exactly: krell32 a 48-bit style multiplier on a 64-bit
// state with 31-bit results, starting at 0; krell a 32-bit state with
// 15-bit results, starting at 1.
constexpr uint32_t randmax = is16 ? 32767 : 2147483647;
constexpr uint64_t randstart = is16 ? 1 : 0;
inline uint32_t randstep(uint64_t *state)
{
	if constexpr (is16) {
		uint32_t s = (uint32_t)*state * 214013u + 2531011u;
		*state = s;
		return (s >> 16) & 0x7fff;
	}
	*state = *state * 0x5DEECE66DULL + 11;
	return (uint32_t)(*state >> 16) & 0x7fffffff;
}
// The state a seed gives: its own width only, 32 bits in krell32, the
// 16-bit unsigned value in krell.
inline uint64_t randseedstate(int seed)
{
	return is16 ? (uint64_t)(uint16_t)seed : (uint64_t)(uint32_t)seed;
}

// A number truncated toward zero, saturated to [lo, hi]; NaN gives 0.
// The one place a double becomes a machine integer: no undefined behaviour.
inline int64_t satconv(double d, int64_t lo, int64_t hi)
{
	if (std::isnan(d))
		return 0;
	if (d <= (double)lo)
		return lo;
	if (d >= (double)hi)
		return hi;
	return (int64_t)d;
}

// To the build's long: krell32 saturates to 64 bits, krell to 32.
inline klong tolong(double d)
{
	return (klong)satconv(d, std::numeric_limits<klong>::min(),
			      std::numeric_limits<klong>::max());
}

// To the build's int: krell32 saturates to 32 bits; krell saturates to
// 32 bits and keeps the low 16 (as a 16-bit int would).
inline int toint(double d)
{
	int64_t v = satconv(d, INT32_MIN, INT32_MAX);
	if constexpr (is16)
		return (int16_t)(uint16_t)(uint32_t)(int32_t)v;
	return (int)v;
}

// The low bits of a value's 64-bit integer, for printf's o u x X c
// (-1 and 4294967295 both print ffffffff with %x).
inline uint64_t tobits(double d)
{
	int64_t v = satconv(d, INT64_MIN, INT64_MAX);
	if constexpr (is16)
		return (uint16_t)(uint32_t)(int32_t)satconv(d, INT32_MIN, INT32_MAX);
	return (uint64_t)v;
}

} // namespace plat
