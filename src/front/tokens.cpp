// Token names for debug traces: the named tokens 258..350 by their own
// names, anything else (a character token) as "token %d".
#include <cstdio>
#include "front/node.h"

static const char *const names[] = {
#define KIND(name, num, handler) #name,
#include "front/kinds.inc"
#undef KIND
};
static_assert(sizeof names / sizeof names[0] == LASTTOKEN - FIRSTTOKEN + 1);

const char *tokenname(int kind)
{
	static char buf[32];
	if (kind >= FIRSTTOKEN && kind <= LASTTOKEN)
		return names[kind - FIRSTTOKEN];
	snprintf(buf, sizeof buf, "token %d", kind);
	return buf;
}
