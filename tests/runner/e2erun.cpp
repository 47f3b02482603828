// The end-to-end runner: runs every case of the given .t files against each
// build it applies to and reports each failure with a readable diff.
// A case's expectations are resolved per build (`key@build` replaces `key`)
// and PROG is replaced by the build's program name before comparing. The
// third build, dospipes, is krell with its pipes emulated: it runs as
// `krell` and takes krell's expectations where it has none of its own.
#include "e2e.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <regex>
#include <sstream>

namespace {

struct Build {
    const char *name;  // as `builds` and `key@build` write it
    const char *prog;  // argv[0], and what PROG stands for
    const char *base;  // the build whose cases and expectations it shares, or ""
    const char *program;  // the program's own name, for the totals
    std::string path;  // absolute; empty when not given
    int passed = 0, failed = 0;
};

const char *usage = "usage: e2erun [--krell32 PATH] [--krell PATH] [--dospipes PATH] [--only NAME-substring] [--skip NAME-substring] [--timescale N] [--list] files...\n";

// Every case's time limit is multiplied by this (--timescale): programs run
// under a checker such as valgrind are many times slower.
double timescale = 1;

const Entry *find(const Case &c, const std::string &key, const std::string &build) {
    for (const Entry &e : c.entries)
        if (e.key == key && e.build == build) return &e;
    return nullptr;
}

// The entry for key in this build: `key@build` first, then `key@base`,
// else `key`.
const Entry *lookup(const Case &c, const std::string &key, const Build &b) {
    const Entry *e = find(c, key, b.name);
    if (!e && *b.base) e = find(c, key, b.base);
    return e ? e : find(c, key, "");
}

void replaceall(std::string &s, const std::string &from, const std::string &to) {
    for (size_t p = 0; (p = s.find(from, p)) != std::string::npos; p += to.size()) s.replace(p, from.size(), to);
}

bool appliesto(const Case &c, const Build &build, std::string &err) {
    const Entry *e = lookup(c, "builds", build);
    if (!e) return true;
    std::vector<std::string> w;
    if (!splitwords(e->value, w, err)) return false;
    for (const std::string &b : w) {
        if (b != "krell32" && b != "krell" && b != "dospipes") {
            err = "unknown build '" + b + "' in builds";
            return false;
        }
        if (b == build.name || b == build.base) return true;
    }
    return false;
}

// The environment: PATH and LC_ALL (HOME is added by runprogram), the
// sanitizers' options, KRELL_GENERAL (the interpreter's switch to its
// general evaluators) and KRELL_SMALLSTACKS (its stores grown from their
// least) when the runner has them, then the env entries; a
// later entry for NAME, or the build's own (its base's before), replaces
// one before.
std::vector<std::string> environment(const Case &c, const Build &b) {
    std::vector<std::string> env = {"PATH=/usr/local/bin:/usr/bin:/bin", "LC_ALL=C"};
    for (const char *name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS", "KRELL_GENERAL",
                             "KRELL_SMALLSTACKS"})
        if (const char *v = getenv(name)) env.push_back(std::string(name) + "=" + v);
    auto name = [](const std::string &s) { return s.substr(0, s.find('=')); };
    std::vector<std::string> levels = {""};
    if (*b.base) levels.push_back(b.base);
    levels.push_back(b.name);
    for (const std::string &build : levels)
        for (const Entry &e : c.entries) {
            if (e.key != "env" || e.build != build) continue;
            bool replaced = false;
            for (std::string &have : env)
                if (name(have) == name(e.value)) have = e.value, replaced = true;
            if (!replaced) env.push_back(e.value);
        }
    return env;
}

bool toint(const std::string &s, long &v) {
    char *end;
    errno = 0;
    v = strtol(s.c_str(), &end, 10);
    return !s.empty() && *end == '\0' && errno == 0;
}

struct Checker {
    const Case &c;
    const Build &b;
    std::string report;  // empty while the run passes

    void fail(const std::string &msg) { report += "  " + msg + "\n"; }
    std::string get(const std::string &key) {
        const Entry *e = lookup(c, key, b);
        std::string v = e ? e->value : "";
        return v;
    }
    bool has(const std::string &key) { return lookup(c, key, b) != nullptr; }
    int level(const Entry *e);
    bool setup(RunSpec &spec);
    bool addfile(RunSpec &spec, const std::string &key, const std::string &value);
    void compare(const char *stream, const std::string &key, const std::string &actual);
    void status(const RunResult &r);
    void files(const RunSpec &spec, const RunResult &r);
};

