# The benchmark's tasks, one table: each is an AWK program, the data it
# reads, the commands a user would reach for instead (the yardsticks, with
# the ratio krell32 should stay under), and a python3 reference that
# computes the expected output independently of any AWK.
import math
import re
from collections import Counter
from dataclasses import dataclass, field


@dataclass
class Tool:
    label: str      # shown in the report
    cmd: str        # sh -c text; {data}, {N} and {py} are filled in
    target: float = None  # krell32/tool should stay at or under this


@dataclass
class Task:
    name: str
    data: str       # a kind of gendata, or "" for a program without input
    prog: str
    ref: object     # (data path, params) -> expected output bytes
    opts: list = field(default_factory=list)  # krell/mawk options; {data}, {N}
    tools: list = field(default_factory=list)
    sort: bool = False   # output order is the hash order: compare sorted lines
    memory: str = "stream"  # stream: constant RSS; keys: grows with distinct keys;
                            # all: keeps the input; none: reads no input
    pyprog: str = ""     # a python3 yardstick's program, written to {py}
    krell16: str = ""    # why the 16-bit build cannot run it, if it cannot


def lines(path):
    with open(path, "rb") as f:
        for line in f:
            yield line[:-1] if line.endswith(b"\n") else line


def num(x):
    """A number as print writes it: integers whole, others with %.6g."""
    if x == math.floor(x) and abs(x) < 1e16:
        return b"%d" % x
    return b"%.6g" % x


def out(*vals):
    return b" ".join(v if isinstance(v, bytes) else num(v) for v in vals) + b"\n"


def ref_print_all(p, _):
    with open(p, "rb") as f:
        return f.read()


def ref_print_field(p, _):
    return b"".join(l.split()[6] + b"\n" for l in lines(p))


def ref_sum_columns(p, _):
    q = t = 0.0
    for l in lines(p):
        f = l.split(b",")
        q += float(f[4])
        t += float(f[4]) * float(f[5])
    return b"%d %.2f\n" % (q, t)


def ref_nr_nf(p, _):
    a = b = c = d = 0
    for nr, l in enumerate(lines(p), 1):
        f = l.split()
        nf = len(f)
        last = f[-1] if f else b""
        a += nr % 3 == 0
        b += nf > 20
        c += b"Firefox" in last
        d += nr > 100 and nf < 15 and last != b"-"
    return out(a, b, c, d)


def ref_rebuild(p, _):
    res = []
    for l in lines(p):
        f = l.split()
        f[2] = f[8]
        res.append(b" ".join(f) + b"\n")
    return b"".join(res)


def ref_groupby(p, _):
    n = Counter()
    s = {}
    for l in lines(p):
        f = l.split(b",")
        k = f[2] + b" " + f[1][5:7]
        n[k] += 1
        s[k] = s.get(k, 0.0) + float(f[4]) * float(f[5])
    rows = sorted(b"%s %d %.2f" % (k, n[k], s[k]) for k in n)
    return b"".join(r + b"\n" for r in rows)


def ref_dedupe(p, _):
    seen = {}
    for l in lines(p):
        seen.setdefault(l.split()[0], None)
    return b"".join(k + b"\n" for k in seen)


def ref_wordfreq(p, _):
    c = Counter()
    for l in lines(p):
        c.update(l.split())
    return b"".join(out(n, w) for w, n in c.items())


def ref_collide(p, _):
    c = Counter(l.split()[0] for l in lines(p))
    return b"".join(out(n, k) for k, n in c.items())


def ref_split(p, _):
    n = m = 0
    s = {}
    for l in lines(p):
        a = l.split(b",")
        d = a[1].split(b"-")
        n += len(a)
        m += len(d)
        s[d[1]] = s.get(d[1], 0.0) + float(a[4])
    return b"".join(out(k, v) for k, v in s.items()) + out(n, m)


def ref_strfuncs(p, _):
    n = m = a = q = 0
    for l in lines(p):
        f = l.split()
        n += len(l)
        m += b"Mozilla" in l
        a += f[6][:5].upper() == b"/API/"
        q += l.find(b"HTTP/") + 1 + len(l[29:49])
    return out(n, m, a, q)


