// The lexer's interface: yylex for the parser, lexgetc and friends for the
// diagnostics, and the state both read (source line, bracket counters,
// the context ring).
#pragma once
#include <cstdint>
#include "base/platform.h"

struct Cell;

// The value of the last token: a cell, a text, or an integer code.
union Tokval {
	Cell *cp;
	char *s;
	intptr_t i;
};
extern Tokval tokval;

int yylex();
void regexnext();
int lexgetc();
void lexungetc(int c);
int lexpeek();
void lexungets(const char *s);

constexpr int CONTEXTSIZE = 300;
// The build's ints: 16 bits wide in the 16-bit build, where they wrap.
extern plat::kint srcline;
extern plat::kint bracedepth, bracketdepth, parendepth;
extern char contextring[CONTEXTSIZE];
extern int contextpos;   // where lexgetc stores its next character

// Start over on a new program text (a test harness parses many).
void lexreset();
// After the parse gives up: deliver nothing more but the end of text.
void lexstop();