bool Checker::setup(RunSpec &spec) {
    std::string err;
    std::vector<std::string> args, operands;
    if (!splitwords(get("args"), args, err) || !splitwords(get("operands"), operands, err)) {
        fail("bad quoting: " + err);
        return false;
    }
    spec.exe = b.path;
    spec.argv = {b.prog};
    spec.argv.insert(spec.argv.end(), args.begin(), args.end());
    if (has("prog")) spec.argv.push_back(get("prog"));
    spec.argv.insert(spec.argv.end(), operands.begin(), operands.end());
    spec.input = get("stdin");
    spec.env = environment(c, b);
    spec.timeout = 10;
    if (has("timeout")) {
        char *end;
        std::string t = get("timeout");
        spec.timeout = strtod(t.c_str(), &end);
        if (t.empty() || *end || spec.timeout <= 0) {
            fail("bad timeout '" + t + "'");
            return false;
        }
    }
    spec.timeout *= timescale;
    // Files and expected files are named in the key; each name once, with
    // the value lookup gives this build.
    std::vector<std::string> seen;
    bool ok = true;
    for (const Entry &e : c.entries) {
        if (e.build != "" && e.build != b.name && e.build != b.base) continue;
        if (std::find(seen.begin(), seen.end(), e.key) != seen.end()) continue;
        seen.push_back(e.key);
        ok &= addfile(spec, e.key, lookup(c, e.key, b)->value);
    }
    return ok;
}

// `file NAME` holds the content, `copy NAME` a path relative to the case
// file's directory whose content is copied, `expect NAME` what to read back.
bool Checker::addfile(RunSpec &spec, const std::string &key, const std::string &value) {
    if (key.compare(0, 5, "file ") == 0) spec.files.emplace_back(key.substr(5), value);
    if (key.compare(0, 7, "expect ") == 0) spec.expectnames.push_back(key.substr(7));
    if (key.compare(0, 5, "copy ") != 0) return true;
    size_t slash = c.file.rfind('/');
    std::string path = (slash == std::string::npos ? "" : c.file.substr(0, slash + 1)) + value;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        fail("cannot read '" + path + "' for " + key);
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    spec.files.emplace_back(key.substr(5), ss.str());
    return true;
}

std::string excerpt(const std::string &s) {
    const size_t cap = 4000;
    std::string shown = s.size() > cap ? s.substr(0, cap) : s;
    std::string r;
    size_t start = 0;
    while (start < shown.size()) {
        size_t nl = shown.find('\n', start);
        if (nl == std::string::npos) nl = shown.size();
        r += "    | " + escapebytes(shown.substr(start, nl - start)) + "\n";
        start = nl + 1;
    }
    if (s.size() > cap) r += "    | ... (" + std::to_string(s.size() - cap) + " more bytes)\n";
    if (r.empty()) r = "    (empty)\n";
    return r;
}

// How closely an entry belongs to this build: its own, its base's, common.
int Checker::level(const Entry *e) {
    return !e ? -1 : e->build == b.name ? 2 : e->build.empty() ? 0 : 1;
}

// `out`/`err` exact, `out~`/`err~` searched; neither given means empty.
// Only the closest of the two count: a build's own `out` or `out~`
// replaces both common ones.
void Checker::compare(const char *stream, const std::string &key, const std::string &actual) {
    int lx = level(lookup(c, key, b)), lr = level(lookup(c, key + "~", b));
    bool exact = lx >= 0 && lx >= lr, re = lr >= 0 && lr >= lx;
    if (exact || !re) {
        std::string want = get(key);
        replaceall(want, "PROG", b.prog);
        if (want != actual) {
            fail(std::string(stream) + " differs (- expected, + actual):");
            report += linediff(want, actual, "    ");
        }
    }
    if (re) {
        std::string pat = get(key + "~");
        replaceall(pat, "PROG", b.prog);
        try {
            std::regex rx(pat, std::regex::ECMAScript | std::regex::multiline);
            if (!std::regex_search(actual, rx)) {
                fail(std::string(stream) + " does not match /" + escapebytes(pat) + "/; it is:");
                report += excerpt(actual);
            }
        } catch (const std::regex_error &e) {
            fail("bad regular expression in " + key + "~: " + e.what());
        }
    }
}

std::string describe(const RunResult &r) {
    if (r.sig) return "death by signal " + std::to_string(r.sig) + " (" + strsignal(r.sig) + ")";
    return "exit status " + std::to_string(r.status);
}

void Checker::status(const RunResult &r) {
    long want;
    if (has("signal")) {
        if (!toint(get("signal"), want)) return fail("bad signal '" + get("signal") + "'");
        if (r.sig != want) fail("expected death by signal " + std::to_string(want) + ", got " + describe(r));
        return;
    }
    want = 0;
    if (has("status") && !toint(get("status"), want)) return fail("bad status '" + get("status") + "'");
    if (r.sig || r.status != want) fail("expected exit status " + std::to_string(want) + ", got " + describe(r));
}

void Checker::files(const RunSpec &spec, const RunResult &r) {
    for (size_t i = 0; i < spec.expectnames.size(); i++) {
        const std::string &name = spec.expectnames[i];
        if (!r.expectfiles[i].first) {
            fail("file '" + name + "' was not created");
            continue;
        }
        std::string want = get("expect " + name);
        if (want != r.expectfiles[i].second) {
            fail("file '" + name + "' differs (- expected, + actual):");
            report += linediff(want, r.expectfiles[i].second, "    ");
        }
    }
}

