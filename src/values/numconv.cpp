// Numbers from text and text from numbers. Text is read as decimal only:
// the C library's strtod also takes hexadecimal, "inf", "nan" and more, so
// the extent of a number is found here and only that prefix is converted.
// CONVFMT comes from the program: it reaches the formatter only when it is
// exactly one conversion, and then with an argument of its own type.
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include "base/diag.h"
#include "base/platform.h"
#include "values/cell.h"

static inline bool isdig(int c) { return c >= '0' && c <= '9'; }
static inline bool isspc(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Length of the decimal number at s (sign, digits, point, exponent), 0 if
// none; *intonly tells whether it is a plain integer of at most 15 digits.
static size_t scandecimal(const char *s, bool *intonly)
{
	const char *p = s;
	if (*p == '+' || *p == '-')
		p++;
	const char *d0 = p;
	while (isdig(*p))
		p++;
	size_t ndig = (size_t)(p - d0);
	*intonly = ndig > 0 && ndig <= 15;
	if (*p == '.') {
		*intonly = false;
		p++;
		const char *f0 = p;
		while (isdig(*p))
			p++;
		ndig += (size_t)(p - f0);
	}
	if (ndig == 0)
		return 0;
	if (*p == 'e' || *p == 'E') {
		const char *e = p + 1;
		if (*e == '+' || *e == '-')
			e++;
		if (isdig(*e)) {
			*intonly = false;
			while (isdig(*e))
				e++;
			p = e;
		}
	}
	return (size_t)(p - s);
}

// Convert exactly n bytes at s, which scandecimal accepted.
static double convert(const char *s, size_t n, bool intonly, bool *range)
{
	*range = false;
	if (intonly) {
		const char *p = s;
		bool neg = *p == '-';
		if (*p == '+' || *p == '-')
			p++;
		int64_t v = 0;
		for (; p < s + n; p++)
			v = v * 10 + (*p - '0');
		return neg ? -(double)v : (double)v;
	}
	char small[64];
	char *buf = n < sizeof small ? small : (char *)malloc(n + 1);
	if (buf == nullptr)
		fatal("out of space converting a number");
	memcpy(buf, s, n);
	buf[n] = '\0';
	errno = 0;
	double d = strtod(buf, nullptr);
	*range = errno == ERANGE;
	errno = 0;
	if (buf != small)
		free(buf);
	return d;
}

double numprefix(const char *s, const char **end)
{
	while (isspc(*s))
		s++;
	bool intonly, range;
	size_t n = scandecimal(s, &intonly);
	if (end)
		*end = s + n;
	return n ? convert(s, n, intonly, &range) : 0.0;
}

bool looksnumeric(const char *s)
{
	while (isspc(*s))
		s++;
	bool intonly, range;
	size_t n = scandecimal(s, &intonly);
	if (n == 0)
		return false;
	const char *p = s + n;
	while (*p == ' ' || *p == '\t' || *p == '\n')
		p++;
	if (*p != '\0')
		return false;
	double d = convert(s, n, intonly, &range);
	return !range && !(std::isinf(d) && d > 0);
}

bool strnum(const char *s, double *v)
{
	// Up to 15 digits, with or without a point, the value is the digits as
	// an integer (exact) divided by a power of ten (exact): one correctly
	// rounded division gives the same double as the full conversion.
	static constexpr double pow10[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7,
					   1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
	const char *p = s;
	bool neg = *p == '-';
	if (*p == '-' || *p == '+')
		p++;
	uint64_t m = 0;
	int nd = 0, frac = 0;
	for (; *p >= '0' && *p <= '9'; p++, nd++)
		m = m * 10 + (uint64_t)(*p - '0');
	if (*p == '.')
		for (p++; *p >= '0' && *p <= '9'; p++, nd++, frac++)
			m = m * 10 + (uint64_t)(*p - '0');
	if (*p == '\0' && nd > 0 && nd <= 15) {
		double x = frac ? (double)m / pow10[frac] : (double)m;
		*v = neg ? -x : x;
		return true;
	}
	// A number ends its digits at an exponent, a blank or the end
	// (digits from the start: no leading blanks were skipped).
	if (nd > 0 && *p != '\0' && *p != 'e' && *p != 'E' && *p != ' ' && *p != '\t' && *p != '\n')
		return false;
	// Anything else that can be a number starts with one of these.
	unsigned char c = (unsigned char)*s;
	if (!(c == '.' || c == '-' || c == '+' || (c >= '0' && c <= '9') || c == ' '
	      || (c >= '\t' && c <= '\r')))
		return false;
	if (!looksnumeric(s))
		return false;
	*v = numprefix(s, nullptr);
	return true;
}

// Integral values below 2^53 print the same with "%.30g" as with plain
// digits, and this is the path every integer output takes. -0 is written
// as 0, so that 0 * -1 names the element "0" and prints as 0.
const char *wholetext(double d, char *buf)
{
	char *p = buf + WHOLESIZE;
	*--p = '\0';
	bool neg = d < 0;
	uint64_t v = (uint64_t)(neg ? -d : d);
	do
		*--p = (char)('0' + v % 10);
	while ((v /= 10) != 0);
	if (neg)
		*--p = '-';
	return p;
}

static char *inttostr(double d)
{
	char buf[WHOLESIZE];
	return tostring(wholetext(d, buf));
}

enum ConvClass { CV_BAD, CV_DOUBLE, CV_SIGNED, CV_UNSIGNED, CV_CHAR, CV_HUGE };

// Digits of a width or precision, read up to just past the limit.
static const char *digits(const char *p, long *v)
{
	for (*v = 0; isdig(*p); p++)
		if (*v <= MAXWIDTH)
			*v = *v * 10 + (*p - '0');
	return p;
}

// The class of a format that holds exactly one safe conversion: flags,
// width and precision in digits, no length modifier, no '*' and no '$'.
// A width or precision past the limit is CV_HUGE, the fatal error printf
// gives.
static ConvClass convclass(const char *fmt, size_t *letter)
{
	ConvClass cls = CV_BAD;
	int nconv = 0;
	long width = 0, prec = 0;
	for (const char *p = fmt; *p; p++) {
		if (*p != '%')
			continue;
		if (p[1] == '%') {
			p++;
			continue;
		}
		p++;
		while (*p && strchr("-+ #0", *p))
			p++;
		p = digits(p, &width);
		if (*p == '.')
			p = digits(p + 1, &prec);
		if (width > MAXWIDTH || prec > MAXWIDTH)
			return CV_HUGE;
		if (*p == '\0')
			return CV_BAD;
		*letter = (size_t)(p - fmt);
		if (strchr("eEfFgGaA", *p))
			cls = CV_DOUBLE;
		else if (*p == 'd' || *p == 'i')
			cls = CV_SIGNED;
		else if (strchr("ouxX", *p))
			cls = CV_UNSIGNED;
		else if (*p == 'c')
			cls = CV_CHAR;
		else
			return CV_BAD;
		nconv++;
	}
	return nconv == 1 ? cls : CV_BAD;
}

// The class of the last short format seen: CONVFMT rarely changes, and
// most conversions would otherwise parse the same text again.
static ConvClass cachedclass(const char *fmt, size_t *letter)
{
	static char last[32];
	static ConvClass lastcls;
	static size_t lastletter;
	if (last[0] && strcmp(fmt, last) == 0) {
		*letter = lastletter;
		return lastcls;
	}
	ConvClass cls = convclass(fmt, letter);
	size_t n = strlen(fmt);
	if (n > 0 && n < sizeof last) {
		memcpy(last, fmt, n + 1);
		lastcls = cls;
		lastletter = *letter;
	}
	return cls;
}

// snprintf into a fresh string of the size the text needs.
template <typename T>
static char *fmtwhole(const char *fmt, T v)
{
	char small[128];
	int n = snprintf(small, sizeof small, fmt, v);
	if (n < 0)
		return nullptr;
	if ((size_t)n < sizeof small)
		return tostring(small);
	char *big = (char *)malloc((size_t)n + 1);
	if (big == nullptr)
		fatal("out of space converting a number");
	snprintf(big, (size_t)n + 1, fmt, v);
	return big;
}

// The format with an 'l' put before its conversion letter.
static std::string withlong(const char *fmt, size_t letter)
{
	std::string f(fmt);
	f.insert(letter, 1, 'l');
	return f;
}

char *numtostr(double d, const char *fmt)
{
	double ip;
	if (std::modf(d, &ip) == 0.0) {
		if (std::fabs(d) < 9007199254740992.0)
			return inttostr(d);
		if (char *s = fmtwhole("%.30g", d))
			return s;
	}
	char *s = nullptr;
	size_t at = 0;
	switch (cachedclass(fmt, &at)) {
	case CV_DOUBLE: s = fmtwhole(fmt, d); break;
	case CV_SIGNED: s = fmtwhole(withlong(fmt, at).c_str(), (long)plat::tolong(d)); break;
	case CV_UNSIGNED: s = fmtwhole(withlong(fmt, at).c_str(), (unsigned long)plat::tobits(d)); break;
	case CV_CHAR: s = fmtwhole(fmt, plat::toint(d)); break;
	case CV_HUGE: fatal("width or precision too large in printf(%s)", fmt);
	case CV_BAD: break;
	}
	return s ? s : fmtwhole("%.6g", d);
}
