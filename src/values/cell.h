// Cells and symbol tables. A cell holds a string form and a numeric form at
// once; F_NUM and F_STR say which is current. A cell owns its string exactly
// when F_STR is set and F_NOFREE is clear. Beside its string a cell keeps
// the string's length, so that length, substr and concatenation need not
// scan it.
#pragma once
#include <cstddef>
#include <cstdint>
#include "base/options.h"

struct Node;
struct Symtab;

enum : int {
	F_NUM = 01, F_STR = 02, F_NOFREE = 04, F_CONST = 010,
	F_ARRAY = 020, F_FUNC = 040, F_FIELD = 0100, F_RECORD = 0200,
	F_NUMQ = 0400,
};

enum : uint8_t { K_CELL = 1, K_BOOL = 2, K_JUMP = 3 };

enum : uint8_t {
	S_NONE = 0, S_FIELD = 1, S_VAR = 2, S_TEMP = 4, S_CONST = 5, S_COPY = 6,
	S_TRUE = 11, S_FALSE = 12,
	S_EXIT = 21, S_NEXT = 22, S_BREAK = 23, S_CONT = 24, S_RET = 25, S_NEXTFILE = 26,
};

// flags and len sit beside kind and subkind so that a cell takes 40 bytes:
// arrays of millions of elements are mostly cells.
struct Cell {
	uint8_t kind;
	uint8_t subkind;
	uint16_t flags;
	uint32_t len;   // strlen(str) while F_STR is set, or NOLEN: not known
	char *name;
	union {
		char *str;     // the string value
		Symtab *tab;   // F_ARRAY: the array's table
		Node *body;    // F_FUNC: first statement of the body (num: parameter count)
	};
	double num;
	Cell *next;
};

// The length of a text no store has measured (or beyond 32 bits).
constexpr uint32_t NOLEN = UINT32_MAX;

// Every store of a text into a cell's str ends here: s with its length n
// when the store knows it (NOLEN when not).
inline void settext(Cell *x, char *s, size_t n = NOLEN)
{
	x->str = s;
	x->len = n < NOLEN ? (uint32_t)n : NOLEN;
}

#ifdef KRELL_CHECKLEN
void checklen(const Cell *x);
#else
inline void checklen(const Cell *) {}
#endif

// The length of x's current text (F_STR set, str read by strval or
// getsval). The kept length is taken only with leanmode: without it every
// length is measured, so that the general evaluator checks the lean one. A
// text x owns is measured once; one it only points at (a field, the
// record, an element of split) may change under it and is measured anew.
inline size_t textlen(Cell *x)
{
	checklen(x);
	if (x->len != NOLEN && leanmode) [[likely]]
		return x->len;
	size_t n = __builtin_strlen(x->str);
	if (!(x->flags & F_NOFREE) && leanmode)
		x->len = n < NOLEN ? (uint32_t)n : NOLEN;
	return n;
}

// Are the current texts of a and b known to differ in length? Then they
// are not equal, whatever their bytes (a test of equality need not read
// them).
inline bool lengthsdiffer(Cell *a, Cell *b)
{
	checklen(a);
	checklen(b);
	return leanmode && a->len != NOLEN && b->len != NOLEN && a->len != b->len;
}

struct DenseRun;
struct TextBlock;
struct IndexSlot;

// A table's order is that of its buckets: upward, each chain newest first.
// Elements named 1, 2, 3 ... made in that order (split, a[NR]) are kept in
// runs of their own and linked into the buckets only when something needs
// the order or a name of another form comes (linkall): the buckets then
// look exactly as if every element had been inserted one by one.
struct Symtab {
	int count;
	int size;
	Cell **buckets;
	bool linked;        // every element is in the buckets
	bool kept;          // a cell of the runs was taken out while held: the runs outlive the table
	bool keyed;         // the index is placed by SipHash rather than by full hashes
	int ndense;         // cells of the runs in use
	int named;          // cells of the runs that hold their names
	int nruns;
	DenseRun **runs;
	TextBlock *text;    // the texts of elements filled in place (split)
	IndexSlot *index;   // names to cells, once a chain has grown long (symindex.cpp)
	int icap;
};

