// Fixed notation by integer arithmetic: |v| is m * 2^-k with m < 2^53, so
// |v| * 10^prec is m * 10^prec / 2^k, whose quotient and remainder a
// 128-bit integer holds exactly for prec <= 17. The remainder against
// half of 2^k rounds the quotient, halves to even.
#include "run/fixed.h"
#include <cmath>
#include <cstdint>
#include <cstring>

using u128 = unsigned __int128;

static const uint64_t pow10tab[18] = {
	1ULL, 10ULL, 100ULL, 1000ULL, 10000ULL, 100000ULL, 1000000ULL, 10000000ULL,
	100000000ULL, 1000000000ULL, 10000000000ULL, 100000000000ULL,
	1000000000000ULL, 10000000000000ULL, 100000000000000ULL,
	1000000000000000ULL, 10000000000000000ULL, 100000000000000000ULL,
};

// |v| * 10^prec rounded to an integer; false when it does not fit.
static bool scaled(double v, int prec, u128 *q)
{
	int e;
	double f = frexp(fabs(v), &e);   // |v| = f * 2^e, f in [0.5, 1)
	if (e > 64)
		return false;
	uint64_t m = (uint64_t)ldexp(f, 53);   // exact: f has 53 bits
	int k = 53 - e;                        // |v| = m * 2^-k
	u128 x = (u128)m * pow10tab[prec];
	if (k <= 0) {
		*q = x << -k;
		return true;
	}
	if (k >= 120) {   // below half a unit of the last decimal
		*q = 0;
		return true;
	}
	u128 r = x & (((u128)1 << k) - 1), half = (u128)1 << (k - 1);
	*q = x >> k;
	if (r > half || (r == half && (*q & 1)))
		++*q;
	return true;
}

int fixeddigits(double v, int prec, bool point, char *out)
{
	u128 q;
	if (!std::isfinite(v) || prec < 0 || prec > 17 || !scaled(v, prec, &q))
		return -1;
	char d[48], *end = d + sizeof d, *p = end;
	for (; q > UINT64_MAX; q /= 10)
		*--p = (char)('0' + (int)(q % 10));
	for (uint64_t u = (uint64_t)q; u; u /= 10)
		*--p = (char)('0' + (int)(u % 10));
	while (end - p < prec + 1)   // at least one digit before the point
		*--p = '0';
	long nint = (end - p) - prec;
	memcpy(out, p, (size_t)nint);
	int n = (int)nint;
	if (prec > 0 || point)
		out[n++] = '.';
	memcpy(out + n, p + nint, (size_t)prec);
	return n + prec;
}
