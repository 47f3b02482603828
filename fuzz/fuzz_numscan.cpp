// The number scanner against its definition: a number is optional white
// space, an optional sign, digits with an optional point and fraction (one
// digit at least), and an optional exponent (e or E, optional sign, one
// digit at least); its value is the C library's for exactly that text.
// numprefix gives the value of the longest such prefix; looksnumeric
// accepts a text that is such a number followed only by blanks, tabs and
// newlines, whose conversion reports no range error and is not +inf;
// strnum agrees with both.
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include "harness.h"
#include "values/cell.h"

static bool dig(char c) { return c >= '0' && c <= '9'; }

// The length of the number at p (after the white space), 0 if none.
static size_t numlen(const char *p)
{
	const char *q = p;
	if (*q == '+' || *q == '-')
		q++;
	int nd = 0;
	for (; dig(*q); q++)
		nd++;
	if (*q == '.')
		for (q++; dig(*q); q++)
			nd++;
	if (nd == 0)
		return 0;
	if (*q == 'e' || *q == 'E') {
		const char *e = q + 1;
		if (*e == '+' || *e == '-')
			e++;
		if (dig(*e)) {
			while (dig(*e))
				e++;
			q = e;
		}
	}
	return (size_t)(q - p);
}

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
	fuzzinit();
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
	std::string text, rest;
	fuzzsplit(data, size, &text, &rest);
	if (size > text.size())
		return -1;
	const char *s = text.c_str();
	const char *p = s;
	while (*p == ' ' || (*p >= '\t' && *p <= '\r'))
		p++;
	size_t n = numlen(p);
	std::string num(p, n);
	errno = 0;
	double want = n ? strtod(num.c_str(), nullptr) : 0.0;
	bool range = n && errno == ERANGE;
	const char *tail = p + n;
	while (*tail == ' ' || *tail == '\t' || *tail == '\n')
		tail++;
	bool wantnumeric = n > 0 && *tail == 0 && !range && !(std::isinf(want) && want > 0);

	const char *end = nullptr;
	double got = numprefix(s, &end);
	if (memcmp(&got, &want, sizeof got) != 0 && !(std::isnan(got) && std::isnan(want)))
		abort();
	if (end != p + n)
		abort();
	if (looksnumeric(s) != wantnumeric)
		abort();
	// strnum, the rule of input, gives looksnumeric's answer and, when it
	// says yes, numprefix's value.
	double v;
	if (strnum(s, &v) != wantnumeric)
		abort();
	if (wantnumeric && memcmp(&v, &want, sizeof v) != 0)
		abort();
	return 0;
}