def ref_match(p, _):
    h = Counter()
    k = s = 0
    for l in lines(p):
        r = re.search(rb":[0-9][0-9]:", l)
        if r:
            h[l[r.start() + 1:r.start() + 3]] += 1
        r = re.search(rb"[0-9]+", l.split()[6])
        if r:
            s += int(r.group())
            k += 1
    return b"".join(out(x, n) for x, n in h.items()) + out(k, s)


def ref_gsub(p, _):
    num_re = re.compile(rb"[0-9]+")
    return b"".join(num_re.sub(b"N", l) + b"\n" for l in lines(p))


def ref_fieldmatch(p, _):
    ext = re.compile(rb"\.(css|js|png)$")
    res = []
    for l in lines(p):
        f = l.split()
        if f[8][:1] in (b"4", b"5") and not ext.search(f[6]):
            res.append(b" ".join((f[0], f[8], f[6])) + b"\n")
    return b"".join(res)


def ref_literal(p, _):
    return b"".join(l + b"\n" for l in lines(p) if b"Googlebot" in l)


ALT = rb"(GET|POST) /api/v[0-9]/(orders|users)"


def ref_alternation(p, _):
    r = re.compile(ALT)
    return b"".join(l + b"\n" for l in lines(p) if r.search(l))


def ref_concat(p, _):
    n = 0
    s = b""
    for l in lines(p):
        f = l.split()
        s = b"|".join([f[0]] + f[3:10])
        n += len(s)
    return out(n) + s + b"\n"


def ref_getline(p, _):
    n = b = 0
    for l in lines(p):
        n += 1
        b += len(l)
    return out(n, b)


def ref_reverse(p, _):
    return b"".join(l + b"\n" for l in reversed(list(lines(p))))


def ref_printf(p, _):
    res = []
    for l in lines(p):
        f = l.split(b",")
        q, price = float(f[4]), float(f[5])
        res.append(b"%-8s %s %-10s %4d %10.2f %5.1f%% %s\n"
                   % (f[0], f[1], f[2], q, q * price, price * 100 / 200, f[3]))
    return b"".join(res)


def fib(n):
    return n if n < 2 else fib(n - 1) + fib(n - 2)


def ref_fib(_, par):
    return out(fib(par["N"]))


def ref_loop(_, par):
    s = 0
    x = 0.0
    for i in range(par["N"]):
        s += i % 7
        x = x * 0.5 + i
    return b"%d %.3f\n" % (s, x)


def ref_wide(p, _):
    n = s = m = 0
    for l in lines(p):
        f = l.split()
        n += len(f)
        s += int(f[99]) + int(f[199])
        m = max(m, int(f[-1]))
    return out(n, s, m)


JSON_TOKEN = re.compile(rb'"(?:\\.|[^"\\])*"|[-0-9][-0-9.eE+]*|[][{},:]|[a-z]+')


def ref_json(p, _):
    with open(p, "rb") as f:
        s = f.read()
    if not s.endswith(b"\n"):
        s += b"\n"
    n = Counter()
    depth = deepest = 0
    for m in JSON_TOKEN.finditer(s):
        t = m.group()
        kind = t[:1]
        if kind in b"[{":
            depth += 1
            deepest = max(deepest, depth)
        elif kind in b"]}":
            depth -= 1
        n[b"punct" if kind in b"[]{},:" else b"string" if kind == b'"'
          else b"literal" if kind.isalpha() else b"number"] += 1
    return out(n[b"string"], n[b"number"], n[b"punct"], n[b"literal"], deepest, len(s))


def ref_walk(p, _):
    s = b"".join(b",".join(l.split()) + b"," for l in lines(p))
    words = s.split(b",")[:-1]
    return out(len(words), sum(w[:1].isupper() for w in words), max(map(len, words)), len(s))


PY_FIB = """import sys
def fib(n):
    return n if n < 2 else fib(n - 1) + fib(n - 2)
print(fib(int(sys.argv[1])))
"""

PY_LOOP = """import sys
s = 0
x = 0.0
for i in range(int(sys.argv[1])):
    s += i % 7
    x = x * 0.5 + i
print("%d %.3f" % (s, x))
"""

