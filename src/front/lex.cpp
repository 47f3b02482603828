// The token loop: cuts the program text into tokens for the parser and
// leaves each token's value in tokval. Names become keywords, parameters
// (inside a function body) or cells of globaltab; numbers and strings
// become constant cells. A } arrives as ; and then }, so every block ends
// with a statement terminator.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "base/diag.h"
#include "base/options.h"
#include "front/lex.h"
#include "front/lexint.h"
#include "front/node.h"
#include "front/parse.h"
#include "values/cell.h"

Tokval tokval;
plat::kint bracedepth, bracketdepth, parendepth;

static bool bracepending;   // a } was read and ; returned for it
static bool regexpending;   // the parser has shifted the / of a literal
static int lasttoken;       // the token returned before, 0 at the start
static Textbuf tokbuf;      // the name, number or character just scanned

// What scantoken found; the text is in tokbuf.
enum { SC_END, SC_NAME, SC_NUMBER, SC_CHAR };
// A token scanned after $ that is to be delivered again when its text
// cannot be pushed back (a long name would overflow the push-back).
static int held = -1;

// No token of the grammar: a NUL byte in a program file. The parser
// reports it as a parse error.
static constexpr int BADCHAR = 257;

void regexnext() { regexpending = true; }

void lexreset()
{
	resetreader();
	bracedepth = bracketdepth = parendepth = 0;
	bracepending = regexpending = false;
	held = -1;
	lasttoken = 0;
}

void lexstop()
{
	bracepending = regexpending = false;
	held = -1;
}

static void unread(int c)
{
	if (c != 0 || !lexatend())
		lexungetc(c);
}

static void tokput(int c, const char *what)
{
	if (!textput(tokbuf, c, 100))
		fatal("out of space for %s %.10s...", what, tokbuf.buf);
}

// A decimal number: digits with at most one '.' and at least one digit,
// then an optional exponent. The scan stops where the text can no longer
// continue a number, so at most a dangling "e+" and one character are
// pushed back. A '.' without a digit is a character token.
static int scannumber(int c)
{
	bool digits = false, dot = false;
	for (;; c = lexgetc()) {
		if (isdigitc(c))
			digits = true;
		else if (c == '.' && !dot)
			dot = true;
		else
			break;
		tokput(c, "number");
	}
	if (!digits) {
		unread(c);
		return SC_CHAR;
	}
	if (c == 'e' || c == 'E') {
		int s = lexgetc(), d = s;
		bool sign = s == '+' || s == '-';
		if (sign)
			d = lexgetc();
		if (isdigitc(d)) {
			tokput(c, "number");
			if (sign)
				tokput(s, "number");
			for (c = d; isdigitc(c); c = lexgetc())
				tokput(c, "number");
		} else {
			unread(d);
			if (sign)
				lexungetc(s);
		}
	}
	unread(c);
	return SC_NUMBER;
}

static int scantoken()
{
	if (held >= 0) {
		int k = held;
		held = -1;
		return k;
	}
	tokbuf.len = 0;
	tokbuf.buf[0] = '\0';
	int c = lexgetc();
	if (c == 0 && lexatend())
		return SC_END;
	if (isletter(c) || c == '_') {
		for (; isnamechar(c); c = lexgetc())
			tokput(c, "name");
		unread(c);
		return SC_NAME;
	}
	if (isdigitc(c) || c == '.')
		return scannumber(c);
	tokput(c, "name");
	return SC_CHAR;
}

// The next character after any blanks and tabs, all left unread; a run
// of blanks longer than the push-back can hold is no parenthesis.
static int peekpastblanks()
{
	char blanks[64];
	int n = 0, c;
	while ((c = lexgetc()) == ' ' || c == '\t') {
		if (n == (int)sizeof blanks) {
			c = ' ';
			break;
		}
		blanks[n++] = (char)c;
	}
	lexungetc(c);
	while (n > 0)
		lexungetc(blanks[--n]);
	return c;
}

static int lookupword(const char *name)
{
	if (const Keyword *kw = findkeyword(name)) {
		tokval.i = kw->sub;
		switch (kw->kind) {
		case FUNC:
			if (funcdepth != 0)
				syntaxerror("illegal nested function");
			break;
		case RETURN:
			if (funcdepth == 0)
				syntaxerror("return not in function");
			break;
		case VARNF:
			tokval.cp = setsymtab("NF", "", 0.0, F_NUM, globaltab);
			return VARNF;
		case BLTIN:
			if (kw->sub == B_SYSTEM && safemode)
				syntaxerror("system is unsafe");
			break;
		case CLOSE:
			// close( is the function, which has a value; close without
			// a parenthesis begins the statement, whose name is all
			// of the expression after it.
			if (peekpastblanks() == '(') {
				tokval.i = B_CLOSE;
				return BLTIN;
			}
			break;
		}
		return kw->kind;
	}
	int c = lexpeek();
	if (c != '(' && funcdepth != 0) {
		int i = paramindex(name);
		if (i >= 0) {
			tokval.i = i;
			return ARG;
		}
	}
	tokval.cp = setsymtab(name, "", 0.0, F_NUM | F_STR | F_NOFREE, globaltab);
	return c == '(' ? CALL : VAR;
}

static int number()
{
	// The text is a decimal number already; read it with the same scanner
	// as every number taken from text.
	double v = numprefix(tokbuf.buf, nullptr);
	tokval.cp = setsymtab(tokbuf.buf, tokbuf.buf, v, F_NUM | F_CONST, globaltab);
	return NUMBER;
}

