// Running one program for one case: a fresh temporary directory, the case's
// files, a clean environment, its own process group, and a deadline. Stdin,
// stdout and stderr are served by one poll loop so that no amount of output
// in either stream can block the child while the runner waits on the other.
#include "e2e.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Output beyond this is a runaway program, not a result worth keeping.
const size_t outputcap = 16u << 20;

using Clock = std::chrono::steady_clock;

bool writefile(const fs::path &p, const std::string &data) {
    std::error_code ec;
    fs::create_directories(p.parent_path(), ec);
    std::ofstream f(p, std::ios::binary);
    f << data;
    return bool(f);
}

// A case may leave directories without write or search permission.
void removetree(const fs::path &dir) {
    std::error_code ec;
    fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ec);
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
        if (it->is_directory(ec) && !it->is_symlink(ec))
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(dir, ec);
}

bool saferelative(const std::string &name) {
    fs::path p(name);
    if (name.empty() || p.is_absolute()) return false;
    for (const auto &part : p)
        if (part == "..") return false;
    return true;
}

std::vector<char *> cstrings(const std::vector<std::string> &v) {
    std::vector<char *> r;
    for (const std::string &s : v) r.push_back(const_cast<char *>(s.c_str()));
    r.push_back(nullptr);
    return r;
}

[[noreturn]] void child(const RunSpec &spec, const std::string &dir, int in, int out, int err,
                        char **argv, char **envp) {
    setpgid(0, 0);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    signal(SIGPIPE, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    if (chdir(dir.c_str()) == 0) execve(spec.exe.c_str(), argv, envp);
    const char *why = strerror(errno);
    (void)!write(2, "e2erun: exec failed: ", 21);
    (void)!write(2, why, strlen(why));
    (void)!write(2, "\n", 1);
    _exit(127);
}

struct Pipes {
    int in[2] = {-1, -1}, out[2] = {-1, -1}, err[2] = {-1, -1};
    bool open() {
        return pipe2(in, O_CLOEXEC) == 0 && pipe2(out, O_CLOEXEC) == 0 && pipe2(err, O_CLOEXEC) == 0;
    }
    void closeall() {
        for (int *p : {in, out, err})
            for (int i = 0; i < 2; i++)
                if (p[i] >= 0) close(p[i]), p[i] = -1;
    }
};

void closefd(int &fd) {
    if (fd >= 0) close(fd);
    fd = -1;
}

// Reads what is ready on fd; closes it at end of file.
void drain(int &fd, std::string &buf, bool &overflow) {
    char chunk[65536];
    ssize_t n = read(fd, chunk, sizeof chunk);
    if (n > 0) {
        buf.append(chunk, size_t(n));
        if (buf.size() > outputcap) overflow = true;
    } else if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
        closefd(fd);
    }
}

void feed(int &fd, const std::string &data, size_t &off) {
    ssize_t n = write(fd, data.data() + off, data.size() - off);
    if (n > 0) off += size_t(n);
    else if (n < 0 && errno != EAGAIN && errno != EINTR) closefd(fd);  // EPIPE: child stopped reading
    if (off == data.size()) closefd(fd);
}

// Serve the pipes until both outputs end and the child has exited, or the
// deadline passes (then the whole process group is killed).
void serve(pid_t pid, int infd, int outfd, int errfd, const RunSpec &spec, RunResult &res) {
    auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                       std::chrono::duration<double>(spec.timeout));
    size_t inoff = 0;
    if (spec.input.empty()) closefd(infd);
    bool exited = false;
    int st = 0;
    for (;;) {
        if (!exited && waitpid(pid, &st, WNOHANG) == pid) exited = true;
        if (exited && outfd < 0 && errfd < 0) break;
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0 || res.overflow) {
            res.timedout = !res.overflow;
            kill(-pid, SIGKILL);
            if (!exited) waitpid(pid, &st, 0);
            break;
        }
        pollfd fds[3];
        int n = 0;
        for (int fd : {outfd, errfd}) fds[n++] = {fd, POLLIN, 0};
        fds[n++] = {infd, POLLOUT, 0};
        // Poll in short slices so an exit with the pipes still held is seen;
        // once both outputs ended, the exit is imminent.
        decltype(left) slice = outfd < 0 && errfd < 0 ? 1 : 20;
        poll(fds, n, int(std::min(left, slice)));
        if (fds[0].revents) drain(outfd, res.out, res.overflow);
        if (fds[1].revents) drain(errfd, res.err, res.overflow);
        if (fds[2].revents) feed(infd, spec.input, inoff);
    }
    closefd(infd);
    closefd(outfd);
    closefd(errfd);
    if (WIFSIGNALED(st)) res.sig = WTERMSIG(st);
    else res.status = WEXITSTATUS(st);
}

std::string maketempdir() {
    const char *t = getenv("TMPDIR");
    std::string tmpl = std::string(t && *t ? t : "/tmp") + "/krell-e2e-XXXXXX";
    if (!mkdtemp(tmpl.data())) return "";
    return tmpl;
}

}  // namespace

void runprogram(const RunSpec &spec, RunResult &res) {
    std::string dir = maketempdir();
    if (dir.empty()) {
        res.setuperr = std::string("cannot make a temporary directory: ") + strerror(errno);
        return;
    }
    for (const auto &[name, data] : spec.files)
        if (!saferelative(name) || !writefile(fs::path(dir) / name, data)) {
            res.setuperr = "cannot create file '" + name + "'";
            removetree(dir);
            return;
        }
    // HOME is the case's own directory unless the case names another.
    std::vector<std::string> env = spec.env;
    bool hashome = false;
    for (const std::string &e : env) hashome |= e.compare(0, 5, "HOME=") == 0;
    if (!hashome) env.insert(env.begin() + 1, "HOME=" + dir);
    std::vector<char *> argv = cstrings(spec.argv), envp = cstrings(env);
    Pipes p;
    pid_t pid = p.open() ? fork() : -1;
    if (pid < 0) {
        res.setuperr = std::string("cannot start the program: ") + strerror(errno);
        p.closeall();
        removetree(dir);
        return;
    }
    if (pid == 0) child(spec, dir, p.in[0], p.out[1], p.err[1], argv.data(), envp.data());
    setpgid(pid, pid);  // also here, so the group exists before any kill
    closefd(p.in[0]);
    closefd(p.out[1]);
    closefd(p.err[1]);
    for (int fd : {p.in[1], p.out[0], p.err[0]}) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    serve(pid, p.in[1], p.out[0], p.err[0], spec, res);
    for (const std::string &name : spec.expectnames) {
        std::ifstream f(fs::path(dir) / name, std::ios::binary);
        std::stringstream ss;
        if (f) ss << f.rdbuf();
        res.expectfiles.emplace_back(bool(f) && saferelative(name), ss.str());
    }
    removetree(dir);
}
