#!/usr/bin/env python3
# The benchmark: checks each task's krell32 and krell output against an
# independent python3 reference first, then times krell32, krell, mawk and
# the task's yardsticks in turn, RUNS times, interleaved, and reports the
# minima and their ratios. The machines are shared and noisy, so only the
# ratios within one run mean anything; mawk is timed only, never checked.
#
#   python3 bench/bench.py [--list | --show TASK | TASK ...]
#   env: BENCH_TASKS=a,b  BENCH_SCALE=0.1  RUNS=5  KRELL_BENCH_DIR=/tmp/krell-bench
#        KRELL32=path  KRELL=path  BENCH_RESULTS=bench/results.md
import hashlib
import inspect
import json
import math
import os
import shutil
import signal
import subprocess
import sys
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
sys.path.insert(0, HERE)
import gendata  # noqa: E402
import tasks    # noqa: E402

BDIR = os.environ.get("KRELL_BENCH_DIR", "/tmp/krell-bench")
SCALE = float(os.environ.get("BENCH_SCALE", "1"))
RUNS = max(1, int(os.environ.get("RUNS", "5")))
KRELL32 = os.environ.get("KRELL32", os.path.join(ROOT, "build", "krell32"))
KRELL = os.environ.get("KRELL", os.path.join(ROOT, "build", "krell"))
RESULTS = os.environ.get("BENCH_RESULTS", os.path.join(HERE, "results.md"))
TIMEOUT = 900  # seconds for one command; a slower one is killed and marked
# Timed output goes to a regular file (memory-backed where there is one):
# grep stops at its first match when it sees /dev/null as its output.
SCRATCH = "/dev/shm" if os.access("/dev/shm", os.W_OK) else BDIR
# Every command runs in the C locale: the tools' fastest, and one order for sort.
ENV = dict(os.environ, LC_ALL="C")
ENV.pop("LANG", None)
KRELL_LIMIT = 1.25  # krell/krell32 should stay at or under this
MAWK_LIMIT = 0.8   # no task above this many times mawk
GEOMEAN_LIMIT = 0.5


def log(msg):
    print(msg, file=sys.stderr, flush=True)


def find_yardstick():
    m = shutil.which("mawk")
    if m or os.geteuid() != 0 or not shutil.which("apt-get"):
        return m
    log("installing mawk (the speed yardstick)")
    for step in (["apt-get", "install", "-y", "-qq", "mawk"],
                 ["apt-get", "update", "-qq"], ["apt-get", "install", "-y", "-qq", "mawk"]):
        subprocess.run(step, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                       env=dict(ENV, DEBIAN_FRONTEND="noninteractive"))
        if shutil.which("mawk"):
            break
    return shutil.which("mawk")


def find_time():
    """/usr/bin/time, installed when missing and we may."""
    t = "/usr/bin/time"
    if not os.access(t, os.X_OK) and os.geteuid() == 0 and shutil.which("apt-get"):
        log("installing time (for the peak RSS)")
        subprocess.run(["apt-get", "install", "-y", "-qq", "time"], stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, env=dict(ENV, DEBIAN_FRONTEND="noninteractive"))
    return t if os.access(t, os.X_OK) else None


TIME = find_time()


def run(argv, outpath, errpath):
    """Runs one command; returns (wall seconds, CPU seconds, peak RSS in KB
    or None, exit status). The CPU time (user + system) covers all of the
    command's processes. The peak RSS is that of its largest process, from
    /usr/bin/time -f %M: a child started by this (large) process directly
    would inherit its high-water mark across exec."""
    rssfile = errpath + ".rss"
    wrap = [TIME, "-f", "%M", "-o", rssfile] if TIME else []
    with open(outpath, "wb") as o, open(errpath, "wb") as e:
        t0 = time.perf_counter()
        p = subprocess.Popen(wrap + argv, stdin=subprocess.DEVNULL, stdout=o, stderr=e, env=ENV,
                             start_new_session=True)
        timer = threading.Timer(TIMEOUT, os.killpg, (p.pid, signal.SIGKILL))
        timer.start()
        _, status, ru = os.wait4(p.pid, 0)
        wall = time.perf_counter() - t0
        p.returncode = status = os.waitstatus_to_exitcode(status)
        timer.cancel()
    rss = None
    if TIME:
        with open(rssfile) as f:
            last = f.read().split()[-1:]  # after "Command exited with ..."
        os.remove(rssfile)
        rss = int(last[0]) if last and last[0].isdigit() else None
    return wall, ru.ru_utime + ru.ru_stime, rss, status


