#!/usr/bin/env python3
# Random-program fuzzer: composes AWK programs from the grammar's constructs
# (patterns, actions, every operator with unary plus, builtins with length
# of an array, arrays, $A[i], functions, getline, printf, regex literals
# with /=/ and dynamic regexes, field and NF assignments) with
# odd values (NaN, inf, huge and negative numbers, binary bytes) and random
# input, runs them under both builds, and keeps every run that dies by a
# signal, prints a sanitizer report, exits with an unexpected status, or
# times out without having any loop. See README for how to run it.
import argparse, os, random, shutil, signal, subprocess, sys, tempfile

VARS = ["a", "b", "c", "x", "s", "n"]
ARRS = ["A", "B"]
SPECIAL = ["NF", "NR", "FNR", "FS", "OFS", "ORS", "RS", "SUBSEP", "RSTART",
           "RLENGTH", "CONVFMT", "OFMT", "FILENAME", "ARGC", "ARGV[1]",
           "ARGV[2]", "ARGV[0]", 'ENVIRON["HOME"]', 'SYMTAB["a"]',
           'SYMTAB["NF"]', "FS", "RS"]
ARRAYLIKE = ["ARGV", "ENVIRON", "SYMTAB"]
NUMS = ["0", "1", "-1", "2", "3", "0.5", "-0.5", "1e300", "-1e300", "1e-300",
        "2147483647", "2147483648", "-2147483649", "65535", "65536", "32768",
        "4294967296", "9223372036854775807", "1e19", "100000", "255", "256",
        "log(-1)", "-log(0)", "log(0)", "(-log(0)-(-log(0)))", "07", "0x1A"]
STRS = ['""', '"a"', '"abc"', '" a b "', '"3x"', '"1e3"', '" 12 "', '"-0"',
        '"\\n"', '"\\t"', '"\\001\\377"', '"%d%s%c"', '"%"', '"&"', '"\\\\&"',
        '"nan"', '"inf"', '"+inf"', '"0x10"', '"a.b.c"', '"[["', '"(("',
        '"a|b"', '"^$"', '"\\\\"', '"."', '"*"', '"x*"', '"a{2}"']
REGEXES = ["/a/", "/^a/", "/a$/", "/a*/", "/(a|b)+/", "/[a-c]/", "/[^ ]+/",
           "/./", "/^$/", "/x|/", "/()/", "/[[]/", "/\\./", "/a?b+c*/",
           "/(((a)))/", "/[\\/]/", "/\\//", "/[]a]/", "/b*/", "/$/",
           "/[[:alpha:]]/", "/\\(/", "/a{2,3}/", "/[a-]/", "/=/", "/=+/", "/a=b/"]
DYNRE = ['"("', '")"', '"["', '"a**"', '"+"', '"?"', '"*a"', '"\\\\"',
         '"[a-"', '"((a)"', '"a||b"', '"(|)"', '"[]"', '"[^]"', '"^*"',
         '"\\\\("', '"x{"', '"[z-a]"']
FILES = ['"o1"', '"o2"', '"/dev/stdout"', '"/dev/stderr"', '""',
         '"nosuch"', '"/"', '"."', '"o1" "x"', 'a', 's']
INFILES = ['"o1"', '"in1"', '"nosuch"', '"/"', '"."', '""', '"-"',
           '"/dev/stdin"', 'a', 's']
CMDS = ['"cat"', '"exit 3"', '"echo hi"', '"nosuchcmd_krellfuzz 2>/dev/null"',
        '"true"', '"cat 1>&2"', '"printf \\"a\\\\nb\\\\n\\""', '""', 'a']
FMTS = ['"%d"', '"%i"', '"%x"', '"%X"', '"%o"', '"%u"', '"%c"', '"%s"',
        '"%e"', '"%f"', '"%g"', '"%G"', '"%5.2f"', '"%-10s|"', '"%*d"',
        '"%.*s"', '"%*.*f"', '"%%"', '"%"', '"%z"', '"%n"', '"%$1d"',
        '"%hhd"', '"%lld"', '"%Lf"', '"%#x"', '"%+ d"', '"%05d"', '"%.0e"',
        '"%1000d"', '"%.300f"', '"%c%c%c"', '"%s %s %s"', '"%d %d"',
        '"%99999s"', '"%lc"', '"%ls"', '"%p"', '"%a"', '"%2$s"',
        '"%\'d"', '"%-*c"']
