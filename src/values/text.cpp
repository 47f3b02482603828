// Owned copies of text, backslash escapes in command-line text, and the
// name=value assignments of -v options and operands.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "base/diag.h"
#include "base/options.h"
#include "base/platform.h"
#include "values/cell.h"

// Every owned text is made here or grows through growbuf, and both refuse
// a text longer than the build can address (32767 bytes with its NUL in
// the 16-bit build): no length or position can wrap.
char *tostring(const char *s)
{
	size_t n = strlen(s) + 1;
	char *p = plat::textfits(n - 1) ? (char *)malloc(n) : nullptr;
	if (p == nullptr)
		fatal("out of space in tostring on %s", s);
	memcpy(p, s, n);
	return p;
}

// Texts held without an owner (a constant's, a built-in variable's first
// value, an expression's source): they last as long as the program, so
// they are listed here for the reset to free. Should the list not grow,
// the text only stays unlisted.
static char **kept;
static int nkept, keptcap;

char *keeptext(char *s)
{
	if (nkept == keptcap) {
		int ncap = keptcap ? 2 * keptcap : 64;
		char **p = (char **)realloc(kept, (size_t)ncap * sizeof(char *));
		if (p == nullptr)
			return s;
		kept = p;
		keptcap = ncap;
	}
	kept[nkept++] = s;
	return s;
}

void freekept()
{
	for (int i = 0; i < nkept; i++)
		free(kept[i]);
	free(kept);
	kept = nullptr;
	nkept = keptcap = 0;
}

static int escaped(const char **sp)
{
	const char *s = *sp;
	int c = *s++;
	switch (c) {
	case '\\': break;
	case 'b': c = '\b'; break;
	case 'f': c = '\f'; break;
	case 'n': c = '\n'; break;
	case 'r': c = '\r'; break;
	case 't': c = '\t'; break;
	default:
		if (c >= '0' && c <= '9') {
			int n = c - '0';
			for (int i = 1; i < 3 && *s >= '0' && *s <= '9'; i++)
				n = n * 8 + (*s++ - '0');
			c = n & 0xff;
		}
	}
	*sp = s;
	return c;
}

char *qstring(const char *is, int delim)
{
	size_t n = strlen(is);
	char *buf = plat::textfits(n) ? (char *)malloc(n + 3) : nullptr;
	if (buf == nullptr)
		fatal("out of space in qstring(%s)", is);
	char *bp = buf;
	for (const char *s = is; *s != '\0' && (unsigned char)*s != delim; ) {
		int c = (unsigned char)*s++;
		if (c == '\n') {
			syntaxerrorf("newline in string %.10s...", is);
		} else if (c != '\\' || *s == '\0') {
			*bp++ = (char)c;   // a backslash at the very end stays itself
		} else {
			*bp++ = (char)escaped(&s);
		}
	}
	*bp = '\0';
	return buf;
}

static inline bool isalpha_(int c)
{
	return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

bool isassign(const char *s)
{
	if (!isalpha_((unsigned char)*s))
		return false;
	for (s++; isalpha_((unsigned char)*s) || (*s >= '0' && *s <= '9'); s++)
		;
	return s[0] == '=' && s[1] != '=';
}

void cmdassign(char *s)
{
	char *eq = strchr(s, '=');
	if (eq == nullptr)
		return;
	*eq = '\0';
	char *v = qstring(eq + 1, '\0');
	Cell *c = setsymtab(s, v, 0.0, F_STR, globaltab);
	setsval(c, v);
	markstrnum(c);
	if (debuglevel)
		printf("command line set %s to |%s|\n", s, v);
	free(v);
}
