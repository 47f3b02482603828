// String and regular-expression literals. A string's escapes are decoded
// here; a regular expression keeps its backslashes for the regex compiler.
// Both buffers are allocated once and only grow.
#include <string>
#include "base/chars.h"
#include "base/diag.h"
#include "front/lex.h"
#include "front/lexint.h"
#include "front/node.h"
#include "values/cell.h"

static Textbuf strbuf, rebuf;

void textinit(Textbuf &b, const char *failmsg)
{
	if (b.buf == nullptr) {
		b.buf = static_cast<char *>(malloc(500));
		if (b.buf == nullptr)
			fatal("%s", failmsg);
		b.size = 500;
	}
	b.len = 0;
	b.buf[0] = '\0';
}

// Push back a character read too far, except the end of text.
static void unread(int c)
{
	if (c != 0 || !lexatend())
		lexungetc(c);
}


// \ooo: up to three octal digits, the first already read.
static int octalescape(int c)
{
	int v = c - '0';
	for (int i = 0; i < 2; i++) {
		c = lexgetc();
		if (c < '0' || c > '7') {
			unread(c);
			break;
		}
		v = v * 8 + (c - '0');
	}
	return v & 0xff;
}

// \x: the hexadecimal digits that follow (at most 98), their value kept to
// its low 8 bits; with no digit at all the escape is a plain x.
static int lexhexescape()
{
	int v = 0, n = 0;
	for (; n < 98; n++) {
		int c = lexgetc();
		int d = hexval(c);
		if (d < 0) {
			unread(c);
			break;
		}
		v = (v * 16 + d) & 0xff;
	}
	return n == 0 ? 'x' : v;
}

// The character a backslash escape stands for, or -1 at the end of text.
static int escape()
{
	int c = lexgetc();
	switch (c) {
	case 'a': return 7;
	case 'b': return 8;
	case 'f': return 12;
	case 'n': return 10;
	case 'r': return 13;
	case 't': return 9;
	case 'v': return 11;
	case 'x': return lexhexescape();
	case '0': case '1': case '2': case '3':
	case '4': case '5': case '6': case '7':
		return octalescape(c);
	case 0:
		if (lexatend())
			return -1;
		return 0;
	default:
		return c;
	}
}

static void strput(int c)
{
	if (!textput(strbuf, c, 500))
		fatal("out of space for string %.10s...", strbuf.buf);
}

// After the opening quote. The constant's cell is named by its text and a
// blank, so it never shares a cell with a variable or a number.
int scanstring()
{
	textinit(strbuf, "out of space for strings");
	for (;;) {
		int c = lexgetc();
		if (c == '"')
			break;
		if (c == 0 && lexatend()) {
			syntaxerrorf("non-terminated string %.10s...", strbuf.buf);
			break;
		}
		if (c == '\n' || c == '\r') {
			syntaxerrorf("non-terminated string %.10s...", strbuf.buf);
			continue;
		}
		if (c == '\\' && (c = escape()) < 0) {
			syntaxerrorf("non-terminated string %.10s...", strbuf.buf);
			break;
		}
		strput(c);
	}
	std::string name(strbuf.buf);
	name += ' ';
	tokval.cp = setsymtab(name.c_str(), strbuf.buf, 0.0, F_STR | F_NOFREE | F_CONST, globaltab);
	return STRING;
}

static void reput(int c)
{
	if (!textput(rebuf, c, 500))
		fatal("out of space for reg expr %.10s...", rebuf.buf);
}

// After the opening slash. The closing slash (or, at a newline or the end
// of text, a slash standing in for it) is left for the parser.
int scanregex()
{
	textinit(rebuf, "out of space for rex expr");
	for (;;) {
		int c = lexgetc();
		if (c == '/' || (c == 0 && lexatend()))
			break;
		if (c == '\n') {
			syntaxerrorf("newline in regular expression %.10s...", rebuf.buf);
			lexungetc(c);
			break;
		}
		reput(c);
		if (c == '\\') {
			c = lexgetc();
			if (c == 0 && lexatend())
				break;
			reput(c);
		}
	}
	tokval.s = keeptext(tostring(rebuf.buf));   // the tree may hold it
	lexungetc('/');
	return REGEXPR;
}