constexpr int NSYMTAB = 50;

extern Symtab *globaltab;
extern Symtab *argvtable;
extern Symtab *envtable;

// Special cells of start-up.
extern Cell *zerocell, *nullcell;
extern Cell *fscell, *rscell, *ofscell, *orscell, *ofmtcell, *convfmtcell,
	*filenamecell, *subsepcell;
extern Cell *nfcell, *nrcell, *fnrcell, *rstartcell, *rlengthcell, *symtabcell, *argccell;

// Direct access to the built-in variables: always through their current
// value (after OFS = 1 the separator is "1"); an array there is notscalar.
const char *getFS();
const char *getRS();
const char *getOFS();
const char *getORS();
const char *getSUBSEP();
const char *getCONVFMT();
const char *getFILENAME();

unsigned strhash(const char *s, int size);
Symtab *makesymtab(int n);
Cell *setsymtab(const char *name, const char *str, double num, int flags, Symtab *tp);
Cell *findsym(const char *name, Symtab *tp);
void freetable(Cell *ap);
// Free every cell of a table and make it as makesymtab(NSYMTAB) would.
void emptytable(Symtab *tp);
void freesymtab(Symtab *tp);
// Free the global table with every variable, array and function in it, and
// forget the built-in variables' cells (start of a new program).
void resetvalues();
void freeentry(Cell *ap, const char *subscript);
// Link every element into the buckets in table order (before walking them).
void linkall(Symtab *tp);
// The names of a table's elements, in table order, when a loop over it
// starts. The list points at the elements' own names; the first time any
// element's name may go (an element deleted, a table emptied or freed),
// every list copies the names it has not reached yet (from at on), so
// that a loop whose body deletes nothing copies nothing.
struct NameList {
	const char **names = nullptr;
	int n = 0;
	int at = 0;              // the next name the loop reads
	char *copy = nullptr;    // the names copied, once copied
	NameList *outer = nullptr;
};
void takenames(NameList *nl, Symtab *tp);
void dropnames(NameList *nl);
// No loop over a table in progress (a new program).
void resetnames();
// Take a cell out of its table without freeing it; freeelem frees it later.
void unlinksym(Symtab *tp, Cell *c);
void freeelem(Cell *c);
// Free what tables emptied while one of their cells was held left behind
// (once no cell is held).
void freeheld();
// The element named by the integer k when the table holds 1..k-1 in their
// runs (made with the empty string and 0 when create); otherwise none, and
// the caller goes by the name's text.
Cell *denseelem(Symtab *tp, double k, bool create);
// Room for len bytes and a NUL in the table's own texts, which last until
// it is emptied: the texts of the elements split makes.
char *elemtext(Symtab *tp, size_t len);

// F_NUMQ marks a field, the record or an element split made whose text has
// not been tested for a number yet: the test waits until something needs to
// know (most fields are only ever read as text). numtest settles it;
// whatever reads F_NUM of a cell that may be a field or an element calls
// numready first. The mark holds only while the cell shows the text it was
// given, which it never owns (F_NOFREE): a cell given an owned string since
// has no text to test. Traced runs test at once.
void numtest(Cell *c);
inline void numready(Cell *c)
{
	if (c->flags & F_NUMQ)
		numtest(c);
}

double setfval(Cell *vp, double f);
char *setsval(Cell *vp, const char *s);
double getfval(Cell *vp);
char *getsval(Cell *vp);

// Reads and writes of a cell's number and text. leannum and leanset do
// getfval's and setfval's work in place for the common case, a plain
// variable or temporary that needs no split, conversion or trace line;
// the lean forms call them directly, since they run only with leanmode.
// numval, setnum and strval are what every other reader and writer calls:
// the in-place forms with leanmode, the full ones (which the trace shows)
// without it.
inline double leannum(Cell *x)
{
	if ((x->flags & (F_NUM | F_FIELD | F_RECORD)) == F_NUM)
		return x->num;
	return getfval(x);
}

