// What differs between the two builds, and nothing else. KRELL16 selects
// the 16-bit build (krell): 16-bit ints where they show, 16-bit hash
// arithmetic, the 15-bit random generator, its math error reports and the
// DOS pipe emulation. Every other file reads the same for both builds.
#pragma once
#include <cmath>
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
constexpr const char *version = "1.0 (2026-12-12)";

// The C int and long of the build, where their width is observable.
using kint = std::conditional_t<is16, int16_t, int32_t>;
using klong = std::conditional_t<is16, int32_t, int64_t>;
using khash = std::conditional_t<is16, uint16_t, uint32_t>;

constexpr int kint_max = is16 ? INT16_MAX : INT32_MAX;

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
