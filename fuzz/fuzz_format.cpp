// printf and sprintf: a format, then up to eight arguments, each after a
// NUL. An argument's first byte gives its type, the rest its text: 'n' a
// number (the text's numeric value), 's' a string, 'u' a string that looks
// like a number when it does (as input is), 'h' a number times 1e300 (so
// huge and infinite values occur), anything else an unset variable.
#include <cstring>
#include "harness.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
	fuzzinit();
	fuzzbound(2.0, (size_t)512 << 20);
	return 0;
}

static std::string argexpr(char type, int i)
{
	std::string a = "ARGV[" + std::to_string(i) + "]";
	switch (type) {
	case 'n': return "(+" + a + ")";
	case 's': return "(" + a + " \"\")";
	case 'u': return a;
	case 'h': return "(" + a + " * 1e300)";
	}
	return "unset";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
	std::vector<std::string> args = {"-safe", ""};
	std::string list;
	const char *p = (const char *)data, *end = p + size;
	for (int i = 1; p <= end && i <= 9; i++) {
		const char *nul = (const char *)memchr(p, 0, end - p);
		const char *q = nul ? nul : end;
		std::string item(p, q);
		if (i == 1) {
			args.push_back(item);
		} else {
			list += ", " + argexpr(item.empty() ? 0 : item[0], i);
			args.push_back(item.empty() ? item : item.substr(1));
		}
		p = q + 1;
	}
	args[1] = "BEGIN { printf(ARGV[1]" + list + "); s = sprintf(ARGV[1]" + list + ");"
		  " printf \"%s\", s }";
	fuzzmain(args);
	return 0;
}