// $name is one IVAR token for a global name; $NF reads as $(NF); anything
// else is INDIRECT applied to what follows.
static int dollar()
{
	int k = scantoken();
	tokval.i = '$';
	if (k == SC_END)
		return INDIRECT;
	const char *t = tokbuf.buf;
	if (!isletter((unsigned char)t[0]) || (funcdepth != 0 && paramindex(t) >= 0)) {
		// Pushed back to be read again (so the context display and the
		// bracket counts see it); only a text the push-back cannot hold,
		// a long name or a NUL byte, is kept as the token instead.
		if (tokbuf.len < 64 && strlen(t) == (size_t)tokbuf.len)
			lexungets(t);
		else
			held = k;
		return INDIRECT;
	}
	if (strcmp(t, "NF") == 0) {
		lexungets("(NF)");
		return INDIRECT;
	}
	tokval.cp = setsymtab(t, "", 0.0, F_NUM | F_STR, globaltab);
	return IVAR;
}

// c, or with the next character n the two-character token: the next
// character is consumed only when it belongs to the token.
static bool nextis(int n)
{
	if (lexpeek() != n)
		return false;
	lexgetc();
	return true;
}

// Can the token end an operand? After one, /= divides and assigns;
// anywhere else an operand is expected, and /= begins a regular
// expression (/=/, split(s, a, /=/)). A ) ends one because $(i) /= 2
// assigns, so `if (x) /=/` still reads /= there.
static bool endsoperand(int t)
{
	switch (t) {
	case NUMBER: case STRING: case VAR: case IVAR: case VARNF: case ARG:
	case BLTIN: case GETLINE: case INCR: case DECR: case REGEXPR:
	case ')': case ']':
		return true;
	}
	return false;
}

static int assigntoken(int sub)
{
	tokval.i = sub;
	return ASGNOP;
}

static int kindtoken(int kind)
{
	tokval.i = kind;
	return kind;
}

static int closer(int c, plat::kint &depth, const char *msg)
{
	if (--depth < 0)
		syntaxerror(msg);
	return c;
}

// One token; -1 for text that yields none (blanks, comments, joined lines).
static int chartoken(int c)
{
	tokval.i = c;
	switch (c) {
	case ' ': case '\t': case '\r':
		return -1;
	case '\n':
		return NL;
	case '#':
		while ((c = lexgetc()) != '\n' && !(c == 0 && lexatend()))
			;
		unread(c);
		return -1;
	case '\\':
		if (nextis('\n'))
			return -1;
		if (nextis('\r')) {
			lexgetc();
			return -1;
		}
		return '\\';
	case '!':
		if (nextis('='))
			return kindtoken(NE);
		if (nextis('~')) {
			tokval.i = NOTMATCH;
			return MATCHOP;
		}
		return NOT;
	case '~':
		tokval.i = MATCH;
		return MATCHOP;
	case '&':
		return nextis('&') ? (int)AND : '&';
	case '|':
		return nextis('|') ? (int)BOR : '|';
	case '<':
		return kindtoken(nextis('=') ? LE : LT);
	case '=':
		return nextis('=') ? kindtoken(EQ) : assigntoken(ASSIGN);
	case '>':
		if (nextis('='))
			return kindtoken(GE);
		return kindtoken(nextis('>') ? APPEND : GT);
	case '+':
		if (nextis('+'))
			return kindtoken(INCR);
		return nextis('=') ? assigntoken(ADDEQ) : '+';
	case '-':
		if (nextis('-'))
			return kindtoken(DECR);
		return nextis('=') ? assigntoken(SUBEQ) : '-';
	case '*':
		if (nextis('='))
			return assigntoken(MULTEQ);
		if (nextis('*'))
			return nextis('=') ? assigntoken(POWEQ) : POWER;
		return '*';
	case '/':
		if (lexpeek() == '=' && !endsoperand(lasttoken))
			return '/';
		return nextis('=') ? assigntoken(DIVEQ) : '/';
	case '%':
		return nextis('=') ? assigntoken(MODEQ) : '%';
	case '^':
		return nextis('=') ? assigntoken(POWEQ) : POWER;
	case '$':
		return dollar();
	case '{':
		bracedepth++;
		return '{';
	case '[':
		bracketdepth++;
		return '[';
	case '(':
		parendepth++;
		return '(';
	case '}':
		closer('}', bracedepth, "extra }");
		bracepending = true;
		return ';';
	case ']':
		return closer(']', bracketdepth, "extra ]");
	case ')':
		return closer(')', parendepth, "extra )");
	case '"':
		return scanstring();
	case 0:
		return BADCHAR;
	default:
		return c;
	}
}

static int lexone()
{
	if (tokbuf.buf == nullptr) {
		tokbuf.buf = static_cast<char *>(malloc(500));
		if (tokbuf.buf == nullptr)
			fatal("out of space in yylex");
		tokbuf.size = 500;
	}
	if (bracepending) {
		bracepending = false;
		tokval.i = '}';
		return '}';
	}
	if (regexpending) {
		regexpending = false;
		return scanregex();
	}
	for (;;) {
		switch (scantoken()) {
		case SC_END:
			return 0;
		case SC_NAME:
			return lookupword(tokbuf.buf);
		case SC_NUMBER:
			return number();
		}
		int t = chartoken((unsigned char)tokbuf.buf[0]);
		if (t >= 0)
			return t;
	}
}

int yylex()
{
	int t = lexone();
	lasttoken = t;
	if (debuglevel && t != 0)
		printf("lex %s\n", tokenname(t));
	return t;
}
