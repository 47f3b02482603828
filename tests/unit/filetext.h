// A file's whole text, for tests that check what was written to a file;
// "<missing>" when it cannot be opened.
#pragma once
#include <cstdio>
#include <string>

inline std::string contents(const std::string &name)
{
	std::string s;
	FILE *fp = fopen(name.c_str(), "r");
	if (!fp)
		return "<missing>";
	for (int c; (c = getc(fp)) != EOF;)
		s += (char)c;
	fclose(fp);
	return s;
}
