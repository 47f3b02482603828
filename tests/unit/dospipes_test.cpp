// The pipe emulation through temporary files, called directly: when its
// commands run, what close returns, where the temporary goes and what it
// looks like, and every way an open or a close fails. Each test checks
// that no descriptor is left open.
#include <gtest/gtest.h>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include "childrun.h"
#include "filetext.h"
#include "io/dospipes.h"

namespace {

int openfds()
{
	int n = 0;
	DIR *d = opendir("/proc/self/fd");
	while (readdir(d))
		n++;
	closedir(d);
	return n;
}

std::string listing(const std::string &dir)
{
	std::string s;
	DIR *d = opendir(dir.c_str());
	while (dirent *e = readdir(d))
		if (strcmp(e->d_name, ".") != 0 && strcmp(e->d_name, "..") != 0)
			s += std::string(s.empty() ? "" : " ") + e->d_name;
	closedir(d);
	return s;
}

// Where the temporary behind a stream lives, as /proc names it.
std::string where(FILE *fp)
{
	char buf[8192];
	std::string link = "/proc/self/fd/" + std::to_string(fileno(fp));
	ssize_t n = readlink(link.c_str(), buf, sizeof buf);
	return n < 0 ? "<none>" : std::string(buf, (size_t)n);
}

// A fresh directory that TMP names; the working directory, TMP and the
// number of open descriptors are as before afterwards.
struct PipDir {
	std::string path;
	std::string oldtmp;
	bool hadtmp;
	int cwd, nfds;
	PipDir()
	{
		char tmpl[] = "/tmp/krelldospipesXXXXXX";
		path = mkdtemp(tmpl);
		const char *t = getenv("TMP");
		hadtmp = t != nullptr;
		oldtmp = t ? t : "";
		setenv("TMP", path.c_str(), 1);
		cwd = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
		nfds = openfds();
	}
	~PipDir()
	{
		EXPECT_EQ(openfds(), nfds) << "a descriptor was left open";
		EXPECT_EQ(fchdir(cwd), 0);
		close(cwd);
		if (hadtmp)
			setenv("TMP", oldtmp.c_str(), 1);
		else
			unsetenv("TMP");
		std::string cmd = "rm -rf " + path;
		EXPECT_EQ(system(cmd.c_str()), 0);
	}
	std::string file(const char *name) const { return path + "/" + name; }
};

std::string longcommand()
{
	return "true" + std::string((size_t)1 << 18, ' ');   // beyond what exec passes
}

TEST(DosPipes, InputCommandHasFinishedWhenOpenReturns)
{
	PipDir d;
	std::string cmd = "echo a; sleep 0.1; echo b > " + d.file("f");
	FILE *fp = dospopen(cmd.c_str(), "r");
	ASSERT_NE(fp, nullptr);
	EXPECT_EQ(contents(d.file("f")), "b\n");
	char line[16];
	ASSERT_NE(fgets(line, sizeof line, fp), nullptr);
	EXPECT_STREQ(line, "a\n");
	EXPECT_EQ(fgets(line, sizeof line, fp), nullptr);
	EXPECT_EQ(dospclose(fp), 0);
}

TEST(DosPipes, OutputCommandRunsAtCloseOnEverythingWritten)
{
	PipDir d;
	std::string out = d.file("o");
	std::string cmd = "cat > " + out;
	FILE *fp = dospopen(cmd.c_str(), "w");
	ASSERT_NE(fp, nullptr);
	std::string text;
	for (int i = 0; i < 20000; i++)   // well past the stream's buffer
		text += std::to_string(i) + "\n";
	fputs(text.c_str(), fp);
	EXPECT_EQ(contents(out), "<missing>");
	EXPECT_EQ(dospclose(fp), 0);
	EXPECT_EQ(contents(out), text);
}

// close gives what pclose gives for the same command: an exit status, a
// death by a signal; the same in both directions.
TEST(DosPipes, CloseGivesTheStatusPcloseGives)
{
	PipDir d;
	for (const char *cmd : {"exit 0", "exit 3", "exit 200", "kill -9 $$"})
		for (const char *mode : {"r", "w"}) {
			FILE *fp = dospopen(cmd, mode);
			ASSERT_NE(fp, nullptr) << cmd;
			int want = pclose(popen(cmd, mode));
			EXPECT_NE(want, -1);
			EXPECT_EQ(dospclose(fp), want) << cmd << " " << mode;
		}
}

TEST(DosPipes, OnlyReadOrWriteOpensAnything)
{
	PipDir d;
	std::string cmd = "touch " + d.file("ran");
	for (const char *mode : {"", "rw", "r+", "a", "R", "we", "re"})
		EXPECT_EQ(dospopen(cmd.c_str(), mode), nullptr) << mode;
	EXPECT_EQ(listing(d.path), "");
}

TEST(DosPipes, StreamWithoutARecordClosesWithMinusOneAndIsLeftAlone)
{
	PipDir d;
	FILE *fp = fopen(d.file("plain").c_str(), "w");
	ASSERT_NE(fp, nullptr);
	EXPECT_EQ(dospclose(fp), -1);
	EXPECT_NE(fputs("still open\n", fp), EOF);
	EXPECT_EQ(fclose(fp), 0);
	EXPECT_EQ(contents(d.file("plain")), "still open\n");
}

TEST(DosPipes, RecordsForTwentyPipes)
{
	PipDir d;
	FILE *fps[NDOSPIPES];
	for (FILE *&fp : fps) {
		fp = dospopen("cat >/dev/null", "w");
		ASSERT_NE(fp, nullptr);
	}
	EXPECT_EQ(dospopen("true", "r"), nullptr);
	EXPECT_EQ(dospclose(fps[7]), 0);
	fps[7] = dospopen("echo x", "r");
	ASSERT_NE(fps[7], nullptr);
	EXPECT_EQ(fgetc(fps[7]), 'x');   // each stream kept its own record
	for (FILE *fp : fps)
		EXPECT_EQ(dospclose(fp), 0);
}

// Made exclusively, so a name already there (a file, a symbolic link to
// where someone wants it written) is skipped and left as it was.
TEST(DosPipes, TemporaryIsPrivateUnnamedAndNotInherited)
{
	PipDir d;
	char path[PATH_MAX], taken[PATH_MAX];
	ASSERT_TRUE(pipname(taken, sizeof taken, d.path.c_str(), 41));
	ASSERT_EQ(symlink(d.file("target").c_str(), taken), 0);
	int fd = piptemp(d.path.c_str(), 41, path, sizeof path);
	ASSERT_GE(fd, 0);
	char want[PATH_MAX];
	ASSERT_TRUE(pipname(want, sizeof want, d.path.c_str(), 42));
	EXPECT_STREQ(path, want);
	EXPECT_EQ(strncmp(path, (d.path + "/pip").c_str(), d.path.size() + 4), 0);
	struct stat st;
	ASSERT_EQ(fstat(fd, &st), 0);
	EXPECT_EQ(st.st_mode & 07777, 0600u);
	EXPECT_EQ(st.st_nlink, 0u);   // already unlinked
	EXPECT_EQ(fcntl(fd, F_GETFL) & O_ACCMODE, O_RDWR);
	EXPECT_NE(fcntl(fd, F_GETFD) & FD_CLOEXEC, 0);
	EXPECT_EQ(listing(d.path), std::string(taken + d.path.size() + 1));
	EXPECT_EQ(contents(d.file("target")), "<missing>");
	close(fd);
}

TEST(DosPipes, NameClashesAreSkippedUpToABound)
{
	PipDir d;
	char path[PATH_MAX], last[PATH_MAX];
	for (unsigned long i = 0; i < PIPTRIES; i++) {
		ASSERT_TRUE(pipname(path, sizeof path, d.path.c_str(), 1000 + i));
		close(open(path, O_WRONLY | O_CREAT | O_EXCL, 0644));
	}
	errno = 0;
	EXPECT_EQ(piptemp(d.path.c_str(), 1000, path, sizeof path), -1);   // every name tried is taken
	EXPECT_EQ(errno, EEXIST);
	int fd = piptemp(d.path.c_str(), 1001, path, sizeof path);   // the last name tried is free
	EXPECT_GE(fd, 0);
	close(fd);
	ASSERT_TRUE(pipname(last, sizeof last, d.path.c_str(), 1000 + PIPTRIES));
	EXPECT_STREQ(path, last);
	struct stat st;
	ASSERT_TRUE(pipname(path, sizeof path, d.path.c_str(), 1000));
	ASSERT_EQ(stat(path, &st), 0);
	EXPECT_EQ(st.st_mode & 0777, 0644u);   // taken names untouched
}

// The name fits the buffer exactly or the open fails; nothing is written
// past the buffer.
TEST(DosPipes, NameTooLongForTheBufferIsAFailedOpen)
{
	PipDir d;
	char buf[64 + 8];
	const size_t size = 64;
	// dir + "/pip" + six characters + NUL = size exactly.
	std::string fits = d.path + "/" + std::string(size - 11 - d.path.size() - 1, 'a');
	std::string over = fits + "b";
	ASSERT_EQ(mkdir(fits.c_str(), 0700), 0);
	ASSERT_EQ(mkdir(over.c_str(), 0700), 0);
	memset(buf, 'Z', sizeof buf);
	int fd = piptemp(fits.c_str(), 7, buf, size);
	EXPECT_GE(fd, 0);
	EXPECT_EQ(strlen(buf), size - 1);
	close(fd);
	memset(buf, 'Z', sizeof buf);
	errno = 0;
	EXPECT_EQ(piptemp(over.c_str(), 7, buf, size), -1);
	EXPECT_EQ(errno, ENAMETOOLONG);
	EXPECT_EQ(std::string(buf + size, 8), std::string(8, 'Z'));
	EXPECT_EQ(listing(over), "");
}

// TMP is used when a file can be made there; otherwise the temporary goes
// to the working directory.
TEST(DosPipes, TmpWhenUsableElseTheWorkingDirectory)
{
	PipDir d;
	std::string sub = d.file("sub");
	ASSERT_EQ(mkdir(sub.c_str(), 0700), 0);
	ASSERT_EQ(mkdir(d.file("work").c_str(), 0700), 0);
	ASSERT_EQ(chdir(d.file("work").c_str()), 0);
	FILE *plain = fopen(d.file("plain").c_str(), "w");
	fclose(plain);
	std::string toolong(PATH_MAX + 10, 'x');
	struct { bool set; std::string tmp, dir; } cases[] = {
		{true, sub, sub},
		{true, sub + "/", sub},
		{true, d.file("missing"), d.file("work")},
		{true, d.file("plain"), d.file("work")},
		{true, "", d.file("work")},
		{true, toolong, d.file("work")},
		{false, "", d.file("work")},
	};
	for (const auto &c : cases) {
		if (c.set)
			setenv("TMP", c.tmp.c_str(), 1);
		else
			unsetenv("TMP");
		FILE *fp = dospopen("cat >/dev/null", "w");
		ASSERT_NE(fp, nullptr);
		std::string w = where(fp);
		std::string want = c.dir + "/pip";
		EXPECT_EQ(w.compare(0, want.size(), want), 0) << w;
		EXPECT_EQ(w.size(), want.size() + 6 + strlen(" (deleted)")) << w;
		EXPECT_EQ(dospclose(fp), 0);
	}
	EXPECT_EQ(listing(sub), "");
	EXPECT_EQ(listing(d.file("work")), "");
}

TEST(DosPipes, NoDirectoryForTheTemporaryIsNoStream)
{
	PipDir d;
	std::string gone = d.file("gone"), ran = d.file("ran");
	ASSERT_EQ(mkdir(gone.c_str(), 0700), 0);
	ASSERT_EQ(chdir(gone.c_str()), 0);
	ASSERT_EQ(rmdir(gone.c_str()), 0);
	setenv("TMP", d.file("missing").c_str(), 1);
	std::string cmd = "touch " + ran;
	EXPECT_EQ(dospopen(cmd.c_str(), "r"), nullptr);
	EXPECT_EQ(dospopen(cmd.c_str(), "w"), nullptr);
	EXPECT_EQ(contents(ran), "<missing>");
}

// A command line too long to pass to the shell: the command never starts.
// At close that is told from the other failures (it was -1 once:
// deliberate), so that it can be the fatal error real pipes give.
TEST(DosPipes, CommandThatCannotStartIsAFailure)
{
	PipDir d;
	std::string cmd = longcommand();
	EXPECT_EQ(dospopen(cmd.c_str(), "r"), nullptr);
	FILE *fp = dospopen(cmd.c_str(), "w");
	ASSERT_NE(fp, nullptr);
	fputs("x\n", fp);
	EXPECT_EQ(dospclose(fp), DOSP_NOSTART);
	EXPECT_EQ(listing(d.path), "");
}

// An output command still open when the process exits (a fatal error)
// runs then, on all that was written; one already closed does not run
// again, and an abort runs nothing.
TEST(DosPipes, PendingOutputCommandsRunAtExit)
{
	PipDir d;
	std::string out = d.file("out"), once = d.file("once"), ab = d.file("aborted");
	std::string catout = "cat >> " + out, touch = "echo ran >> " + once;
	Outcome o = runchild([&] {
		FILE *a = dospopen(catout.c_str(), "w");
		FILE *b = dospopen(touch.c_str(), "w");
		if (!a || !b || dospclose(b) != 0)
			_exit(10);
		fputs("one\n", a);
		FILE *c = dospopen(catout.c_str(), "w");
		fputs("two\n", c);
		exit(2);
	});
	EXPECT_EQ(o.status, 2);
	EXPECT_EQ(contents(out), "one\ntwo\n");
	EXPECT_EQ(contents(once), "ran\n");
	std::string catab = "cat > " + ab;
	o = runchild([&] {
		FILE *a = dospopen(catab.c_str(), "w");
		fputs("x\n", a);
		signal(SIGABRT, SIG_DFL);
		abort();
	});
	EXPECT_EQ(o.status, -SIGABRT);
	EXPECT_EQ(contents(ab), "<missing>");
}

// Output that did not all reach the temporary (a file size limit here) is
// not given to the command: close fails and the command does not run.
TEST(DosPipes, OutputThatCouldNotBeWrittenIsNotRun)
{
	PipDir d;
	std::string ran = d.file("ran");
	std::string cmd = "cat >/dev/null; touch " + ran;
	Outcome o = runchild([&] {
		signal(SIGXFSZ, SIG_IGN);
		struct rlimit rl = {1024, 1024};
		setrlimit(RLIMIT_FSIZE, &rl);
		FILE *fp = dospopen(cmd.c_str(), "w");
		if (!fp)
			_exit(10);
		for (int i = 0; i < 1000; i++)
			fputs("0123456789\n", fp);
		_exit(dospclose(fp) == -1 ? 0 : 11);
	});
	EXPECT_EQ(o.status, 0);
	EXPECT_EQ(contents(ran), "<missing>");
}

} // namespace