inline void leanset(Cell *x, double v)
{
	constexpr int special = F_FIELD | F_RECORD | F_ARRAY | F_FUNC;
	if ((x->flags & special) == 0 && (x->flags & (F_NUM | F_STR))) {
		x->flags = (x->flags & ~(F_STR | F_NUMQ)) | F_NUM;
		x->num = v;
		return;
	}
	setfval(x, v);
}

inline double numval(Cell *x)
{
	return leanmode ? leannum(x) : getfval(x);
}

inline void setnum(Cell *x, double v)
{
	if (leanmode)
		leanset(x, v);
	else
		setfval(x, v);
}

inline char *strval(Cell *x)
{
	if ((x->flags & (F_STR | F_FIELD | F_RECORD)) == F_STR && leanmode)
		return x->str;
	return getsval(x);
}

void notscalar(Cell *vp, const char *verb);

char *tostring(const char *s);
// s, held by no owner until the program ends: freed by the reset.
char *keeptext(char *s);
void freekept();
// The bytes an owned string (made by malloc) may hold: 0 when the C
// library cannot tell, and then it is never reused.
size_t textroom(char *p);
// The room rule of a string that takes new text of n bytes (its NUL
// included): in place when it has the room and not much more, so that a
// variable assigned line after line allocates nothing and a long string
// once held does not stay for a short one.
inline bool roomfor(size_t room, size_t n) { return n <= room && room <= 2 * n + 64; }
// Every store of a string into a cell ends here: x takes s, made by malloc
// and now x's own, as its text; its old string goes (unless it is s or
// not x's), and x is a string, its number and its pending numeric test
// dropped; n is the length of s when the caller knows it. A caller that
// has already taken the old string (reused or freed it) sets F_NOFREE
// first.
inline void takestring(Cell *x, char *s, size_t n = NOLEN)
{
	if (!(x->flags & (F_NOFREE | F_ARRAY | F_FUNC)) && x->str != s)
		free(x->str);
	settext(x, s, n);
	x->flags = (x->flags & ~(F_NUM | F_NOFREE | F_NUMQ)) | F_STR;
}
char *qstring(const char *s, int delim);
bool looksnumeric(const char *s);
// The rule of input: text that comes from outside the program (fields,
// records, getline, split pieces, -v and command-line assignments, ARGV
// and ENVIRON) and looks numeric is a strnum, holding its number as well.
// strnum says whether s looks numeric (looksnumeric's answer) and gives
// its value (numprefix's), plain decimals without a second scan.
bool strnum(const char *s, double *v);
inline void markstrnum(Cell *c)
{
	double v;
	if (strnum(c->str, &v)) {
		c->num = v;
		c->flags |= F_NUM;
	}
}
// The value of the longest decimal numeric prefix of s (0 if none);
// *end, when given, is set after it. Never takes hex, inf or nan.
double numprefix(const char *s, const char **end);
bool isassign(const char *s);
void cmdassign(char *s);

// A width or precision beyond this, in printf or in a conversion through
// CONVFMT, is a fatal error: the text could not be produced in reasonable
// time or held in an int-sized buffer.
constexpr long MAXWIDTH = 1L << 24;

// The text of a whole number d below 2^53 in magnitude (-0 is "0"), in
// buf (WHOLESIZE bytes); returns where it starts.
constexpr size_t WHOLESIZE = 24;
const char *wholetext(double d, char *buf);
inline bool smallwhole(double d)
{
	return d < 9007199254740992.0 && d > -9007199254740992.0 && d == (double)(int64_t)d;
}

// Number to text by the cell rules: "%.30g" for integral values, otherwise
// fmt (CONVFMT) made safe. Returns a new owned string.
char *numtostr(double d, const char *fmt);

void setbuiltins();
void setargv(int argc, char **argv);
void setenviron(char **envp);

// Is this cell a temporary (released by its holder)?
inline bool istemp(const Cell *c) { return c->subkind == S_TEMP; }
