// Regular expressions compiled to lazily built deterministic automata.
// makedfa is the one entry point; at run time it caches 20 automata, so an
// fa stays valid only until a later makedfa may evict it (pin it to hold it).
#pragma once

struct Node;
struct fa;

constexpr int TEXTSTART = 256;

fa *makedfa(const char *re, int fromstart);
int rematch(fa *f, const char *s);
int pmatch(fa *f, const char *s);
int nonemptymatch(fa *f, const char *s);

// For record separators (f built with fromstart 1): the leftmost-longest
// non-empty match in the bytes [s, e), 1 with *at and *len once more bytes
// after e cannot change it. Else 0, and no match begins before *at (when
// ateof, the input ends at e: there is none).
int spanmatch(fa *f, const char *s, const char *e, bool ateof, const char **at, long *len);

// A text every match of f contains: has f one, and where is it first in
// the bytes [s, e) (which may hold NULs), or null. A subject without it
// cannot match.
bool hasrequired(const fa *f);
const char *findrequired(const fa *f, const char *s, const char *e);

// Callers that continue matching in one subject (split, gsub, field
// splitting) hold the start state at 2 between matches and restore it.
int getstartstate(fa *f);
void setstartstate(fa *f, int s);
// An automaton pinned by a caller is never evicted from the cache.
void pinfa(fa *f);
void unpinfa(fa *f);

// Drop every automaton, those of the program's tree included, and the
// last match (start of a new program).
void resetregex();

extern const char *matchstart;
extern int matchlen;

// The parse tree of re; its nodes live until freerenodes, which the
// automaton's builder calls once it is made.
Node *reparse(const char *re);
void freerenodes();

// Syntax helpers. escapechar reads one escape after a backslash and
// advances the cursor (never past the terminator); the value may exceed
// 255 for octal escapes. cclenter expands a bracket expression's text into
// its member bytes, releasing the argument.
int escapechar(const char **pp);
int hexescape(const char **pp);
char *cclenter(char *cl);
