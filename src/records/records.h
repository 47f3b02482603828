// Records and fields. Reading a record only marks the fields stale;
// fldbld splits $0 the first time a field or NF is used. Assigning a field
// only marks the record stale; recbld joins the fields with OFS when $0 is
// next used.
#pragma once
#include <cstdio>

struct Cell;

// Record input.
extern char *recordbuf;
extern int recordsize;         // also the growth step of every record buffer
int nextrecord(char **buf, int *size, int isrecord);
int readrec(char **buf, int *size, FILE *inf);
const char *getargv(int n);
void skipfile();
// A read whose text becomes $0 takes FS for its splitting.
void newrecord();

// Fields.
extern Cell **fldtab;
extern int nfieldcells;
extern int lastfield;
extern char inputFS[100];
extern bool fieldsvalid;
extern bool recordvalid;
inline Cell *recordcell() { return fldtab[0]; }

void setuprecord(int size);
void makefields(int first, int last);
void fldbld();
int refldbld(const char *rec, const char *fs);
void recbld();
Cell *fieldcell(int n);
void extendfields(int n);
void clearfields(int first, int last);
void growfields(int n);
