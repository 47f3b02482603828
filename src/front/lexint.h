// Lexer internals shared by its files: the growable text buffers, the
// character reader's end-of-text state, the keyword table and the two
// literal scanners.
#pragma once
#include <cstdlib>
#include "base/growbuf.h"

// A text being collected: NUL-terminated at len, grown through growbuf.
struct Textbuf {
	char *buf;
	int size;
	int len;
};

// Allocate the buffer on first use (500 bytes); failmsg is its fatal report.
void textinit(Textbuf &b, const char *failmsg);

// Append c; false when the buffer cannot grow (the caller reports it).
inline bool textput(Textbuf &b, int c, int quantum)
{
	if (b.len + 2 > b.size && !growbuf(&b.buf, &b.size, (long)b.len + 2, quantum, nullptr, nullptr))
		return false;
	b.buf[b.len++] = (char)c;
	b.buf[b.len] = '\0';
	return true;
}

// True once the program text is exhausted: a 0 from lexgetc is then the
// end, otherwise it is a NUL byte of a program file.
bool lexatend();
void resetreader();

struct Keyword {
	const char *word;
	int sub;    // tokval
	int kind;   // token kind
};
const Keyword *findkeyword(const char *name);

int scanstring();
int scanregex();

inline bool isletter(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
inline bool isdigitc(int c) { return c >= '0' && c <= '9'; }
inline bool isnamechar(int c) { return isletter(c) || isdigitc(c) || c == '_'; }
