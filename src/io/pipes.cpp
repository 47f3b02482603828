// Command pipes: popen and pclose through /bin/sh. While an output pipe is
// open, a write to a pipe whose reader has gone fails and is reported as a
// write error instead of killing the interpreter; with none open, a broken
// pipe (standard output into `head`, say) ends the process as usual.
// A build for a system without pipes uses the temporary-file emulation
// (dospipes.cpp) instead, where no write can meet a reader that has gone.
#include <csignal>
#include "base/platform.h"
#include "io/dospipes.h"
#include "io/streams.h"

const char *const pipesline = plat::dospipes ? "pipes: emulated with temporary files (krell-dospipes)"
					       : nullptr;

static volatile sig_atomic_t noutpipes;   // output pipes now open

static void onsigpipe(int sig)
{
	if (noutpipes > 0)
		return;   // the write fails with EPIPE and the stream shows the error
	signal(sig, SIG_DFL);
	raise(sig);
}

// Installed at the first output pipe. A handler, not SIG_IGN: commands
// started later must not inherit an ignored SIGPIPE. An inherited SIG_IGN
// is left alone.
static void catchsigpipe()
{
	static bool done;
	if (done)
		return;
	done = true;
	struct sigaction old, sa = {};
	sigaction(SIGPIPE, nullptr, &old);
	if (old.sa_handler == SIG_IGN)
		return;
	sa.sa_handler = onsigpipe;
	sigemptyset(&sa.sa_mask);
	sigaction(SIGPIPE, &sa, nullptr);
}

FILE *pipeopen(const char *cmd, int mode)
{
	bool out = mode == '|';
	if constexpr (plat::dospipes)
		return dospopen(cmd, out ? "w" : "r");
	if (out)
		catchsigpipe();
	// "e": our end of the pipe is not inherited by later commands, which
	// would hold it open and keep this command from seeing end of input.
	FILE *fh = popen(cmd, out ? "we" : "re");
	if (fh && out)
		noutpipes = noutpipes + 1;
	return fh;
}

int pipeclose(FILE *fh, int mode)
{
	if constexpr (plat::dospipes) {
		int r = dospclose(fh);
		return r == DOSP_NOSTART ? PIPE_NOSTART : r;
	}
	int r = pclose(fh);
	if (mode == '|')
		noutpipes = noutpipes - 1;
	return r;
}
