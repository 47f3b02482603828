// Running a piece of the interpreter in a child process, for the paths that
// end in a fatal error: the child's standard error and how it ended.
#pragma once
#include <sys/wait.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include "base/options.h"

struct Outcome {
	std::string err;
	int status;   // exit status, or -signal
};

inline Outcome runchild(const std::function<void()> &fn)
{
	fflush(stdout);
	fflush(stderr);
	int fd[2];
	if (pipe(fd) != 0)
		abort();
	pid_t pid = fork();
	if (pid == 0) {
		close(fd[0]);
		dup2(fd[1], 2);
		progname = "krell";
		phase = 2;   // a report is then the message line alone
		fn();
		_exit(0);
	}
	close(fd[1]);
	std::string err;
	char buf[4096];
	ssize_t n;
	while ((n = read(fd[0], buf, sizeof buf)) > 0)
		err.append(buf, (size_t)n);
	close(fd[0]);
	int st = 0;
	waitpid(pid, &st, 0);
	return {err, WIFEXITED(st) ? WEXITSTATUS(st) : -WTERMSIG(st)};
}
