// A fresh interpreter state for record and field tests: built-in variables
// at their start values, a new record buffer and field table, no input read.
#pragma once
#include <gtest/gtest.h>
#include <cstdio>
#include <string>
#include <vector>
#include <unistd.h>
#include "fresh.h"
#include "records/records.h"
#include "values/cell.h"

namespace records_test {

inline void fresh(std::vector<std::string> operands = {})
{
	freshstate();
	std::vector<char *> argv{(char *)"krell"};
	for (auto &s : operands)
		argv.push_back(s.data());
	setargv((int)argv.size(), argv.data());
	setfval(argccell, (double)argv.size());
}

// A temporary file holding exactly these bytes, read from its start.
inline FILE *bytes(const std::string &s)
{
	FILE *fh = tmpfile();
	fwrite(s.data(), 1, s.size(), fh);
	rewind(fh);
	return fh;
}

inline std::string tmpname(const char *tag)
{
	return std::string("/tmp/krellrec_") + tag + "_" + std::to_string(getpid());
}

inline void writefile(const std::string &name, const std::string &text)
{
	FILE *fh = fopen(name.c_str(), "w");
	fwrite(text.data(), 1, text.size(), fh);
	fclose(fh);
}

inline std::string field(int i) { return getsval(fieldcell(i)); }

} // namespace records_test
