// Command pipes through temporary files, for a system without pipes: the
// stand-in for popen and pclose that pipeopen and pipeclose use when the
// build selects it (plat::dospipes). Every build compiles it, so its
// failure paths are tested directly.
#pragma once
#include <cstddef>
#include <cstdio>

constexpr int NDOSPIPES = 20;   // open emulated pipes, as many as streams
constexpr int PIPTRIES = 100;   // names tried before a clash is a failure
constexpr int DOSP_NOSTART = -2;   // dospclose: the command could not be started

// mode "r": cmd runs to completion now and the stream reads its output;
// "w": the stream collects cmd's input, and cmd runs at dospclose, or when
// the process exits (a fatal error) with the stream still open.
// nullptr for any other mode and on any failure.
FILE *dospopen(const char *cmd, const char *mode);
// The command's wait status (as pclose gives it); DOSP_NOSTART when it
// could not be started (no shell, a command line too long, no process);
// or -1: no record for fp, the collected output could not be written, or
// the command could not be waited for.
int dospclose(FILE *fp);

// The temporary's name for seq: dir/pip and six letters or digits; false
// when it does not fit in size bytes.
bool pipname(char *path, size_t size, const char *dir, unsigned long seq);
// Create the temporary in dir, read-write, close-on-exec, mode 0600, trying
// the names of seq, seq+1, ... PIPTRIES of them, and unlink it at once.
// The descriptor, or -1 with errno set (ENAMETOOLONG, EEXIST, ...); path
// holds the name used.
int piptemp(const char *dir, unsigned long seq, char *path, size_t size);
