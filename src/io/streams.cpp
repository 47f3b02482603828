// The stream table: every stream the program names (files, commands, and
// the standard streams as /dev/stdin, /dev/stdout, /dev/stderr), opened on
// first use and kept until close or the end of the run. Twenty entries in
// the 16-bit build, as many as there are descriptors in krell32, searched
// in order by name; output and input of one name are two entries.
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/wait.h>
#include <sys/stat.h>
#include <unistd.h>
#include "base/diag.h"
#include "base/platform.h"
#include "front/node.h"
#include "io/inbuf.h"
#include "io/streams.h"
#include "records/records.h"
#include "run/core.h"
#include "run/handlers.h"
#include "run/run.h"
#include "values/cell.h"

static Stream firsttab[NSTREAMS];
StreamTable streamtab = {firsttab, NSTREAMS};

static char stdinname[] = "/dev/stdin";
static char stdoutname[] = "/dev/stdout";
static char stderrname[] = "/dev/stderr";

static bool isstd(const FILE *fh) { return fh == stdin || fh == stdout || fh == stderr; }

static void clearentry(Stream &s)
{
	if (s.handle != stdin)
		inbuf::forget(s.handle);   // bytes handed back to a stream now closed
	if (s.name != stdinname && s.name != stdoutname && s.name != stderrname)
		free(s.name);
	free(s.buf);   // its stream is closed by now
	s = Stream{};
}

// What a command's wait status gives close: its exit status, or 256 + n
// for a command ended by signal n; -1 when it could not be waited for.
static int exitvalue(int st)
{
	if (st == -1)
		return -1;
	if (WIFEXITED(st))
		return WEXITSTATUS(st);
	if (WIFSIGNALED(st))
		return 256 + WTERMSIG(st);
	return -1;
}

// Close one entry's stream: 0, or -1 on failure; for a pipe, what its
// command's end gives (exitvalue). A standard stream stays open for the
// rest of the run: closing stdout or stderr flushes it and makes later
// writes to it fail, so they are reported instead of lost. A command that
// cannot be started at close (pipes emulated) is the fatal error real
// pipes give when it cannot be started at the open.
static int closeone(Stream &s)
{
	FILE *fh = s.handle;
	if (fh == stdin)
		return 0;
	if (fh == stdout || fh == stderr) {
		int r = fflush(fh);
		int fd = open("/dev/null", O_RDONLY | O_CLOEXEC);
		if (fd >= 0 && fd != fileno(fh)) {
			dup2(fd, fileno(fh));
			close(fd);
		}
		return r == EOF ? -1 : 0;
	}
	// Standard output is not flushed here: what the program printed since
	// the command started follows what the command writes.
	if (s.mode == '|' || s.mode == LE) {
		int st = pipeclose(fh, s.mode);
		if (st == PIPE_NOSTART)
			fatal("can't open file %s", s.name);
		return exitvalue(st);
	}
	return fclose(fh) == EOF ? -1 : 0;
}

void initstreams()
{
	for (Stream &s : streamtab)
		if (s.handle) {
			if (!isstd(s.handle))
				closeone(s);
			clearentry(s);
		}
	streamtab[0] = Stream{stdin, stdinname, LT, nullptr, 0, false};
	streamtab[1] = Stream{stdout, stdoutname, GT, nullptr, 0, false};
	streamtab[2] = Stream{stderr, stderrname, GT, nullptr, 0, false};
}

// A standard descriptor the interpreter was started without is put on
// /dev/null, read-only: otherwise the first file opened would take its
// number and receive what is written to the standard stream. Writes to it
// then fail and are reported.
static void holdstdfds()
{
	for (int fd = 0; fd <= 2; fd++)
		if (fcntl(fd, F_GETFD) == -1 && errno == EBADF)
			open("/dev/null", O_RDONLY);   // the lowest free number: fd
}

