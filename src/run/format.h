// The pieces of format that have an interface of their own: cutting one
// conversion out of a format, and rebuilding the safe
// conversion that the C formatter receives.
#pragma once
#include <cstdlib>

struct Node;

// Format the values of args by fmt into *buf (grown as needed); returns
// the length written. Shared by printf and sprintf.
int format(char **buf, int *size, const char *fmt, Node *args);

// Conversion classes, by letter.
enum { C_FLOAT, C_LONG, C_INT, C_STRING, C_CHAR, C_WEIRD };
int fmtclass(int letter);

// One conversion as the program wrote it.
struct Spec {
	bool minus = false, plus = false, space = false, alt = false, zero = false;
	long width = -1, prec = -1;  // -1: not given
	bool lmod = false;           // an l right before the letter
	int letter = 0;              // 0 when the format ended first
};

// The program's own text of a conversion ('*' replaced by its value),
// on the stack while short. fmt is the whole format, for messages.
struct Text {
	char small[128];
	char *p = small;
	long len = 0, cap = sizeof small;
	const char *fmt;
	explicit Text(const char *f) : fmt(f) { small[0] = 0; }
	~Text() { if (p != small) free(p); }
	Text(const Text &) = delete;
	Text &operator=(const Text &) = delete;
	void add(const char *s, long n);
	void add(char c)
	{
		if (len + 2 > cap)
			return add(&c, 1);
		p[len++] = c;
		p[len] = 0;
	}
};

// Cut the conversion starting at the '%' s points to; each '*' takes
// the next argument from *args. Returns the position after the letter.
const char *cutspec(const char *s, Spec *sp, Text *raw, Node **args);
// The conversion text handed to the C formatter (out: at least 80 bytes).
int buildspec(const Spec &sp, char *out);