BUILTINS1 = ["length", "sqrt", "exp", "log", "int", "sin", "cos", "srand",
             "tolower", "toupper", "rand"]


class G:
    def __init__(self, rng):
        self.r = rng
        self.loops = False
        self.exits = set()
        self.exitany = False
        self.funcs = []
        self.depth = 0
        self.infunc = None

    def ch(self, seq):
        return self.r.choice(seq)

    def var(self):
        r = self.r.random()
        if r < 0.55:
            return self.ch(VARS)
        if r < 0.7:
            return self.ch(SPECIAL)
        if r < 0.85:
            return self.field(1)
        if self.infunc and self.infunc[1]:
            return self.ch(self.infunc[1])
        return self.elem(1)

    def field(self, d):
        r = self.r.random()
        if r < 0.6:
            return "$" + str(self.r.choice([0, 1, 2, 3, 5, 10]))
        if r < 0.8:
            return "$(" + self.expr(d + 1) + ")"
        if r < 0.9:
            return "$" + self.ch(ARRS) + "[" + self.expr(d + 1) + "]"
        return "$" + self.ch(["NF", "(NF+1)", "(NF-1)", "1000", "(-1)",
                              "a", "\"2\"", "(log(-1))", "(-log(0))"])

    def elem(self, d):
        k = self.expr(d + 1)
        if self.r.random() < 0.2:
            k += ", " + self.expr(d + 1)
        return self.ch(ARRS) + "[" + k + "]"

    def arrname(self):
        if self.r.random() < 0.05:
            return self.ch(ARRAYLIKE)
        if self.r.random() < 0.02:
            return self.ch(VARS)
        if self.infunc and self.infunc[1] and self.r.random() < 0.4:
            return self.ch(self.infunc[1])
        return self.ch(ARRS)

    def regex(self):
        if self.r.random() < 0.7:
            return self.ch(REGEXES)
        return self.ch(DYNRE + STRS + ["a", "s", "$1", "$0"])

    def prim(self, d):
        r = self.r.random()
        if r < 0.01:
            return self.ch(ARRS)
        if r < 0.25:
            return self.ch(NUMS)
        if r < 0.45:
            return self.ch(STRS)
        if r < 0.8:
            return self.var()
        if r < 0.88:
            return self.ch(REGEXES)
        return self.elem(d)

    def call(self, d):
        r = self.r.random()
        e = lambda: self.expr(d + 1)
        if r < 0.12:
            f = self.ch(BUILTINS1)
            if f in ("length",) and self.r.random() < 0.3:
                return "length"
            if f in ("length",) and self.r.random() < 0.3:
                return "length(" + self.arrname() + ")"
            if f == "rand":
                return "rand()"
            if f == "srand" and self.r.random() < 0.3:
                return "srand()"
            return f + "(" + e() + ")"
        if r < 0.2:
            n = self.r.randint(0, 3)
            return "substr(" + ", ".join([e()] + [e() for _ in range(n)][:2]) + ")" \
                if n else "substr(" + e() + ", " + e() + ")"
        if r < 0.25:
            return "index(" + e() + ", " + e() + ")"
        if r < 0.32:
            x = "split(" + e() + ", " + self.arrname()
            if self.r.random() < 0.7:
                x += ", " + self.ch([self.regex(), e(), '""', '" "'])
            return x + ")"
        if r < 0.42:
            f = self.ch(["sub", "gsub"])
            x = f + "(" + self.regex() + ", " + self.ch(STRS + [e()])
            if self.r.random() < 0.7:
                x += ", " + self.ch([self.var(), "$0", self.elem(d), "$(NF+2)"])
            return x + ")"
        if r < 0.5:
            return "match(" + e() + ", " + self.regex() + ")"
        if r < 0.6:
            n = self.r.randint(0, 4)
            return "sprintf(" + ", ".join([self.ch(FMTS + [e()])] + [e() for _ in range(n)]) + ")"
        if r < 0.65:
            return "atan2(" + e() + ", " + e() + ")"
        if r < 0.7:
            return "system(" + self.ch(CMDS) + ")"
        if r < 0.78:
            return self.getline(d)
        if r < 0.9 and self.funcs:
            name, np = self.ch(self.funcs)
            n = self.r.randint(0, np + 1)
            args = []
            for _ in range(n):
                args.append(self.ch(ARRS) if self.r.random() < 0.3 else e())
            return name + "(" + ", ".join(args) + ")"
        if self.r.random() < 0.5:
            return "close(" + self.ch(FILES + CMDS) + ")"   # close has a value
        return "fflush(" + self.ch(FILES + [""]) + ")"   # fflush(): every stream

    def getline(self, d):
        r = self.r.random()
        tgt = "" if self.r.random() < 0.4 else " " + self.var()
        if r < 0.4:
            return "(getline" + tgt + ")"
        if r < 0.7:
            return "(getline" + tgt + " < " + self.ch(INFILES) + ")"
        return "(" + self.ch(CMDS) + " | getline" + tgt + ")"

    def expr(self, d=0):
        if d > 5 or self.r.random() < 0.25 + d * 0.1:
            return self.prim(d)
        r = self.r.random()
        e = lambda: self.expr(d + 1)
        if r < 0.25:
            op = self.ch(["+", "-", "*", "/", "%", "^", "<", "<=", "==", "!=",
                          ">=", "&&", "||", " ", "**"])
            return "(" + e() + " " + op + " " + e() + ")"
        if r < 0.35:
            op = self.ch(["~", "!~"])
            return "(" + e() + " " + op + " " + self.regex() + ")"
        if r < 0.42:
            return self.ch(["-", "+", "!"]) + "(" + e() + ")"
        if r < 0.5:
            v = self.var()
            return self.ch(["++" + v, "--" + v, v + "++", v + "--"])
        if r < 0.62:
            op = self.ch(["=", "+=", "-=", "*=", "/=", "%=", "^=", "="])
            return "(" + self.var() + " " + op + " " + e() + ")"
        if r < 0.67:
            return "(" + e() + " ? " + e() + " : " + e() + ")"
        if r < 0.72:
            k = e()
            if self.r.random() < 0.3:
                k = "(" + k + ", " + e() + ")"
            return "(" + k + " in " + self.arrname() + ")"
        if r < 0.75:
            return "(" + e() + ")"
        return self.call(d)

    def output(self, d):
        r = self.r.random()
        if r < 0.6:
            return ""
        if r < 0.8:
            return " > " + self.ch(FILES)
        if r < 0.88:
            return " >> " + self.ch(FILES)
        return " | " + self.ch(CMDS)

    def stmt(self, d=0):
        r = self.r.random()
        e = lambda: self.expr(1)
        if d > 3:
            r = self.r.random() * 0.4
        if r < 0.15:
            n = self.r.randint(0, 3)
            return "print" + (" " if n else "") + ", ".join(e() for _ in range(n)) + self.output(d)
        if r < 0.25:
            n = self.r.randint(0, 3)
            args = [self.ch(FMTS + [e()])] + [e() for _ in range(n)]
            return "printf " + ", ".join(args) + self.output(d)
        if r < 0.4:
            return e()
        if r < 0.45:
            return self.ch(["NF", "NF", "$0", "$3", "$(NF+3)"]) + " = " + e()
        if r < 0.52:
            return "if (" + e() + ") " + self.block(d + 1) + (
                " else " + self.block(d + 1) if self.r.random() < 0.5 else "")
        if r < 0.56:
            self.loops = True
            v = self.ch(["i", "j"])
            return "for (" + v + " = 0; " + v + " < " + self.ch(["3", "5", "NF", "n"]) + \
                "; " + v + "++) " + self.loopblock(d + 1)
        if r < 0.6:
            self.loops = True
            return "for (k in " + self.arrname() + ") " + self.loopblock(d + 1)
        if r < 0.63:
            self.loops = True
            return "w = 0; while (w++ < 4) " + self.loopblock(d + 1)
        if r < 0.65:
            self.loops = True
            return "w = 0; do " + self.loopblock(d + 1) + " while (w++ < 3)"
        if r < 0.7:
            x = self.arrname()
            return "delete " + x + ("[" + e() + "]" if self.r.random() < 0.6 else "")
        if r < 0.73:
            return "close(" + self.ch(FILES + CMDS) + ")"
        if r < 0.76:
            return self.getline(d)
        if r < 0.78 and self.infunc:
            return "return" + (" " + e() if self.r.random() < 0.7 else "")
        if r < 0.8 and not self.infunc:
            return self.ch(["next", "nextfile"]) if self.inmain else "x = 1"
        if r < 0.82:
            if self.r.random() < 0.6:
                v = self.ch(["0", "1", "2", "3", "7", "255", "256", "-1"])
                self.exits.add(int(v) & 255)
                return "exit " + v
            if self.r.random() < 0.5:
                self.exits.add(0)
                return "exit"
            self.exitany = True
            return "exit " + e()
        if r < 0.85:
            return self.ch(["break", "continue"]) if self.depth and self.r.random() < 0.5 else "n = " + e()
        if r < 0.87:
            return self.ch(["FS", "RS", "OFS", "SUBSEP"]) + " = " + self.ch(STRS + DYNRE + ['"|"', '"\\|"', '" "', '"\t"'])
        if r < 0.88:
            return "getline " + self.var() + " < " + self.ch(INFILES)
        return "s = " + e()

    def loopblock(self, d):
        self.depth += 1
        b = self.block(d)
        self.depth -= 1
        return b

    def block(self, d):
        n = self.r.randint(1, 3)
        return "{ " + "; ".join(self.stmt(d) for _ in range(n)) + " }"

    def pattern(self):
        r = self.r.random()
        if r < 0.3:
            return ""
        if r < 0.5:
            return self.ch(REGEXES) + " "
        if r < 0.6:
            return self.ch(REGEXES) + ", " + self.ch(REGEXES) + " "
        if r < 0.8:
            return self.expr(1) + " "
        return "NR == " + str(self.r.randint(1, 4)) + ", NR == " + str(self.r.randint(1, 5)) + " "

    def program(self):
        parts = []
        nf = self.r.randint(0, 2)
        for i in range(nf):
            params = [self.ch(["p", "q", "r", "t"]) + str(j) for j in range(self.r.randint(0, 3))]
            self.funcs.append(("f%d" % i, len(params)))
        for i, (name, np) in enumerate(self.funcs):
            params = ["p%d" % j for j in range(np)]
            self.infunc = (name, params)
            self.inmain = False
            body = self.block(1)
            self.loops = True  # calls may recurse
            parts.append("function %s(%s) %s" % (name, ", ".join(params), body))
        self.infunc = None
        self.inmain = False
        if self.r.random() < 0.7:
            parts.append("BEGIN " + self.block(0))
        self.inmain = True
        for _ in range(self.r.randint(0, 3)):
            pat = self.pattern()
            if pat and self.r.random() < 0.2:
                parts.append(pat)
            else:
                parts.append(pat + self.block(0))
        self.inmain = False
        if self.r.random() < 0.5:
            parts.append("END " + self.block(0))
        sep = self.ch(["\n", " ", ";\n"])
        return sep.join(parts)


