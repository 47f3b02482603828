// Program text through the lexer and the parser, never run: any text
// either parses or ends in syntax errors or a fatal error. The regular
// expressions of the text are compiled as the parser does.
#include "front/parse.h"
#include "harness.h"
#include "main/startup.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
	fuzzinit();
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
	std::string prog, rest;
	fuzzsplit(data, size, &prog, &rest);
	if (size > prog.size())
		return -1;     // a program text holds no NUL
	fuzzfresh();
	phase = 1;
	progtext = prog.c_str();
	try {
		parseprogram();
	} catch (FuzzStop &) {
	}
	fuzzreset();       // the tree is freed while the text is alive
	return 0;
}
