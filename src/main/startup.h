// Start-up state: set once while the command line is read, read everywhere.
#pragma once

extern const char *progname;
extern int debuglevel;
// The switch of every shortcut: the lean forms of nodes, the fast paths of
// reading, storing and splitting, the record prefilter. Off when tracing
// (the trace shows the general code's every step) or when KRELL_GENERAL is
// set (which lets the tests compare the two); set once, before the program
// is read. Tracing only decides what is printed.
extern bool leanmode;
extern bool safemode;
extern int phase;             // 2 reading options, 1 parsing, 0 running
// KRELL_SMALLSTACKS set: the stores that grow while a program runs (call
// frames, parameters, temporaries, the numeric functions' stacks) start at
// their least, so that every test makes them grow (and move).
extern bool smallstacks;
extern const char *progtext;  // program from the command line, or null

// "krell VERSION (DATE)": the first line of -d and of --version.
extern const char *const versionline;
// --version and --help: print, then exit 0.
[[noreturn]] void printversion();
[[noreturn]] void printhelp();

// Next character of the -f program files, or -1 after the last.
int progchar();
// The whole start-up sequence; returns the exit status.
int krellmain(int argc, char **argv);

// Every piece of interpreter state back to its start-up value, what the
// last program made released: one process may then run another program
// (unit tests, fuzz targets). The list is in reset.cpp.
void resetstate();
// The options and the program-text reader as at start-up.
void resetstartup();
void resetprogfiles();
