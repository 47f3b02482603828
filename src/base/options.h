// The options every layer reads: set once at start-up (main/startup.cpp)
// from the command line and the environment, then only read.
#pragma once

extern const char *progname;
extern int debuglevel;        // -d[N]: the trace, and at 2 a core dump on a fatal error
// The switch of every shortcut: the lean forms of nodes, the fast paths of
// reading, storing and splitting, the record prefilter. Off when tracing
// (the trace shows the general code's every step) or when KRELL_GENERAL is
// set (which lets the tests compare the two); set once, before the program
// is read. Tracing only decides what is printed.
extern bool leanmode;
extern bool safemode;         // -safe: no commands run, no files written
extern int phase;             // 2 reading options, 1 parsing, 0 running
// KRELL_SMALLSTACKS set: the stores that grow while a program runs (call
// frames, parameters, temporaries, the numeric functions' stacks) start at
// their least, so that every test makes them grow (and move).
extern bool smallstacks;