def gen_input(r):
    lines = []
    for _ in range(r.randint(0, 6)):
        k = r.random()
        if k < 0.6:
            words = [r.choice(["a", "b", "abc", "1", "-2", "3.5", "1e3", "0x1",
                               "nan", "", "x y", "(", "[", "\\", "&", "%d",
                               "%s%s%n", "%*c", "%99999d", "1e400", "-0",
                               "\r", "a:b:c", "+inf"])
                     for _ in range(r.randint(0, 6))]
            lines.append(" ".join(words).encode())
        elif k < 0.75:
            lines.append(bytes(r.randint(0, 255) for _ in range(r.randint(0, 40))))
        elif k < 0.8:
            lines.append(b"a " * r.randint(1000, 40000))
        else:
            lines.append(b"\t".join(b"f%d" % i for i in range(r.randint(0, 30))))
    return b"\n".join(lines) + (b"\n" if r.random() < 0.8 else b"")


SANMARK = (b"AddressSanitizer", b"runtime error:", b"LeakSanitizer",
           b"UndefinedBehaviorSanitizer", b"stack-overflow", b"ERROR: ")


def run_one(binary, prog, data, wd, limit, operands):
    for f in os.listdir(wd):
        p = os.path.join(wd, f)
        if os.path.isdir(p):
            shutil.rmtree(p)
        else:
            os.unlink(p)
    with open(os.path.join(wd, "in1"), "wb") as fh:
        fh.write(b"l1 x\nl2 y\n")
    env = dict(os.environ)
    env["ASAN_OPTIONS"] = "detect_leaks=0:allocator_may_return_null=1:hard_rss_limit_mb=3000"
    env["UBSAN_OPTIONS"] = "print_stacktrace=1"
    env["LC_ALL"] = "C"
    with open(os.path.join(wd, "prog.awk"), "w") as fh:
        fh.write(prog)
    p = subprocess.Popen([binary, "-f", "prog.awk"] + operands,
                         stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                         stderr=subprocess.PIPE, cwd=wd, env=env,
                         start_new_session=True)
    try:
        out, err = p.communicate(data, timeout=limit)
    except subprocess.TimeoutExpired:
        os.killpg(p.pid, signal.SIGKILL)
        p.communicate()
        return "timeout", b""
    try:
        os.killpg(p.pid, signal.SIGKILL)  # stray commands of pipes
    except ProcessLookupError:
        pass
    return p.returncode, err


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("-n", type=int, default=1000)
    ap.add_argument("--bin", default="build-fuzz-asan")
    ap.add_argument("--out", default="fuzz-out")
    ap.add_argument("--timeout", type=float, default=10)
    ap.add_argument("--print", action="store_true", help="print program N=seed and stop")
    a = ap.parse_args()
    if a.print:
        r = random.Random(a.seed)
        g = G(r)
        print(g.program())
        return
    os.makedirs(a.out, exist_ok=True)
    wd = tempfile.mkdtemp(prefix="krellfuzz")
    bad = 0
    for i in range(a.n):
        seed = a.seed * 1000003 + i
        r = random.Random(seed)
        g = G(r)
        prog = g.program()
        data = gen_input(r)
        ops = ["-", "in1"]
        if r.random() < 0.3:
            ops = [r.choice(["-", "in1", "nosuch", "x=1", "FS=:", "RS=", "/",
                             "NF=3", "A=1", "in1"]) for _ in range(r.randint(0, 4))]
        for build in ("krell32", "krell"):
            rc, err = run_one(os.path.abspath(os.path.join(a.bin, build)), prog, data, wd,
                              a.timeout, ops)
            why = None
            if rc == "timeout":
                if not g.loops:
                    why = "timeout"
            elif rc < 0:
                why = "signal %d" % -rc
            elif any(m in err for m in SANMARK):
                why = "sanitizer"
            elif rc not in (0, 1, 2) and rc not in g.exits and not g.exitany:
                why = "status %d" % rc
            if why:
                bad += 1
                base = os.path.join(a.out, "case%d-%s" % (seed, build))
                with open(base + ".awk", "w") as fh:
                    fh.write(prog)
                with open(base + ".in", "wb") as fh:
                    fh.write(data)
                with open(base + ".args", "w") as fh:
                    fh.write(" ".join(ops) + "\n")
                with open(base + ".err", "wb") as fh:
                    fh.write(why.encode() + b"\n" + err[-4000:])
                print("FLAG seed=%d %s: %s" % (seed, build, why), flush=True)
        if (i + 1) % 100 == 0:
            print("ran %d programs, %d flagged" % (i + 1, bad), flush=True)
    shutil.rmtree(wd, ignore_errors=True)
    print("done: %d programs, %d flagged" % (a.n, bad))
    sys.exit(1 if bad else 0)


if __name__ == "__main__":
    main()
