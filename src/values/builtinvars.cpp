// The built-in variables, ARGV, ARGC and ENVIRON, and the interpreter's
// direct access to them. The interpreter always reads a built-in through
// its current value (after OFS = 1 the separator is "1").
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include "front/node.h"
#include "values/cell.h"

Cell *zerocell, *nullcell;
Cell *fscell, *rscell, *ofscell, *orscell, *ofmtcell, *convfmtcell, *filenamecell, *subsepcell;
Cell *nfcell, *nrcell, *fnrcell, *rstartcell, *rlengthcell, *symtabcell, *argccell;
Symtab *argvtable, *envtable;

// A current text is read directly, with no trace line; a number is
// converted (and an array or function reported) by getsval.
static inline const char *curstr(Cell *c)
{
	return (c->flags & (F_STR | F_ARRAY | F_FUNC)) == F_STR ? c->str : getsval(c);
}

const char *getFS() { return curstr(fscell); }
const char *getRS() { return curstr(rscell); }
const char *getOFS() { return curstr(ofscell); }
const char *getORS() { return curstr(orscell); }
const char *getSUBSEP() { return curstr(subsepcell); }
const char *getCONVFMT() { return curstr(convfmtcell); }
const char *getFILENAME() { return curstr(filenamecell); }

void setbuiltins()
{
	Symtab *g = globaltab;
	zerocell = setsymtab("0", "0", 0.0, F_NUM | F_STR | F_NOFREE | F_CONST, g);
	nullcell = setsymtab("$zero&null", "", 0.0, F_NUM | F_STR | F_NOFREE | F_CONST, g);
	nullvalnode = valnode(nullcell, S_CONST);
	const int str = F_STR | F_NOFREE;
	fscell = setsymtab("FS", " ", 0.0, str, g);
	rscell = setsymtab("RS", "\n", 0.0, str, g);
	ofscell = setsymtab("OFS", " ", 0.0, str, g);
	orscell = setsymtab("ORS", "\n", 0.0, str, g);
	ofmtcell = setsymtab("OFMT", "%.6g", 0.0, str, g);
	convfmtcell = setsymtab("CONVFMT", "%.6g", 0.0, str, g);
	filenamecell = setsymtab("FILENAME", "", 0.0, str, g);
	nfcell = setsymtab("NF", "", 0.0, F_NUM, g);
	nrcell = setsymtab("NR", "", 0.0, F_NUM, g);
	fnrcell = setsymtab("FNR", "", 0.0, F_NUM, g);
	subsepcell = setsymtab("SUBSEP", "\034", 0.0, str, g);
	rstartcell = setsymtab("RSTART", "", 0.0, F_NUM, g);
	rlengthcell = setsymtab("RLENGTH", "", 0.0, F_NUM, g);
	symtabcell = setsymtab("SYMTAB", "", 0.0, F_ARRAY, g);
	if (symtabcell->flags == F_ARRAY && symtabcell->tab != globaltab) {
		free(symtabcell->str);
		symtabcell->tab = globaltab;
	}
}

// A new array cell named name in globaltab, holding a fresh table.
static Symtab *newarray(const char *name, Cell **cp)
{
	// The table first: should it fail, the cell still holds its string.
	Symtab *tab = makesymtab(NSYMTAB);
	Cell *c = setsymtab(name, "", 0.0, F_ARRAY, globaltab);
	// A new cell holds an empty string; one a -v option made holds its value.
	if (!(c->flags & F_NOFREE))
		free(c->str);
	c->flags = F_ARRAY;
	c->tab = tab;
	if (cp)
		*cp = c;
	return c->tab;
}

// An element whose text is numeric also holds its number.
static void setelement(const char *name, const char *text, Symtab *tp)
{
	double v;
	if (strnum(text, &v))
		setsymtab(name, text, v, F_STR | F_NUM, tp);
	else
		setsymtab(name, text, 0.0, F_STR, tp);
}

void setargv(int argc, char **argv)
{
	argccell = setsymtab("ARGC", "", (double)argc, F_NUM, globaltab);
	argvtable = newarray("ARGV", nullptr);
	for (int i = 0; i < argc; i++) {
		char num[24];
		snprintf(num, sizeof num, "%d", i);
		setelement(num, argv[i], argvtable);
	}
}

void setenviron(char **envp)
{
	envtable = newarray("ENVIRON", nullptr);
	for (; *envp; envp++) {
		const char *eq = strchr(*envp, '=');
		if (eq == nullptr)
			continue;
		std::string name(*envp, (size_t)(eq - *envp));
		setelement(name.c_str(), eq + 1, envtable);   // the first entry wins
	}
}

void resetvalues()
{
	if (globaltab)
		freesymtab(globaltab);
	globaltab = nullptr;
	freekept();
	argvtable = envtable = nullptr;
	zerocell = nullcell = nullptr;
	fscell = rscell = ofscell = orscell = ofmtcell = convfmtcell = filenamecell = subsepcell = nullptr;
	nfcell = nrcell = fnrcell = rstartcell = rlengthcell = symtabcell = argccell = nullptr;
}
