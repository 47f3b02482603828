// Named classes in bracket expressions: [:alpha:] and the eleven others of
// the C locale, each the list of its member bytes. Only letters make a
// name, so a bracket expression such as [[:] or [a:]] means what it always
// did; a well-formed name that is not one of the twelve is an error.
#include <cstring>
#include "regex/fa.h"

namespace {

struct namedset {
	const char *name;
	const char *members;
};

// In ascending byte order; NUL is never a member (it ends a class text).
const namedset namedsets[] = {
	{"alpha", "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"},
	{"digit", "0123456789"},
	{"alnum", "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"},
	{"upper", "ABCDEFGHIJKLMNOPQRSTUVWXYZ"},
	{"lower", "abcdefghijklmnopqrstuvwxyz"},
	{"space", "\t\n\v\f\r "},
	{"blank", "\t "},
	{"punct", "!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~"},
	{"print", " !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ"
		  "[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~"},
	{"graph", "!\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ"
		  "[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~"},
	{"cntrl", "\001\002\003\004\005\006\007\010\011\012\013\014\015\016\017"
		  "\020\021\022\023\024\025\026\027\030\031\032\033\034\035\036\037\177"},
	{"xdigit", "0123456789ABCDEFabcdef"},
};

bool isletter(int c)
{
	return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

} // namespace

int namedclass(const char *p, const char **members)
{
	if (p[0] != '[' || p[1] != ':')
		return 0;
	int n = 2;
	while (isletter((unsigned char)p[n]))
		n++;
	if (n == 2 || p[n] != ':' || p[n + 1] != ']')
		return 0;
	*members = nullptr;
	size_t len = (size_t)n - 2;
	for (const namedset &s : namedsets)
		if (strlen(s.name) == len && memcmp(s.name, p + 2, len) == 0)
			*members = s.members;
	return n + 2;
}
