// Small file-system questions the interpreter asks of the platform.
#pragma once
#include <cstdio>
#include <sys/stat.h>

// A directory opens for reading on this platform, but is no input file.
inline bool isdirectory(FILE *f)
{
	struct stat st;
	return fstat(fileno(f), &st) == 0 && S_ISDIR(st.st_mode);
}
