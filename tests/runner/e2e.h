// End-to-end runner: the types shared by its parts. A .t file is parsed into
// Cases (casefile.cpp); each case runs once per build in a fresh directory
// (spawn.cpp); results are compared and reported (e2erun.cpp, diff.cpp).
#pragma once
#include <string>
#include <utility>
#include <vector>

// One `key: value` of a case; build is empty unless written `key@build`.
struct Entry {
    std::string key, build, value;
    int line;
};

struct Case {
    std::string name, file;
    int line;
    std::vector<Entry> entries;
};

// Parse a whole .t file; on a malformed file return false with "file:line: why".
bool parsecases(const std::string &path, std::vector<Case> &cases, std::string &err);
// Split shell-like words: blanks separate, '...' and "..." quote, no expansion.
bool splitwords(const std::string &s, std::vector<std::string> &words, std::string &err);

struct RunSpec {
    std::string exe;                     // absolute path of the program
    std::vector<std::string> argv, env;  // argv[0] included; env as NAME=VALUE
    std::string input;                   // standard input
    std::vector<std::pair<std::string, std::string>> files;  // created before
    std::vector<std::string> expectnames;                    // read afterwards
    double timeout;
};

struct RunResult {
    std::string out, err;
    int status = -1, sig = 0;
    bool timedout = false, overflow = false;
    std::string setuperr;  // the run could not be set up (temp dir, fork...)
    std::vector<std::pair<bool, std::string>> expectfiles;  // exists, content
};

void runprogram(const RunSpec &spec, RunResult &res);

// Non-printing bytes (and backslash) escaped C-style, newlines included.
std::string escapebytes(const std::string &s);
// A line diff, "-" expected and "+" actual, each line indented by `indent`.
std::string linediff(const std::string &expected, const std::string &actual,
                     const std::string &indent);
