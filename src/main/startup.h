// Start-up state: set once while the command line is read, read everywhere.
#pragma once

#include "base/options.h"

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
