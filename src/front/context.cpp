// Syntax errors and the context display: the text read just before the
// error, the token marked, and the rest of its line; at the end of the
// program text, the brackets left open or closed too often.
#include <cstdarg>
#include <cstdio>
#include "base/diag.h"
#include "base/options.h"
#include "front/lex.h"
#include "front/parse.h"

// Syntax error reports and the context display share the lexer's ring of recent text and its
// bracket depths. showcontext and checkbrackets each print at most once until resetcontext clears
// their flags. Both read on through lexgetc, so text they consume still moves the bracket counts.
static int contextshown = 0;
static int bracketsdone = 0;

void resetcontext()
{
	contextshown = bracketsdone = 0;
}

void syntaxerror(const char *msg)
{
	// Only the first three syntax errors print (counts 0, 1, 2); later ones are counted silently.
	if (nsyntaxerrors++ >= 3)
		return;
	fprintf(stderr, "%s: %s at source line %d", progname, msg, srcline);
	if (curfuncname)
		fprintf(stderr, " in function %s", curfuncname);
	fputc('\n', stderr);
	// Exit status 2 marks the failed parse, though parsing goes on.
	errorflag = 2;
	showcontext();
}

void syntaxerrorf(const char *fmt, ...)
{
	va_list ap;
	va_start(ap, fmt);
	vfmtmsg(fmt, ap);
	va_end(ap);
	syntaxerror(msgbuf);
}

static inline char ringat(int i)
{
	// Index CONTEXTSIZE wraps to the ring's start, so a stretch may end one past the last slot.
	return contextring[i == CONTEXTSIZE ? 0 : i];
}

static void putstretch(int from, int to)
{
	for (int i = from; i < to; i++)
		if (ringat(i) != '\0')
			fputc(ringat(i), stderr);
}

void showcontext()
{
	if (phase != 1 || contextshown++ > 0)
		return;
	int pos = contextpos == CONTEXTSIZE ? 0 : contextpos;
	int p = pos - 1;
	// Skip a newline just read, then back up to the previous line break, so the display starts at
	// its line's beginning.
	if (p > 0 && contextring[p] == '\n')
		p--;
	while (p > 0 && contextring[p] != '\n' && contextring[p] != '\0')
		p--;
	while (p >= 0 && p < pos && contextring[p] == '\n')
		p++;
	if (p < 0)
		p = 0;
	int q = pos - 1;
	// q stops at the last blank, tab or newline before pos, which starts the marked token.
	while (q >= p && contextring[q] != ' ' && contextring[q] != '\t' && contextring[q] != '\n')
		q--;
	fprintf(stderr, " context is\n\t");
	putstretch(p, q);
	fprintf(stderr, " >>> ");
	putstretch(q < p ? p : q, pos);
	fprintf(stderr, " <<< ");
	if (ringat(pos) != '\0') {
		int c;
		while ((c = lexgetc()) != '\n' && c != '\0' && c != -1) {
			fputc(c, stderr);
			countbracket(c);
		}
	}
	fputc('\n', stderr);
	contextpos = 0;
}

void countbracket(int c)
{
	switch (c) {
	case '{': bracedepth++; break;
	case '}': bracedepth--; break;
	case '[': bracketdepth++; break;
	case ']': bracketdepth--; break;
	case '(': parendepth++; break;
	case ')': parendepth--; break;
	}
}

static void bracketreport(int n, int c)
{
	// Positive depth means unclosed openers (2 prints "2 missing }'s"); negative means extra
	// closers.
	if (n == 1)
		fprintf(stderr, "\tmissing %c\n", c);
	else if (n > 1)
		fprintf(stderr, "\t%d missing %c's\n", n, c);
	else if (n == -1)
		fprintf(stderr, "\textra %c\n", c);
	else if (n < -1)
		fprintf(stderr, "\t%d extra %c's\n", -n, c);
}

void checkbrackets()
{
	if (bracketsdone++ > 0)
		return;
	int c;
	while ((c = lexgetc()) != '\0' && c != -1)
		countbracket(c);
	bracketreport(bracedepth, '}');
	bracketreport(bracketdepth, ']');
	bracketreport(parendepth, ')');
}

