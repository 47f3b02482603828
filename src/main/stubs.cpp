// Placeholders for what is not yet written: each is weak, so the real
// definition replaces it at link time, and each fails loudly if reached.
// This file shrinks to nothing as the subsystems land.
#include "krell.h"

#define W __attribute__((weak))
// Declared [[noreturn]], so each stub with a non-void return type needs no return statement after
// calling it, and the message carries the stub's name so a run that reaches one reports which.
[[noreturn]] static void unwritten(const char *what) { fatal("not yet implemented: %s", what); }

// The evaluators share one signature, the node's operand array and an int, returning a Cell; each
// stops the run at its first call.
W Cell *runprogram(Node **, int) { unwritten("runprogram"); }
W Cell *patact(Node **, int) { unwritten("patact"); }
W Cell *rangepat(Node **, int) { unwritten("rangepat"); }
W Cell *ifelse(Node **, int) { unwritten("ifelse"); }
W Cell *whileloop(Node **, int) { unwritten("whileloop"); }
W Cell *dowhile(Node **, int) { unwritten("dowhile"); }
W Cell *forloop(Node **, int) { unwritten("forloop"); }
W Cell *jumpop(Node **, int) { unwritten("jumpop"); }
W Cell *arithop(Node **, int) { unwritten("arithop"); }
W Cell *assignop(Node **, int) { unwritten("assignop"); }
W Cell *incdec(Node **, int) { unwritten("incdec"); }
W Cell *compare(Node **, int) { unwritten("compare"); }
W Cell *logical(Node **, int) { unwritten("logical"); }
W Cell *joinstr(Node **, int) { unwritten("joinstr"); }
W Cell *ternary(Node **, int) { unwritten("ternary"); }
W Cell *fieldref(Node **, int) { unwritten("fieldref"); }
W Cell *getnfval(Node **, int) { unwritten("getnfval"); }
W Cell *array(Node **, int) { unwritten("array"); }
W Cell *adelete(Node **, int) { unwritten("adelete"); }
W Cell *intest(Node **, int) { unwritten("intest"); }
W Cell *forin(Node **, int) { unwritten("forin"); }
W Cell *callfunc(Node **, int) { unwritten("callfunc"); }
W Cell *arg(Node **, int) { unwritten("arg"); }
W Cell *printop(Node **, int) { unwritten("printop"); }
W Cell *getline(Node **, int) { unwritten("getline"); }
W Cell *closestream(Node **, int) { unwritten("closestream"); }
W Cell *builtin(Node **, int) { unwritten("builtin"); }
W Cell *substr(Node **, int) { unwritten("substr"); }
W Cell *strindex(Node **, int) { unwritten("strindex"); }
W Cell *krellprintf(Node **, int) { unwritten("krellprintf"); }
W Cell *krellsprintf(Node **, int) { unwritten("krellsprintf"); }
W Cell *matchre(Node **, int) { unwritten("matchre"); }
W Cell *split(Node **, int) { unwritten("split"); }
W Cell *sub(Node **, int) { unwritten("sub"); }
W Cell *gsub(Node **, int) { unwritten("gsub"); }

// Lexer and parser.
W Tokval tokval;
W int srcline = 1;
W int bracedepth, bracketdepth, parendepth;
W char contextring[CONTEXTSIZE];
W int contextpos;
W int yylex() { unwritten("yylex"); }
// These lexer hooks do not fail: lexgetc and lexpeek return 0, and the others do nothing.
W void regexnext() {}
W int lexgetc() { return 0; }
W void lexungetc(int) {}
W int lexpeek() { return 0; }
W void lexungets(const char *) {}
W int funcdepth;
W Node *paramlist;
W const char *curfuncname;
// krellmain calls parseprogram before runall, so with both of these stubs linked the run stops at
// the parse.
W int parseprogram() { unwritten("parseprogram"); }

// Records and fields.
W char *recordbuf;
// The same start values as the strong definitions in input.cpp and fields.cpp, and as resetrecords
// and resetfields restore; linked with those files, these give way to them.
W int recordsize = 8192;
W Cell **fldtab;
W int nfieldcells = 200;
W int lastfield;
W char inputFS[100];
W bool fieldsvalid;
W bool recordvalid;
// nextrecord, getargv, skipfile, newrecord and the field routines below all have strong
// definitions in input.cpp and fields.cpp.
W int nextrecord(char **, int *, int) { unwritten("nextrecord"); }
W int readrec(char **, int *, FILE *) { unwritten("readrec"); }
W const char *getargv(int) { unwritten("getargv"); }
W void skipfile() { unwritten("skipfile"); }
W void newrecord() { unwritten("newrecord"); }
// Does nothing, so krellmain's call passes, and recordbuf and fldtab keep whatever value they
// have.
W void setuprecord(int) {}
W void makefields(int, int) { unwritten("makefields"); }
W void fldbld() { unwritten("fldbld"); }
W int refldbld(const char *, const char *) { unwritten("refldbld"); }
W void recbld() { unwritten("recbld"); }
W Cell *fieldcell(int) { unwritten("fieldcell"); }
W void extendfields(int) { unwritten("extendfields"); }
W void clearfields(int, int) { unwritten("clearfields"); }
W void growfields(int) { unwritten("growfields"); }

// Regular expressions.
W const char *matchstart;
W int matchlen;
W fa *makedfa(const char *, int) { unwritten("makedfa"); }
W int rematch(fa *, const char *) { unwritten("rematch"); }
W int pmatch(fa *, const char *) { unwritten("pmatch"); }
W int nonemptymatch(fa *, const char *) { unwritten("nonemptymatch"); }
W int getstartstate(fa *) { unwritten("getstartstate"); }
W void setstartstate(fa *, int) { unwritten("setstartstate"); }
// Both are empty, so a pin can be taken and dropped in any order without effect.
W void pinfa(fa *) {}
W void unpinfa(fa *) {}
W Node *reparse(const char *) { unwritten("reparse"); }

// Execution.
W Cell *truecell, *falsecell;
W Cell *breakjump, *continuejump, *nextjump, *nextfilejump, *returnjump;
W Node *activenode;
W Cell *evalnode(Node *) { unwritten("evalnode"); }
W void runall(Node *) { unwritten("runall"); }
W Cell *newtemp() { unwritten("newtemp"); }
W void freetemp(Cell *) { unwritten("freetemp"); }
W FILE *openstream(int, const char *) { unwritten("openstream"); }
W FILE *outstream(int, Node *) { unwritten("outstream"); }
// Returns fixed text instead of stopping, so a message that names a stream can still be printed.
W const char *streamname(FILE *) { return "???"; }
// A no-op rather than a failure, so a call that closes every stream returns at once.
W void closeallstreams() {}
W int format(char **, int *, const char *, Node *) { unwritten("format"); }
