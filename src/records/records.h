// Records and fields. Reading a record only marks the fields stale;
// fldbld splits $0 the first time a field or NF is used. Assigning a field
// only marks the record stale; recbld joins the fields with OFS when $0 is
// next used.
#pragma once
#include <cstdint>
#include <cstdio>
#include "values/cell.h"

struct Node;
struct fa;

// Record input.
extern char *recordbuf;
extern int recordsize;         // also the growth step of every record buffer
int nextrecord(char **buf, int *size, int isrecord);
int readrec(char **buf, int *size, FILE *inf);
// readrec without the check of FS, for a caller that made it (newrecord).
int readbody(char **buf, int *size, FILE *inf);
// The length of the text the last readrec or readbody stored, and whether
// a NUL byte was among the bytes read: texts end at their first NUL, so
// the rest of such a record is lost, and the readers say so once a file.
extern long readlen;
extern bool readnul;
// The separator byte that ended the last record readrec or readbody read,
// or -1 when RS is empty or longer than one byte.
extern int readsep;
// The warning for a record with a NUL byte: the record's number in the
// file or command it came from, "file" or "command", and its name.
void nulwarning(double n, const char *kind, const char *name);
// A separator too long for inputFS is fatal when a record is read.
void checkFS(const char *fs);
[[noreturn]] void fstoolong(const char *fs);
const char *getargv(int n);
void skipfile();
// Grow a record buffer to need bytes in steps of recordsize (fatal with
// "out of memory in <tag>" when it cannot).
void growrecord(char **buf, int *size, long need, const char *tag);
// A read whose text becomes $0 takes FS for its splitting.
void newrecord();
// The name a read error on this stream is reported with.
const char *inputname(FILE *fh);
// Back to the state before the first record: no operand open, none read.
void resetinput();
// Everything of records and fields as at start-up: no record buffer,
// field table or field buffer, the default sizes.
void resetrecords();

// The expression whose matches are the only records a program acts on,
// when its other records may be passed over unread (prefilter.cpp), or null.
const fa *recordfilter(const Node *root);
// Pass over the whole records buffered in fh before the first that may
// match f; returns how many.
long skipunmatched(FILE *fh, int sep, const fa *f);

// Fields.
extern Cell **fldtab;
extern int nfieldcells;
extern int lastfield;
extern char inputFS[100];
extern bool fieldsvalid;
extern bool recordvalid;
// While $0 is the text of recordbuf: was it read with RS a newline, so
// that it holds none? The split then need not look for one. Cleared when
// recordbuf is rebuilt.
extern bool recordnonl;
inline Cell *recordcell() { return fldtab[0]; }

void setuprecord(int size);
void resetfields();
void makefields(int first, int last);
void fldbld();
int refldbld(const char *rec, const char *fs);
void recbld();
// A lean read of $k may split the record only as far as field k
// (splitprefix): fields 1 to prefixdone are then made, fieldsvalid stays
// false, and the rest waits until a reader needs more. Only fields of the
// first block of cells (firstfields) are made so. The whole split that
// comes after makes the same fields again at the same places; a write to
// a field makes it first. Forgotten whenever the fields go stale.
extern int prefixdone;
extern Cell *firstfields;
extern int firstcount;
bool splitprefix(int m);
extern bool prefixon;   // prefixes are tried (split.cpp)
inline bool prefixready(const Cell *x)
{
	return (uintptr_t)x - (uintptr_t)firstfields < (uintptr_t)prefixdone * sizeof(Cell);
}
// The record changed (read, assigned): its fields are to be split anew.
inline void stalefields()
{
	fieldsvalid = false;
	prefixdone = 0;
}
// Fields are split on first use and the record rebuilt on first read after
// a field changed: a stale field read is split first, a stale record
// rebuilt first. Every reader of a cell calls this before its value.
inline void lazyrecord(Cell *x)
{
	if (x->flags & (F_FIELD | F_RECORD)) [[unlikely]] {
		if (x->flags & F_FIELD) {
			if (!fieldsvalid && !prefixready(x))
				fldbld();
		} else if (!recordvalid) {
			recbld();
		}
	}
}
Cell *fieldcell(int n);
void extendfields(int n);
void clearfields(int first, int last);
void growfields(int n);
extern char *fieldbuf;
extern int fieldbufsize;
// The highest field handed out since the last split: any field above
// lastfield up to it may hold a text the next split must clear.
extern int fieldhigh;
// After a split into nf fields: clear every field above nf that may hold a
// text (the last split's, and those handed out since); lastfield = nf.
void clearstale(int nf);