def digest(path, sort):
    h = hashlib.sha256()
    if sort:
        with open(path, "rb") as f:
            for line in sorted(f.read().splitlines()):
                h.update(line + b"\n")
    else:
        with open(path, "rb") as f:
            for block in iter(lambda: f.read(1 << 20), b""):
                h.update(block)
    return h.hexdigest()


class Expected:
    """The references' output digests, kept in BDIR: a reference reruns only
    when its code, its program or its data changed."""

    def __init__(self):
        self.path = os.path.join(BDIR, "expected.json")
        try:
            with open(self.path) as f:
                self.table = json.load(f)
        except (OSError, ValueError):
            self.table = {}

    def key(self, task, data, par):
        src = "".join(inspect.getsource(f) for f in (task.ref, tasks.lines, tasks.num, tasks.out))
        stamp = f"{data}:{os.path.getsize(data)}" if data else ""
        return hashlib.sha256(f"{src}|{task.prog}|{task.opts}|{stamp}|{par}".encode()).hexdigest()

    def get(self, task, data, par):
        k = self.key(task, data, par)
        e = self.table.get(task.name)
        if e and e["key"] == k:
            return e["sha"]
        log(f"  {task.name}: computing the expected output with the python3 reference")
        ref = os.path.join(BDIR, "ref.out")
        with open(ref, "wb") as f:
            f.write(task.ref(data, par))
        sha = digest(ref, task.sort)
        os.remove(ref)
        self.table[task.name] = {"key": k, "sha": sha}
        with open(self.path + ".tmp", "w") as f:
            json.dump(self.table, f, indent=1)
        os.replace(self.path + ".tmp", self.path)
        return sha


def fill(text, data, par, py):
    return text.format(data=data, N=par["N"], py=py, python3=PYTHON3)


PYTHON3 = "/usr/bin/python3" if os.access("/usr/bin/python3", os.X_OK) else "python3"


def commands(task, data, par, mawk):
    """The timed commands of a task: (label, argv), krell32 first."""
    prog = os.path.join(BDIR, "progs", task.name + ".awk")
    py = os.path.join(BDIR, "progs", task.name + ".py")
    os.makedirs(os.path.dirname(prog), exist_ok=True)
    with open(prog, "w") as f:
        f.write(task.prog + "\n")
    if task.pyprog:
        with open(py, "w") as f:
            f.write(task.pyprog)
    opts = [fill(o, data, par, py) for o in task.opts]
    operand = [data] if data and not any("{data}" in o for o in task.opts) else []
    awk = lambda exe: [exe] + opts + ["-f", prog] + operand  # noqa: E731
    cmds = [("krell32", awk(KRELL32))]
    if not task.krell16:
        cmds.append(("krell", awk(KRELL)))
    if mawk:
        cmds.append(("mawk", awk(mawk)))
    for t in task.tools:
        cmds.append((t.label, ["sh", "-c", fill(t.cmd, data, par, py)]))
    return cmds