// Standard output is fully buffered, with a large buffer, unless it is a
// terminal; it is flushed only before a stream is opened, before getline
// and system, and at the end of the run. The buffer is ours: given none,
// the C library takes the size of the device's block (4 KB on a pipe).
static char stdoutbuf[1 << 16];

[[maybe_unused]] static const bool streamsready = [] {
	holdstdfds();
	if (!isatty(STDOUT_FILENO))
		setvbuf(stdout, stdoutbuf, _IOFBF, sizeof stdoutbuf);
	initstreams();
	return true;
}();

// The standard names always mean the standard streams, also once their
// entries have been closed: they are never opened as files.
static char *stdentry(int mode, const char *name, FILE **fh)
{
	if (mode == LT && strcmp(name, stdinname) == 0) {
		*fh = stdin;
		return stdinname;
	}
	if (mode == GT || mode == APPEND) {
		if (strcmp(name, stdoutname) == 0) {
			*fh = stdout;
			return stdoutname;
		}
		if (strcmp(name, stderrname) == 0) {
			*fh = stderr;
			return stderrname;
		}
	}
	return nullptr;
}

// A directory opens for reading on this system but yields no records:
// it counts as a file that cannot be opened.
static FILE *openreading(const char *name)
{
	if (strcmp(name, "-") == 0)
		return stdin;
	FILE *fh = fopen(name, "re");
	struct stat st;
	if (fh && fstat(fileno(fh), &st) == 0 && S_ISDIR(st.st_mode)) {
		fclose(fh);
		return nullptr;
	}
	return fh;
}

// A file read by getline gets a buffer as large as the main input's: the
// C library would read it a device block (4 KB) at a time. Without the
// memory the stream keeps its own buffer.
static char *bigbuffer(FILE *fh)
{
	constexpr size_t size = 1 << 17;
	char *b = (char *)malloc(size);
	if (b && setvbuf(fh, b, _IOFBF, size) != 0) {
		free(b);
		b = nullptr;
	}
	return b;
}

// "e": a command started later does not inherit the descriptor.
static FILE *opennamed(int mode, const char *name)
{
	switch (mode) {
	case GT:
		return fopen(name, "we");
	case APPEND:
		return fopen(name, "ae");
	case '|':
	case LE:
		return pipeopen(name, mode);
	case LT:
		return openreading(name);
	default:
		fatal("illegal redirection %d", mode);
	}
}

// The entry the last search found: a loop of getline < file or print >
// file names the same stream on every call. An entry is made only when no
// other matches, so a name and mode match at most one entry.
static int lastfound = -1;

// A free entry, the table grown by half when it has none and may grow;
// none when it is full.
static Stream *freeentry()
{
	for (Stream &s : streamtab)
		if (!s.handle)
			return &s;
	int n = streamtab.n;
	if (n >= plat::maxstreams)
		return nullptr;
	int nn = n + n / 2 < plat::maxstreams ? n + n / 2 : plat::maxstreams;
	Stream *v = (Stream *)malloc(sizeof(Stream) * (size_t)nn);
	if (v == nullptr)
		fatal("out of memory for %d streams", nn);
	memcpy(v, streamtab.v, sizeof(Stream) * (size_t)n);
	for (int i = n; i < nn; i++)
		v[i] = Stream{};
	if (streamtab.v != firsttab)
		free(streamtab.v);
	streamtab = StreamTable{v, nn};
	return &v[n];
}

// Out of descriptors is the full table of the 16-bit build.
static bool toomany(int err) { return err == EMFILE || err == ENFILE; }

