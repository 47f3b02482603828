// The lexer's character reader: the program text from the command line or
// the -f files, a push-back stack, the source line counter and the context
// ring. Reading a character and pushing it back leave srcline and the
// ring as they were, so every character is counted exactly once.
#include <cstring>
#include "base/diag.h"
#include "front/lex.h"
#include "front/lexint.h"
#include "main/startup.h"

plat::kint srcline = 1;
char contextring[CONTEXTSIZE];
int contextpos;

static constexpr int PUSHBACKSIZE = 100;
static char pushback[PUSHBACKSIZE + 1];   // NUL after the top, for the report
static int npushback;
static const char *textpos;               // next character of progtext
static bool atend;

bool lexatend() { return atend; }

void resetreader()
{
	srcline = 1;
	memset(contextring, 0, sizeof contextring);
	contextpos = 0;
	npushback = 0;
	textpos = nullptr;
	atend = false;
}

static int readsource()
{
	if (progtext != nullptr) {
		if (textpos == nullptr)
			textpos = progtext;
		int c = (unsigned char)*textpos;
		if (c == 0)
			atend = true;
		else
			textpos++;
		return c;
	}
	int c = progchar();
	if (c < 0) {
		atend = true;
		return 0;
	}
	return c;
}

int lexgetc()
{
	int c;
	if (npushback > 0) {
		c = (unsigned char)pushback[--npushback];
		pushback[npushback] = '\0';
	} else {
		c = readsource();
	}
	if (c == '\n')
		srcline++;
	if (contextpos >= CONTEXTSIZE)
		contextpos = 0;
	contextring[contextpos++] = (char)c;
	return c;
}

void lexungetc(int c)
{
	if (c == '\n')
		srcline--;
	if (npushback >= PUSHBACKSIZE)
		fatal("pushed back too much: %.20s...", pushback);
	pushback[npushback++] = (char)c;
	pushback[npushback] = '\0';
	contextpos = contextpos == 0 ? CONTEXTSIZE - 1 : contextpos - 1;
}

int lexpeek()
{
	int c = lexgetc();
	lexungetc(c);
	return c;
}

void lexungets(const char *s)
{
	for (size_t i = strlen(s); i > 0; i--)
		lexungetc((unsigned char)s[i - 1]);
}