def check(task, label, argv, want):
    """Runs one build once and compares its output; returns "ok" or why not."""
    out = os.path.join(BDIR, f"check.{label}.out")
    err = os.path.join(BDIR, f"check.{label}.err")
    status = run(argv, out, err)[3]
    got = digest(out, task.sort)
    if status == 0 and got == want:
        os.remove(out)
        return "ok"
    faildir = os.path.join(BDIR, "fail")
    os.makedirs(faildir, exist_ok=True)
    keep = os.path.join(faildir, f"{task.name}.{label}.out")
    os.replace(out, keep)
    with open(err, "rb") as f:
        msg = f.read(400).decode(errors="replace").strip()
    why = f"exit status {status}" if status else "wrong output"
    log(f"!!! FAIL {task.name}: {label}: {why}; its output is in {keep}"
        + (f"\n!!!   stderr: {msg}" if msg else ""))
    return "FAIL"


def save_expected(task, data, par):
    """On a failure, the reference output beside the wrong one, for diff."""
    path = os.path.join(BDIR, "fail", f"{task.name}.expected")
    with open(path, "wb") as f:
        f.write(task.ref(data, par))
    log(f"!!!   expected output: {path}" + ("  (compare sorted)" if task.sort else ""))


def bench(task, mawk, expected):
    data = gendata.ensure(BDIR, task.data, SCALE, log) if task.data else ""
    par = tasks.params(task, SCALE)
    cmds = commands(task, data, par, mawk)
    want = expected.get(task, data, par)
    res = {"task": task, "status": {}, "wall": {}, "cpu": {}, "rss": {}, "walls": {}}
    for label, argv in cmds[:2]:
        if label in ("krell32", "krell"):
            res["status"][label] = check(task, label, argv, want)
    if "FAIL" in res["status"].values():
        save_expected(task, data, par)
    out = os.path.join(SCRATCH, "krell-bench.out")
    err = os.path.join(BDIR, "timed.err")
    for k in range(RUNS):
        # Each round starts with the next command, so that none always runs
        # first, right after the previous round's largest write.
        for label, argv in cmds[k % len(cmds):] + cmds[:k % len(cmds)]:
            wall, cpu, rss, status = run(argv, out, err)
            if status != 0 and label in ("krell32", "krell", "mawk"):
                res["status"][label + " exit"] = status
            res["wall"][label] = min(wall, res["wall"].get(label, wall))
            res["walls"].setdefault(label, []).append(wall)
            res["cpu"][label] = min(cpu, res["cpu"].get(label, cpu))
            if rss is not None:
                res["rss"][label] = max(rss, res["rss"].get(label, 0))
    os.remove(out)
    if data and TIME:
        small = gendata.path(BDIR, task.data, SCALE, small=True)
        res["rss_small"] = run(commands(task, small, par, None)[0][1], out, err)[2]
        os.remove(out)
    return res


def ratio(a, b):
    return a / b if a is not None and b else None


def fmt(x, limit=None):
    if x is None:
        return "n/a"
    s = f"{x:.2f}"
    return s + "*" if limit is not None and x > limit else s


def mb(kb):
    return f"{kb / 1024:.1f}" if kb else "n/a"


