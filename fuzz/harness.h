// What the fuzz targets share. A fatal error or a program's run past its
// bound ends an input by throwing FuzzStop (exithook), never the process;
// every input starts from the state resetstate gives, so inputs do not
// see each other. Standard output goes to /dev/null, standard input reads
// it; standard error keeps the interpreter's messages (libFuzzer's
// -close_fd_mask=2 silences them, as fuzz/run.sh does).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct FuzzStop {
	int status;
};

// Once per process (LLVMFuzzerInitialize): the hook, the standard streams.
void fuzzinit();
// The interpreter as at start-up, ready for krellmain.
void fuzzreset();
// The interpreter as unit tests see it: start-up state plus the global
// table, the record and the built-in variables; phase 0 (running).
void fuzzfresh();
// krellmain on these arguments (argv[0] is "krell"); the exit status, or
// the status a fatal error asked for, or -1 when the run bound stopped it.
int fuzzmain(const std::vector<std::string> &args);
// Bound the next runs: evaluation stops after this many seconds of CPU or when
// the heap holds more than this many bytes (0: no bound).
void fuzzbound(double seconds, size_t bytes);
// The input as text: bytes up to the first NUL, and what follows it
// (empty when there is none).
void fuzzsplit(const uint8_t *data, size_t size, std::string *head, std::string *tail);
