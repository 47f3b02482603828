// Shared set-up for the front-end tests: one global symbol table with the
// built-in variables, and a fresh lexer and parser on a given program text.
// Syntax errors go to standard error, captured so tests can read them.
#pragma once
#include <gtest/gtest.h>
#include <string>
#include "base/diag.h"
#include "front/parse.h"
#include "main/startup.h"
#include "values/cell.h"

inline void frontsetup(const char *text, bool safe = false)
{
	progname = "krell";
	progtext = text;
	phase = 1;
	safemode = safe;
	debuglevel = 0;
	errorflag = 0;
	nsyntaxerrors = 0;
	parsereset();
}