def memory_note(r):
    t = r["task"]
    full = r["rss"].get("krell32")
    if t.memory == "none" or not r.get("rss_small") or not full:
        return "-"
    small = r["rss_small"]
    grow = f"{small / 1024:.0f}→{full / 1024:.0f}"
    if t.memory == "stream":
        return "const" if full <= small + max(1024, small // 10) else f"GROWS {grow}*"
    if t.memory == "all" and "mawk" in r["rss"]:
        return "≤mawk" if full <= r["rss"]["mawk"] else f">mawk {grow}*"
    return f"keys {grow}"


def k32ratio(r, other, what="wall"):
    """krell32's minimum over another command's, in the same run."""
    return ratio(r[what].get("krell32"), r[what].get(other))


def rows(results):
    head = ["task", "krell32 s", "krell s", "mawk s", "tool", "tool s", "krell32/mawk",
            "(cpu)", "krell32/tool (target)", "krell/krell32", "krell32 MB", "mawk MB",
            "memory", "check"]
    body = []
    for r in results:
        t, w = r["task"], r["wall"]
        cells = {}
        for i, tool in enumerate(t.tools or [None]):
            if tool:
                cells = {"tool": tool.label, "tool s": fmt(w.get(tool.label)),
                         "krell32/tool (target)": fmt(k32ratio(r, tool.label), tool.target)
                         + (f" (≤{tool.target:g})" if tool.target else "")}
            if i:  # a second yardstick: a row of its own under the task's
                body.append([f"  {t.name}" if h == "task" else cells.get(h, "") for h in head])
                continue
            bad = {k: v for k, v in r["status"].items() if v != "ok"}
            cells.update({
                "task": t.name, "krell32 s": fmt(w.get("krell32")),
                "krell s": "n/a" if t.krell16 else fmt(w.get("krell")), "mawk s": fmt(w.get("mawk")),
                "krell32/mawk": fmt(k32ratio(r, "mawk"), MAWK_LIMIT),
                "(cpu)": fmt(k32ratio(r, "mawk", "cpu")),
                "krell/krell32": "n/a" if t.krell16 else fmt(ratio(w.get("krell"), w.get("krell32")),
                                                           KRELL_LIMIT),
                "krell32 MB": mb(r["rss"].get("krell32")), "mawk MB": mb(r["rss"].get("mawk")),
                "memory": memory_note(r),
                "check": ", ".join(f"{k} {v}" for k, v in bad.items()) if bad else "ok"})
            body.append([cells.get(h, "") for h in head])
    return head, body


def geomean(xs):
    xs = [x for x in xs if x]
    return math.exp(sum(math.log(x) for x in xs) / len(xs)) if xs else None


def listed(what, names):
    return f"{what}: {len(names)}" + (f" ({', '.join(names)})" if names else "")


def summary(results):
    good = [r for r in results if r["status"].get("krell32") == "ok"]
    g = geomean(k32ratio(r, "mawk") for r in good)
    lines = []
    if g:
        gc = geomean(k32ratio(r, "mawk", "cpu") for r in good)
        lines.append(f"Geometric mean of krell32/mawk over the {len(good)} tasks: {g:.2f}"
                     f"{' *' if g > GEOMEAN_LIMIT else ''} (target ≤ {GEOMEAN_LIMIT}; "
                     f"of CPU times {fmt(gc)})")
        lines.append(listed(f"Tasks above {MAWK_LIMIT:g} × mawk", [
            r["task"].name for r in good if (k32ratio(r, "mawk") or 0) > MAWK_LIMIT]))
    else:
        lines.append("Geometric mean of krell32/mawk: n/a (no mawk, or no task passed its check)")
    lines.append(listed("Tool targets missed", [
        f"{r['task'].name} vs {t.label}" for r in good for t in r["task"].tools
        if t.target and (k32ratio(r, t.label) or 0) > t.target]))
    lines.append(listed(f"Tasks where krell > {KRELL_LIMIT:g} × krell32", [
        r["task"].name for r in good if not r["task"].krell16
        and (ratio(r["wall"].get("krell"), r["wall"]["krell32"]) or 0) > KRELL_LIMIT]))
    lines.append(listed("Tasks where krell32's peak memory is above mawk's", [
        r["task"].name for r in good
        if r["rss"].get("mawk") and (r["rss"].get("krell32") or 0) > r["rss"]["mawk"]]))
    why = {}  # the tasks the 16-bit build is not run on, by reason
    for r in results:
        if r["task"].krell16:
            why.setdefault(r["task"].krell16, []).append(r["task"].name)
    groups = "; ".join(f"{', '.join(ns)}: {w}" for w, ns in why.items())
    lines.append(f"Tasks krell cannot run: {sum(map(len, why.values()))}"
                 + (f" ({groups})" if groups else ""))
    lines.append(listed("Output checks failed", [
        r["task"].name for r in results if any(v != "ok" for v in r["status"].values())])
        + "; a task whose krell32 failed is left out of the mean")
    spread = sorted(max(v) / min(v) - 1 for r in results for v in r["walls"].values())
    if spread:
        lines.append(f"Noise: a command's slowest run was {spread[len(spread) // 2]:.0%} above its "
                     f"fastest (median over all commands; the widest {spread[-1]:.0%})")
    return lines


def markdown(head, body):
    def cells(row):  # a | inside a cell (sort|uniq) would end it
        return "| " + " | ".join(c.replace("|", "\\|") for c in row) + " |"
    out = [cells(head), "|" + "|".join("---" for _ in head) + "|"]
    out += [cells(row) for row in body]
    return out


def report(results, mawk):
    head, body = rows(results)
    when = time.strftime("%Y-%m-%d %H:%M")
    intro = [f"# krell benchmark, {when}", "",
             f"Scale {SCALE:g}, the minimum wall time of {RUNS} interleaved runs; "
             f"{os.cpu_count()} CPUs, {os.uname().release}; mawk: {mawk or 'absent'}; "
             "LC_ALL=C for every command.",
             "Only the ratios mean anything: all figures come from one run on a shared machine. "
             f"`*` marks a figure above its target (mawk {MAWK_LIMIT:g}, krell/krell32 {KRELL_LIMIT:g}, the tool's "
             "own in brackets); (cpu) is the same ratio of user+system CPU times, steadier "
             "when the machine is busy; memory says whether krell32's peak RSS stays constant from an "
             "eighth of the data to all of it (streaming tasks), or compares it with mawk's "
             "(a task that keeps every record).", ""]
    text = intro + markdown(head, body) + [""] + summary(results)
    print("\n".join(text[2:]))
    with open(RESULTS, "w") as f:
        f.write("\n".join(text) + "\n")
    raw = {r["task"].name: {k: v for k, v in r.items() if k != "task"} for r in results}
    with open(os.path.join(BDIR, "results.json"), "w") as f:
        json.dump({"scale": SCALE, "runs": RUNS, "tasks": raw}, f, indent=1)
    log(f"written to {RESULTS} (and the raw figures to {BDIR}/results.json)")


def select(argv):
    names = [n for n in os.environ.get("BENCH_TASKS", "").split(",") if n] + argv
    if not names:
        return tasks.TASKS
    by = {t.name: t for t in tasks.TASKS}
    bad = [n for n in names if n not in by]
    if bad:
        sys.exit(f"unknown task {', '.join(bad)}; --list shows them")
    return [by[n] for n in names]


def main(argv):
    if argv[:1] == ["--list"]:
        for t in tasks.TASKS:
            print(f"{t.name:20} {t.data or '-':7} " + ", ".join(x.label for x in t.tools))
        return 0
    mawk = find_yardstick()
    if argv[:1] == ["--show"]:
        for t in select(argv[1:]):
            data = gendata.path(BDIR, t.data, SCALE) if t.data else ""
            for label, cmd in commands(t, data, tasks.params(t, SCALE), mawk):
                print(f"{label:8} {subprocess.list2cmdline(cmd)}")
        return 0
    todo = select(argv)
    for exe in (KRELL32, KRELL):
        if not os.access(exe, os.X_OK):
            sys.exit(f"no {exe}: build it first (make)")
    if not mawk:
        log("mawk is absent: its column says n/a")
    expected = Expected()
    results = []
    for t in todo:
        log(f"{t.name}:")
        r = bench(t, mawk, expected)
        results.append(r)
        log("  " + "  ".join(f"{k} {v:.3f}s" for k, v in r["wall"].items())
            + "  [" + ", ".join(f"{k} {v}" for k, v in r["status"].items()) + "]")
    report(results, mawk)
    return 1 if any(v != "ok" for r in results for v in r["status"].values()) else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
