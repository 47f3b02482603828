// The -f program files, read as one continuous text: no separator goes
// between files, so a file without a final newline runs on into the next.
#include <cstdio>
#include <vector>
#include "base/diag.h"
#include "base/osfile.h"
#include "main/startup.h"

extern std::vector<const char *> progfiles;
static size_t curfile = 0;
static FILE *progin = nullptr;

int progchar()
{
	for (;;) {
		if (progin == nullptr) {
			if (curfile >= progfiles.size())
				return -1;
			const char *name = progfiles[curfile];
			if (name[0] == '-' && name[1] == '\0')
				progin = stdin;
			else if ((progin = fopen(name, "r")) == nullptr || isdirectory(progin)) {
				if (progin)
					fclose(progin);
				progin = nullptr;
				fatal("can't open file %s", name);
			}
		}
		int c = getc(progin);
		if (c != EOF)
			return c;
		if (progin != stdin)
			fclose(progin);
		progin = nullptr;
		curfile++;
	}
}

void resetprogfiles()
{
	if (progin && progin != stdin)
		fclose(progin);
	progin = nullptr;
	curfile = 0;
}