// Runs one case against one build; prints its failure, returns true on pass.
bool runcase(const Case &c, const Build &b) {
    Checker ck{c, b, ""};
    RunSpec spec;
    RunResult res;
    if (ck.setup(spec)) {
        runprogram(spec, res);
        if (!res.setuperr.empty()) {
            ck.fail(res.setuperr);
        } else {
            char secs[32];
            snprintf(secs, sizeof secs, "%g", spec.timeout);
            if (res.timedout) ck.fail(std::string("timed out after ") + secs + "s: process group killed");
            if (res.overflow) ck.fail("output beyond the runner's limit: process group killed");
            if (!res.timedout && !res.overflow) ck.status(res);
            ck.compare("stdout", "out", res.out);
            ck.compare("stderr", "err", res.err);
            ck.files(spec, res);
        }
    }
    if (ck.report.empty()) return true;
    printf("FAIL %s [%s] (%s:%d)\n%s", c.name.c_str(), b.name, c.file.c_str(), c.line, ck.report.c_str());
    fflush(stdout);
    return false;
}

std::string absolute(const char *p) {
    char buf[PATH_MAX];
    if (!realpath(p, buf)) {
        fprintf(stderr, "e2erun: %s: %s\n", p, strerror(errno));
        exit(2);
    }
    return buf;
}

}  // namespace

int main(int argc, char **argv) {
    Build builds[3] = {{"krell32", "krell32", "", "krell32", ""}, {"krell", "krell", "", "krell", ""},
                       {"dospipes", "krell", "krell", "krell-dospipes", ""}};
    std::string only;
    std::vector<std::string> skips;
    bool list = false;
    std::vector<std::string> paths;
    for (int i = 1; i < argc; i++) {
        std::string a = argv[i];
        bool takes = a == "--krell32" || a == "--krell" || a == "--dospipes" || a == "--only" ||
                     a == "--skip" || a == "--timescale";
        if (takes && i + 1 >= argc) return fputs(usage, stderr), 2;
        if (a == "--krell32") builds[0].path = absolute(argv[++i]);
        else if (a == "--krell") builds[1].path = absolute(argv[++i]);
        else if (a == "--dospipes") builds[2].path = absolute(argv[++i]);
        else if (a == "--only") only = argv[++i];
        else if (a == "--skip") skips.push_back(argv[++i]);
        else if (a == "--list") list = true;
        else if (a == "--timescale") {
            timescale = atof(argv[++i]);
            if (timescale <= 0) return fputs(usage, stderr), 2;
        }
        else if (a.size() > 1 && a[0] == '-') return fputs(usage, stderr), 2;
        else paths.push_back(a);
    }
    if (paths.empty() || (!list && builds[0].path.empty() && builds[1].path.empty() && builds[2].path.empty()))
        return fputs(usage, stderr), 2;
    signal(SIGPIPE, SIG_IGN);  // a child that stops reading its stdin must not kill us

    int failed = 0;  // case files and cases that cannot run at all
    for (const std::string &path : paths) {
        std::vector<Case> cases;
        std::string err;
        if (!parsecases(path, cases, err)) {
            printf("FAIL %s\n", err.c_str());
            failed++;
            continue;
        }
        for (const Case &c : cases) {
            if (c.name.find(only) == std::string::npos) continue;
            bool skipped = false;
            for (const std::string &k : skips) skipped = skipped || c.name.find(k) != std::string::npos;
            if (skipped) continue;
            for (Build &b : builds) {
                if (!appliesto(c, b, err)) {
                    if (!err.empty()) printf("FAIL %s (%s:%d): %s\n", c.name.c_str(), path.c_str(), c.line, err.c_str()), failed++, err.clear();
                    continue;
                }
                if (list && b.path.empty() && *b.base) continue;  // dospipes: listed only when given
                if (list) printf("%s:%d %s [%s]\n", path.c_str(), c.line, c.name.c_str(), b.name);
                else if (!b.path.empty()) (runcase(c, b) ? b.passed : b.failed)++;
            }
        }
    }
    if (list) return failed ? 1 : 0;
    // One total a build run, saying what it counts.
    const char *general = getenv("KRELL_GENERAL")       ? " with KRELL_GENERAL"
                          : getenv("KRELL_SMALLSTACKS") ? " with KRELL_SMALLSTACKS"
                                                        : "";
    if (failed) printf("end-to-end case errors: %d\n", failed);
    for (const Build &b : builds) {
        if (b.path.empty()) continue;
        printf("end-to-end cases of %s%s: %d passed, %d failed\n", b.program, general, b.passed, b.failed);
        failed += b.failed;
    }
    return failed ? 1 : 0;
}
