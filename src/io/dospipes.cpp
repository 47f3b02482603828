// Command pipes through temporary files. An input command runs to the end
// at open, into the file, which the program then reads; what the program
// writes to an output command collects in the file until close, when the
// command runs with it as standard input. The file is created exclusively
// and unlinked at once: only the descriptor reaches it, so no path (failed
// open, fatal error, abort) leaves it behind, and nobody else can open it.
// Commands get the file as descriptor 0 or 1 in the child only: the
// interpreter's own standard streams are never moved. An output command
// still pending when the process exits (a fatal error) runs then, as it
// would at the normal end: real pipes would have delivered the data.
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include "io/dospipes.h"

extern char **environ;

enum { PIP_FREE, PIP_READ, PIP_WRITE };

// One open emulated pipe, found by the descriptor of its stream.
struct DosPipe {
	int fd;
	FILE *fh;
	int dir;      // PIP_READ or PIP_WRITE; PIP_FREE marks a free record
	char *cmd;    // output pipes: the command still to run
	int status;   // input pipes: how the command ended
};

static DosPipe piptab[NDOSPIPES];

static DosPipe *findpipe(int fd)
{
	for (DosPipe &p : piptab)
		if (p.dir != PIP_FREE && p.fd == fd)
			return &p;
	return nullptr;
}

static DosPipe *freepipe()
{
	for (DosPipe &p : piptab)
		if (p.dir == PIP_FREE)
			return &p;
	return nullptr;
}

bool pipname(char *path, size_t size, const char *dir, unsigned long seq)
{
	static const char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
	char tail[7];
	for (int i = 0; i < 6; i++, seq /= 36)
		tail[i] = digits[seq % 36];
	tail[6] = '\0';
	int n = snprintf(path, size, "%s/pip%s", dir, tail);
	return n >= 0 && (size_t)n < size;
}

int piptemp(const char *dir, unsigned long seq, char *path, size_t size)
{
	for (int i = 0; i < PIPTRIES; i++) {
		if (!pipname(path, size, dir, seq + i)) {
			errno = ENAMETOOLONG;
			return -1;
		}
		int fd = open(path, O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
		if (fd < 0 && errno == EEXIST)
			continue;
		if (fd < 0)
			return -1;
		if (unlink(path) == 0)
			return fd;
		int e = errno;
		close(fd);
		errno = e;
		return -1;
	}
	errno = EEXIST;
	return -1;
}

// A random start for each temporary's names, so that nobody can take them
// ahead of time; a name taken anyway is only skipped, never opened.
static unsigned long pipseq()
{
	unsigned long seq;
	if (getentropy(&seq, sizeof seq) != 0)
		seq = (unsigned long)time(nullptr) * 2654435761u ^ (unsigned long)getpid();
	return seq;
}

// In the directory named by TMP when the file can be made there, else in ".".
static int opentemp()
{
	char path[PATH_MAX];
	unsigned long seq = pipseq();
	const char *tmp = getenv("TMP");
	if (tmp && *tmp) {
		int fd = piptemp(tmp, seq, path, sizeof path);
		if (fd >= 0)
			return fd;
	}
	return piptemp(".", seq, path, sizeof path);
}

// Run cmd through the command processor with fd as its descriptor stdfd,
// after what the program printed so far. Its wait status, DOSP_NOSTART
// when it could not be started, or -1 when it could not be waited for.
static int runcmd(const char *cmd, int fd, int stdfd)
{
	posix_spawn_file_actions_t fa;
	if (posix_spawn_file_actions_init(&fa) != 0)
		return DOSP_NOSTART;
	char *argv[] = {const_cast<char *>("sh"), const_cast<char *>("-c"),
			const_cast<char *>(cmd), nullptr};
	pid_t pid;
	int st = DOSP_NOSTART;
	fflush(stdout);
	if (posix_spawn_file_actions_adddup2(&fa, fd, stdfd) == 0
	    && posix_spawn(&pid, "/bin/sh", &fa, nullptr, argv, environ) == 0)
		while (waitpid(pid, &st, 0) == -1)
			if (errno != EINTR) {
				st = -1;
				break;
			}
	posix_spawn_file_actions_destroy(&fa);
	return st;
}

// Input: the whole output is in the file before the stream reads it.
static FILE *openread(const char *cmd, int fd, int *status)
{
	*status = runcmd(cmd, fd, STDOUT_FILENO);
	if (*status == -1 || *status == DOSP_NOSTART || lseek(fd, 0, SEEK_SET) != 0)
		return nullptr;
	return fdopen(fd, "r");
}

// At exit, the output commands of the streams still open, in table order.
// After a normal end every stream is closed already.
static void runpending()
{
	for (DosPipe &p : piptab)
		if (p.dir == PIP_WRITE)
			dospclose(p.fh);
}

static void runatexit()
{
	static bool done;
	if (!done)
		done = atexit(runpending) == 0;
}

FILE *dospopen(const char *cmd, const char *mode)
{
	bool rd = strcmp(mode, "r") == 0;
	DosPipe *p = freepipe();
	if ((!rd && strcmp(mode, "w") != 0) || !p)
		return nullptr;
	int fd = opentemp();
	if (fd < 0)
		return nullptr;
	DosPipe np = {fd, nullptr, rd ? PIP_READ : PIP_WRITE, nullptr, 0};
	FILE *fh = nullptr;
	if (rd)
		fh = openread(cmd, fd, &np.status);
	else if ((np.cmd = strdup(cmd)) != nullptr)
		fh = fdopen(fd, "w");
	if (!fh) {
		free(np.cmd);
		close(fd);
		return nullptr;
	}
	np.fh = fh;
	*p = np;
	if (!rd)
		runatexit();
	return fh;
}

// Output: the command reads everything written, from the start. Nothing
// runs on output that did not all reach the file.
static int runwritten(FILE *fh, const char *cmd)
{
	if (fflush(fh) == EOF || ferror(fh) || lseek(fileno(fh), 0, SEEK_SET) != 0)
		return -1;
	return runcmd(cmd, fileno(fh), STDIN_FILENO);
}

int dospclose(FILE *fh)
{
	DosPipe *p = findpipe(fileno(fh));
	if (!p)
		return -1;
	int r = p->dir == PIP_READ ? p->status : runwritten(fh, p->cmd);
	if (fclose(fh) == EOF)
		r = -1;
	free(p->cmd);
	*p = DosPipe{};
	return r;
}