FILE *openstream(int mode, const char *name)
{
	if (*name == '\0')
		fatal("null file name in print or getline");
	if (lastfound >= 0) {
		Stream &c = streamtab[lastfound];
		if (c.handle && c.mode == mode && strcmp(c.name, name) == 0)
			return c.handle;
	}
	for (Stream &s : streamtab)
		if (s.handle && strcmp(s.name, name) == 0
		    && (s.mode == mode || (mode == APPEND && s.mode == GT) || mode == B_FFLUSH)) {
			lastfound = (int)(&s - streamtab.v);
			return s.handle;
		}
	if (mode == B_FFLUSH)
		return nullptr;
	Stream *e = freeentry();
	if (!e)
		fatal("%s makes too many open files", name);
	fflush(stdout);   // output so far precedes anything the new stream causes
	FILE *fh = nullptr;
	char *stdname = stdentry(mode, name, &fh);
	errno = 0;
	if (!stdname)
		fh = opennamed(mode, name);
	if (!fh && toomany(errno))
		fatal("%s makes too many open files", name);
	if (!fh)
		return nullptr;
	e->handle = fh;
	e->name = stdname ? stdname : tostring(name);
	e->mode = mode == APPEND ? GT : mode;
	if (mode == LT && !isstd(fh))
		e->buf = bigbuffer(fh);
	return fh;
}

FILE *outnamed(int mode, const char *name)
{
	FILE *fh = openstream(mode, name);
	if (!fh)
		fatal("can't open file %s", name);
	return fh;
}

FILE *outstream(int mode, Node *target)
{
	Cell *x = evalnode(target);
	FILE *fh = outnamed(mode, strval(x));
	tempfree(x);
	return fh;
}

const char *streamname(FILE *fh)
{
	for (Stream &s : streamtab)
		if (s.handle && s.handle == fh)
			return s.name;
	if (fh == stdin)
		return stdinname;
	if (fh == stdout)
		return stdoutname;
	if (fh == stderr)
		return stderrname;
	return "???";
}

int closename(const char *name)
{
	int v = -1;
	bool found = false;
	for (Stream &s : streamtab) {
		if (!s.handle || strcmp(s.name, name) != 0)
			continue;
		if (ferror(s.handle))
			warning("i/o error occurred on %s", name);
		int r = closeone(s);
		if (r == -1)
			warning("i/o error occurred closing %s", name);
		if (!found || v == 0)
			v = r;
		found = true;
		clearentry(s);
	}
	return v;
}

Cell *closestream(Node **a, int)
{
	Cell *x = evalnode(a[0]);
	int v = closename(getsval(x));
	tempfree(x);
	return numtemp(v);
}

void streamread(FILE *fh)
{
	Stream *e = nullptr;
	if (lastfound >= 0 && streamtab[lastfound].handle == fh)
		e = &streamtab[lastfound];
	for (int i = 0; e == nullptr && i < streamtab.n; i++)
		if (streamtab[i].handle == fh)
			e = &streamtab[i];
	if (e == nullptr)
		return;
	e->nread++;
	if (readnul && !e->nulseen) {
		e->nulseen = true;
		nulwarning(e->nread, e->mode == LE ? "command" : "file", e->name);
	}
}

int flushall()
{
	int r = fflush(stdout) == EOF ? -1 : 0;
	for (Stream &s : streamtab)
		if (s.handle && (s.mode == GT || s.mode == '|') && s.handle != stdout
		    && fflush(s.handle) == EOF)
			r = -1;
	return r;
}

// The standard streams are flushed first, so that what the program wrote
// precedes what its commands write when they finish; the program's own
// streams are closed, waiting for their commands; standard output is
// checked last, and a write error that shows only now is still an error.
void closeallstreams()
{
	fflush(stdout);
	fflush(stderr);
	for (Stream &s : streamtab) {
		if (!s.handle || isstd(s.handle))
			continue;
		if (ferror(s.handle))
			warning("i/o error occurred on %s", s.name);
		if (closeone(s) == -1)
			warning("i/o error occurred while closing %s", s.name);
		clearentry(s);
	}
	if (fflush(stdout) == EOF || ferror(stdout))
		fatal("write error on %s", streamname(stdout));
}