JSON_SCAN = r"""{ s = s $0 "\n" }
END {
	i = 1
	while (i <= length(s)) {
		c = substr(s, i, 1)
		if (c == "\"") {
			while ((c = substr(s, ++i, 1)) != "\"")
				if (c == "\\") i++
			strings++
		} else if (index("-0123456789", c)) {
			while (index("0123456789.eE+-", substr(s, i + 1, 1))) i++
			numbers++
		} else if (c == "{" || c == "[") {
			if (++depth > deepest) deepest = depth
			punct++
		} else if (c == "}" || c == "]") {
			depth--
			punct++
		} else if (c == "," || c == ":") {
			punct++
		} else if (c ~ /[a-z]/) {
			while (substr(s, i + 1, 1) ~ /[a-z]/) i++
			literals++
		}
		i++
	}
	print strings, numbers, punct, literals, deepest, length(s)
}"""

# Every word of the text followed by a comma, then read back in chunks of
# 64 bytes: each word's length, and whether its first letter is a capital.
BUILD_WALK = """BEGIN { OFS = "," }
{ $1 = $1; s = s $0 "," }
END {
	for (i = 1; i <= length(s); i += 64) {
		t = substr(s, i, 64)
		at = i
		while ((k = index(t, ",")) > 0) {
			w = run + k - 1
			if (w > longest) longest = w
			words++
			if (substr(s, at + k - 1 - w, 1) ~ /[A-Z]/) capitals++
			run = 0
			at += k
			t = substr(t, k + 1)
		}
		run += length(t)
	}
	print words " " capitals " " longest " " length(s)
}"""

LONG_STRINGS = "its strings hold at most 32767 bytes"

