// The keyword table: every reserved word with its token kind and the value
// the lexer hands on (a built-in's code, or the kind itself). Kept sorted
// by byte-wise comparison for the binary search.
#include <cstring>
#include "front/lexint.h"
#include "front/node.h"

// Ordered by strcmp, so uppercase words sort before lowercase ones, and an entry out of place is
// never found by the search. "func" and "function" share the kind FUNC.
static const Keyword keywordtab[] = {
	{ "BEGIN",	XBEGIN,		XBEGIN },
	{ "END",	XEND,		XEND },
	{ "NF",		VARNF,		VARNF },
	{ "atan2",	B_ATAN2,	BLTIN },
	{ "break",	BREAK,		BREAK },
	{ "close",	CLOSE,		CLOSE },
	{ "continue",	CONTINUE,	CONTINUE },
	{ "cos",	B_COS,		BLTIN },
	{ "delete",	DELETE,		DELETE },
	{ "do",		DO,		DO },
	{ "else",	ELSE,		ELSE },
	{ "exit",	EXIT,		EXIT },
	{ "exp",	B_EXP,		BLTIN },
	{ "fflush",	B_FFLUSH,	BLTIN },
	{ "for",	FOR,		FOR },
	{ "func",	FUNC,		FUNC },
	{ "function",	FUNC,		FUNC },
	{ "getline",	GETLINE,	GETLINE },
	{ "gsub",	GSUB,		GSUB },
	{ "if",		IF,		IF },
	{ "in",		IN,		IN },
	{ "index",	INDEX,		INDEX },
	{ "int",	B_INT,		BLTIN },
	{ "length",	B_LENGTH,	BLTIN },
	{ "log",	B_LOG,		BLTIN },
	{ "match",	MATCHFCN,	MATCHFCN },
	{ "next",	NEXT,		NEXT },
	{ "nextfile",	NEXTFILE,	NEXTFILE },
	{ "print",	PRINT,		PRINT },
	{ "printf",	PRINTF,		PRINTF },
	{ "rand",	B_RAND,		BLTIN },
	{ "return",	RETURN,		RETURN },
	{ "sin",	B_SIN,		BLTIN },
	{ "split",	SPLIT,		SPLIT },
	{ "sprintf",	SPRINTF,	SPRINTF },
	{ "sqrt",	B_SQRT,		BLTIN },
	{ "srand",	B_SRAND,	BLTIN },
	{ "sub",	SUB,		SUB },
	{ "substr",	SUBSTR,		SUBSTR },
	{ "system",	B_SYSTEM,	BLTIN },
	{ "tolower",	B_TOLOWER,	BLTIN },
	{ "toupper",	B_TOUPPER,	BLTIN },
	{ "while",	WHILE,		WHILE },
};
// Adding or removing a word also means changing this count.
static_assert(sizeof keywordtab / sizeof keywordtab[0] == 43);

// Binary search over keywordtab, returning the entry or null for a word that is not reserved. For
// "exit" the probes are 21 "index", 10 "else", 15 "func", 12 "exp" and then 11, where it matches.
const Keyword *findkeyword(const char *name)
{
	int lo = 0, hi = (int)(sizeof keywordtab / sizeof keywordtab[0]) - 1;
	while (lo <= hi) {
		// lo and hi stay within 0..42, so the sum cannot overflow.
		int mid = (lo + hi) / 2;
		int cmp = strcmp(name, keywordtab[mid].word);
		if (cmp == 0)
			return &keywordtab[mid];
		if (cmp < 0)
			hi = mid - 1;
		else
			lo = mid + 1;
	}
	return nullptr;
}
