// The table of named streams: the three standard streams under their
// special names, and every file and command the program opens by name.
// A standard stream is never closed here: closing its name flushes it and
// frees its entry, since the rest of the run still holds the stream.
#pragma once
#include <cstddef>
#include <cstdio>
#include <cstring>

struct Stream {
	FILE *handle;   // none marks a free entry
	char *name;     // the name the program used
	int mode;       // GT (written or appended), LT, '|' (output pipe), LE (input pipe)
	char *buf;      // the stdio buffer of a file read by getline (owned), or none
	double nread;   // records getline has read from it
	bool nulseen;   // one of them held a NUL byte, and that was reported
};

struct Node;

// The table starts with NSTREAMS entries. The 16-bit build keeps those;
// krell32's grows while the process may open more descriptors, so a
// program can write to hundreds of files at once.
constexpr int NSTREAMS = 20;
struct StreamTable {
	Stream *v;
	int n;
	Stream *begin() const { return v; }
	Stream *end() const { return v + n; }
	Stream &operator[](int i) const { return v[i]; }
};
extern StreamTable streamtab;

FILE *openstream(int mode, const char *name);
FILE *outstream(int mode, Node *target);
// The output stream of this name, opened when it is not open; a failure is
// the fatal "can't open file".
FILE *outnamed(int mode, const char *name);
const char *streamname(FILE *fh);
void closeallstreams();
// getline read a record from fh: counted, and the first with a NUL byte
// in it (readnul) reported.
void streamread(FILE *fh);
// Flush standard output and every output file and pipe: 0, or -1 when
// one of them failed.
int flushall();
// Empty the table but for the three standard entries (start of a run).
void initstreams();
// Close every entry named name. Its value is what close gives: -1 when no
// entry has that name; else that of the first entry closed (0, -1 for a
// failure, a command's exit status, 256 + n for a signal n), or of a
// later one when the first gave 0. Warns about a stream found in error.
int closename(const char *name);

// The writes of print, without a lock per call: the interpreter has one
// thread. Plain stdio where the C library has no unlocked forms.
// flushstdout is called before every getline: it costs nothing when
// nothing is pending. A text that fits the room left in a fully buffered
// stream is copied there directly, as the library's own putc does: a line
// buffered or unbuffered stream never shows room, so it keeps its rules.
#if defined(__GLIBC__)
inline void putstrn(const char *s, size_t n, FILE *fh)
{
	if (n == 0)
		return;   // a stream not yet written has no buffer to copy into
	if (fh->_IO_write_end - fh->_IO_write_ptr >= (ptrdiff_t)n) {
		memcpy(fh->_IO_write_ptr, s, n);
		fh->_IO_write_ptr += n;
	} else {
		fwrite_unlocked(s, 1, n, fh);
	}
}
inline void putstr(const char *s, FILE *fh) { putstrn(s, strlen(s), fh); }
// A separator (OFS, ORS) is nearly always one byte, stored directly.
inline void putsep(const char *s, FILE *fh)
{
	if (s[0] != '\0' && s[1] == '\0' && fh->_IO_write_ptr < fh->_IO_write_end)
		*fh->_IO_write_ptr++ = s[0];
	else
		putstr(s, fh);
}
inline bool streamerror(FILE *fh) { return ferror_unlocked(fh) != 0; }
inline void flushstdout()
{
	if (stdout->_IO_write_ptr != stdout->_IO_write_base)
		fflush_unlocked(stdout);
}
#else
inline void putstrn(const char *s, size_t n, FILE *fh) { fwrite(s, 1, n, fh); }
inline void putstr(const char *s, FILE *fh) { fputs(s, fh); }
inline void putsep(const char *s, FILE *fh) { fputs(s, fh); }
inline bool streamerror(FILE *fh) { return ferror(fh) != 0; }
inline void flushstdout() { fflush(stdout); }
#endif

// Command pipes: every pipe is opened and closed through these two, so an
// emulation on a system without pipes replaces only them. mode is '|'
// (the command reads what is written) or LE (the program reads its output).
// pipeclose gives the command's wait status, -1 on a failure, or
// PIPE_NOSTART when the command could not be started: only an emulation
// that starts output commands at close meets that, and it is the fatal
// error real pipes give at the open.
constexpr int PIPE_NOSTART = -2;
FILE *pipeopen(const char *cmd, int mode);
int pipeclose(FILE *fh, int mode);
// The line --version adds for the pipe emulation; null for real pipes.
extern const char *const pipesline;