TASKS = [
    Task("print-all", "weblog", "{ print }", ref_print_all,
         tools=[Tool("wc -l", "wc -l < {data}", 3.5), Tool("cat", "cat {data}")]),
    Task("print-field", "weblog", "{ print $7 }", ref_print_field,
         tools=[Tool("cut", "cut -d' ' -f7 {data}", 1.0)]),
    Task("sum-columns", "csv", '{ q += $5; t += $5 * $6 }\nEND { printf "%d %.2f\\n", q, t }',
         ref_sum_columns, opts=["-F,"]),
    Task("nr-nf-patterns", "weblog",
         'NR % 3 == 0 { a++ }\nNF > 20 { b++ }\n$NF ~ /Firefox/ { c++ }\n'
         'NR > 100 && NF < 15 && $NF != "-" { d++ }\nEND { print a + 0, b + 0, c + 0, d + 0 }',
         ref_nr_nf),
    Task("rebuild", "weblog", "{ $3 = $9; print }", ref_rebuild),
    Task("groupby-sort", "csv",
         '{ k = $3 " " substr($2, 6, 2); n[k]++; s[k] += $5 * $6 }\n'
         'END { for (k in n) printf "%s %d %.2f\\n", k, n[k], s[k] | "sort" }',
         ref_groupby, opts=["-F,"]),
    Task("dedupe", "weblog", "!seen[$1]++ { print $1 }", ref_dedupe, memory="keys",
         tools=[Tool("sort|uniq", "cut -d' ' -f1 {data} | sort | uniq")]),
    Task("wordfreq", "prose", "{ for (i = 1; i <= NF; i++) c[$i]++ }\n"
         "END { for (w in c) print c[w], w }", ref_wordfreq, sort=True, memory="keys",
         tools=[Tool("sort|uniq -c", "tr ' ' '\\n' < {data} | sort | uniq -c")]),
    # Every key has the same hash: the table's chains would make each
    # lookup walk all of them; the index beside them must not.
    Task("collide-keys", "collide", "{ c[$1]++ }\nEND { for (k in c) print c[k], k }",
         ref_collide, sort=True, memory="keys",
         tools=[Tool("sort|uniq -c", "cut -d' ' -f1 {data} | sort | uniq -c")]),
    Task("split", "csv", '{ n += split($0, a, ","); m += split(a[2], d, "-"); s[d[2]] += a[5] }\n'
         "END { for (k in s) print k, s[k]; print n, m }", ref_split, sort=True),
    Task("string-funcs", "weblog",
         '{\n\tn += length($0)\n\tif (index($0, "Mozilla") > 0) m++\n'
         '\tif (toupper(substr($7, 1, 5)) == "/API/") a++\n'
         '\tq += index($0, "HTTP/") + length(substr($0, 30, 20))\n}\n'
         "END { print n, m + 0, a + 0, q }", ref_strfuncs),
    Task("match", "weblog",
         "match($0, /:[0-9][0-9]:/) { h[substr($0, RSTART + 1, 2)]++ }\n"
         "match($7, /[0-9]+/) { s += substr($7, RSTART, RLENGTH); k++ }\n"
         "END { for (x in h) print x, h[x]; print k, s }", ref_match, sort=True),
    Task("gsub", "weblog", '{ gsub(/[0-9]+/, "N"); print }', ref_gsub,
         tools=[Tool("sed -E", "sed -E 's/[0-9]+/N/g' {data}", 0.45)]),
    Task("field-match", "weblog", "$9 ~ /^[45]/ && $7 !~ /\\.(css|js|png)$/ { print $1, $9, $7 }",
         ref_fieldmatch),
    Task("literal-filter", "weblog", "/Googlebot/", ref_literal,
         tools=[Tool("grep -F", "grep -F Googlebot {data}", 1.0)]),
    Task("alternation-filter", "weblog", "/(GET|POST) \\/api\\/v[0-9]\\/(orders|users)/",
         ref_alternation,
         tools=[Tool("grep -E", "grep -E '(GET|POST) /api/v[0-9]/(orders|users)' {data}", 1.0)]),
    Task("concat", "weblog",
         '{ s = $1; for (i = 4; i <= 10; i++) s = s "|" $i; n += length(s) }\n'
         "END { print n; print s }", ref_concat),
    Task("getline-file", "weblog",
         "BEGIN {\n\twhile ((getline line < f) > 0) { n++; b += length(line) }\n\tprint n, b\n}",
         ref_getline, opts=["-v", "f={data}"]),
    Task("reverse", "csv", "{ a[NR] = $0 }\nEND { for (i = NR; i > 0; i--) print a[i] }",
         ref_reverse, memory="all", tools=[Tool("tac", "tac {data}", 3.5)]),
    Task("printf-report", "csv",
         '{ printf "%-8s %s %-10s %4d %10.2f %5.1f%% %s\\n", $1, $2, $3, $5, $5 * $6, '
         "$6 * 100 / 200, $4 }", ref_printf, opts=["-F,"]),
    Task("fib", "", "function fib(n) { return n < 2 ? n : fib(n - 1) + fib(n - 2) }\n"
         "BEGIN { print fib(N) }", ref_fib, opts=["-v", "N={N}"], memory="none",
         pyprog=PY_FIB, tools=[Tool("python3", "{python3} {py} {N}", 0.25)]),
    Task("arith-loop", "", "BEGIN {\n\tfor (i = 0; i < N; i++) { s += i % 7; x = x * 0.5 + i }\n"
         '\tprintf "%d %.3f\\n", s, x\n}', ref_loop, opts=["-v", "N={N}"], memory="none",
         pyprog=PY_LOOP, tools=[Tool("python3", "{python3} {py} {N}", 0.25)]),
    Task("wide-200", "wide", "{ n += NF; s += $100 + $200; if ($NF + 0 > m) m = $NF + 0 }\n"
         "END { print n, s, m }", ref_wide),
    # One string of the whole document, tokenized a character at a time.
    Task("json-scan", "json", JSON_SCAN, ref_json, memory="all", krell16=LONG_STRINGS),
    # A long string built a line at a time, then walked in chunks.
    Task("build-walk", "paragraphs", BUILD_WALK, ref_walk, memory="all", krell16=LONG_STRINGS),
]


def params(task, scale):
    """The size of a program that reads no input, following the scale."""
    if task.name == "fib":
        return {"N": max(15, 32 + round(math.log(scale) / math.log(1.618)))}
    if task.name == "arith-loop":
        return {"N": max(10000, int(5_000_000 * scale))}
    return {"N": 0}
