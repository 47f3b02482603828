// The dispatch table: the handler of every node kind, indexed by
// kind - FIRSTTOKEN, made from the list of kinds. Each kind's number is
// checked against the one bison gave the token of the same name, so the
// list and the grammar cannot drift apart.
#include "front/node.h"
#include "grammar.hpp"
#include "run/handlers.h"

#define KIND(name, num, handler) static_assert(name == num && TK_##name == num);
#include "front/kinds.inc"
#undef KIND

Handler handlertab[] = {
#define KIND(name, num, handler) handler,
#include "front/kinds.inc"
#undef KIND
};
static_assert(sizeof handlertab / sizeof handlertab[0] == LASTTOKEN - FIRSTTOKEN + 1);
