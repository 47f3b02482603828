// The parser's interface and the state that steers the lexer.
#pragma once

struct Node;

// 0 accepted (errors may have been reported), 1 recovery gave up,
// 2 parser stack overflow. Callers rely on errorflag and progroot.
int parseprogram();

extern int funcdepth;          // inside a function definition
extern Node *paramlist;        // parameters of the function being defined
extern const char *curfuncname; // its name, or null

// Start over on a new program text: parser, lexer and tree state (a test
// harness parses many programs in one process).
void parsereset();
