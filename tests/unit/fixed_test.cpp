// %f made without the C formatter must give the C formatter's bytes: the
// digits of every kind of value (ties, tiny, huge, negative zero) at every
// precision it takes, and the flags and widths laid out around them.
#include <gtest/gtest.h>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include "run/fixed.h"

namespace {

std::string fixed(double v, int prec, bool point)
{
	char b[64];
	int n = fixeddigits(v, prec, point, b);
	return n < 0 ? "(none)" : std::string(b, (size_t)n);
}

// The C formatter's digits of |v|, without the sign.
std::string cdigits(double v, int prec, bool point)
{
	char b[512];
	snprintf(b, sizeof b, point ? "%#.*f" : "%.*f", prec, fabs(v));
	return b;
}

void checkvalue(double v)
{
	if (fabs(v) >= 18446744073709551616.0) {   // 2^64 and up: left to the C formatter
		ASSERT_EQ(fixed(v, 0, false), "(none)");
		return;
	}
	for (int prec = 0; prec <= 17; prec++)
		for (bool point : {false, true})
			ASSERT_EQ(fixed(v, prec, point), cdigits(v, prec, point))
				<< "value " << v << " (" << std::hexfloat << v << ") prec " << prec;
}

} // namespace

TEST(Fixed, DigitsAsTheCFormatterMakesThem)
{
	const double values[] = {
		0.0, -0.0, 1, -1, 0.5, 1.5, 2.5, -2.5, 0.125, 0.375, 1e-20, -1e-300, 5e-324,
		0.1, 0.2, 0.3, 1.005, 2.675, 59.71, 3.47 * 13, 99.555, 1e15, 123456789.125,
		9007199254740993.0, 18446744073709549568.0, 9.999999999999999e17, 0.05, 0.95,
		1.0 / 3, 2.0 / 3, 1e-5, 4.35, 0.0000005, 0.00000049999999999999999,
	};
	for (double v : values)
		checkvalue(v);
	std::mt19937_64 rng(7);
	for (int i = 0; i < 20000; i++) {
		double mag = std::ldexp(1.0, (int)(rng() % 140) - 70);
		double v = (double)(rng() >> 11) / 9007199254740992.0 * mag;
		checkvalue(i % 2 ? -v : v);
		// short decimals: halves at some precision
		checkvalue((double)(rng() % 2000000) / 1000.0);
	}
}

TEST(Fixed, LeftToTheCFormatter)
{
	const double out[] = {INFINITY, -INFINITY, NAN, 18446744073709551616.0, 1e300};
	for (double v : out)
		EXPECT_EQ(fixed(v, 2, false), "(none)") << v;
	EXPECT_EQ(fixed(1.5, 18, false), "(none)");
}
