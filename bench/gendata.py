# Benchmark inputs, generated deterministically (fixed seeds, no network):
# a web server log, a CSV of sales, prose (and its start in paragraphs), a
# wide file of 200 numbers a line, a JSON document of nested records, and a
# log whose first field an outsider chose so that every value has the same
# hash in the interpreter's tables. The same scale always gives the same
# bytes, so expected outputs computed once stay valid; bump GENVERSION when
# a generator changes.
import io
import os
import random

GENVERSION = 1

# Full-size line counts; BENCH_SCALE multiplies them.
LINES = {
    "weblog": 535_000,   # about 120 MB
    "csv": 1_100_000,    # about 60 MB
    "prose": 700_000,    # about 50 MB
    "wide": 50_000,      # about 49 MB, 200 fields a line
    "collide": 1_000_000,  # about 37 MB, 65,536 keys of one hash
    "json": 800,         # about 1 MB, ten records a line
    "paragraphs": 1_000,  # about 560 KB: prose's first lines, 8 to a line
}
EXT = {"weblog": "log", "csv": "csv", "prose": "txt", "wide": "txt", "collide": "log",
       "json": "json", "paragraphs": "txt"}


def path(bdir, kind, scale, small=False):
    tag = f"{kind}-v{GENVERSION}-s{scale:g}"
    return os.path.join(bdir, tag + (".small" if small else "") + "." + EXT[kind])


def nlines(kind, scale):
    return max(100, int(LINES[kind] * scale))


AGENTS = [
    ("Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) "
     "Chrome/120.0.0.0 Safari/537.36", 30),
    ("Mozilla/5.0 (X11; Linux x86_64; rv:121.0) Gecko/20100101 Firefox/121.0", 12),
    ("Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/605.1.15 (KHTML, like Gecko) "
     "Version/17.1 Safari/605.1.15", 12),
    ("Mozilla/5.0 (iPhone; CPU iPhone OS 17_1 like Mac OS X) AppleWebKit/605.1.15 (KHTML, like "
     "Gecko) Version/17.1 Mobile/15E148 Safari/604.1", 14),
    ("Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) "
     "Chrome/120.0.6099.144 Mobile Safari/537.36", 12),
    ("Mozilla/5.0 (compatible; Googlebot/2.1; +http://www.google.com/bot.html)", 3),
    ("Mozilla/5.0 (compatible; bingbot/2.0; +http://www.bing.com/bingbot.htm)", 2),
    ("curl/8.5.0", 3),
    ("python-requests/2.31.0", 2),
    ("Wget/1.21.4", 1),
]
STATUS = [("200", 78), ("304", 8), ("301", 3), ("302", 2), ("404", 5), ("403", 1),
          ("500", 1), ("502", 1), ("503", 1)]
METHODS = [("GET", 85), ("POST", 10), ("HEAD", 3), ("PUT", 1), ("DELETE", 1)]
MONTHS = ["Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"]
WORDS = ["blue", "shoes", "lamp", "desk", "chair", "red", "cable", "phone", "case", "book"]


def weighted(rng, table):
    items = [t[0] for t in table]
    cum = []
    total = 0
    for t in table:
        total += t[1]
        cum.append(total)
    return lambda n: rng.choices(items, cum_weights=cum, k=n)


# Request paths: (share of requests, how one is made from a number n).
PATHS = [
    (0.30, lambda rng, n: f"/shop/item/{n}"),
    (0.15, lambda rng, n: f"/static/css/site-{n % 40}.css"),
    (0.13, lambda rng, n: f"/static/js/app.{n % 90}.js"),
    (0.12, lambda rng, n: f"/img/p{n}.png"),
    (0.08, lambda rng, n: f"/api/v1/orders/{n}"),
    (0.06, lambda rng, n: f"/api/v2/users/{n % 5000}/cart"),
    (0.08, lambda rng, n: f"/search?q={rng.choice(WORDS)}+{rng.choice(WORDS)}"),
    (0.04, lambda rng, n: f"/blog/20{n % 10 + 15}/post-{n % 700}.html"),
    (0.04, lambda rng, n: "/"),
]


def a_path(rng):
    k = rng.random()
    n = rng.randrange(1, 100000)
    for share, make in PATHS:
        if k < share:
            return make(rng, n)
        k -= share
    return "/"


def gen_weblog(out, n):
    rng = random.Random(11)
    ips = [f"{rng.randrange(1, 224)}.{rng.randrange(256)}.{rng.randrange(256)}."
           f"{rng.randrange(1, 255)}" for _ in range(30000)]
    agents = weighted(rng, AGENTS)
    status = weighted(rng, STATUS)
    methods = weighted(rng, METHODS)
    t = 0  # seconds since 2024-01-01 00:00:00, 30-day months for simplicity
    done = 0
    while done < n:
        k = min(10000, n - done)
        ag, st, me = agents(k), status(k), methods(k)
        buf = []
        for i in range(k):
            t += rng.randrange(0, 9)
            day, rem = divmod(t, 86400)
            mon, day = divmod(day, 30)
            h, rem = divmod(rem, 3600)
            m, s = divmod(rem, 60)
            ip = ips[int(rng.random() ** 3 * len(ips))]
            size = rng.randrange(200, 60000) if st[i] != "304" else 0
            ref = "-" if rng.random() < 0.4 else f"https://www.example.com{a_path(rng)}"
            proto = "HTTP/1.1" if rng.random() < 0.7 else "HTTP/2.0"
            buf.append(f'{ip} - - [{day + 1:02d}/{MONTHS[mon % 12]}/2024:{h:02d}:{m:02d}:{s:02d} '
                       f'+0000] "{me[i]} {a_path(rng)} {proto}" {st[i]} {size} "{ref}" "{ag[i]}"\n')
        out.write("".join(buf))
        done += k


REGIONS = ["north", "north-east", "east", "south-east", "south", "south-west", "west",
           "north-west"]


def gen_csv(out, n):
    rng = random.Random(12)
    done = 0
    while done < n:
        k = min(10000, n - done)
        buf = []
        for i in range(done, done + k):
            buf.append(f"{1000000 + i},2024-{rng.randrange(1, 13):02d}-{rng.randrange(1, 29):02d},"
                       f"{REGIONS[rng.randrange(8)]},widget-{rng.randrange(500):03d},"
                       f"{rng.randrange(1, 21)},{rng.randrange(1, 200)}.{rng.randrange(100):02d},"
                       f"c{rng.randrange(20000):05d}\n")
        out.write("".join(buf))
        done += k


def gen_prose(out, n):
    rng = random.Random(13)
    syl = ["ka", "lo", "mi", "ten", "ar", "us", "or", "is", "el", "an", "qu", "ri", "sto",
           "ve", "na", "pe", "dro", "li", "ca", "mus"]
    vocab = ["the", "of", "and", "to", "a", "in", "is", "it", "that", "was"]
    seen = set(vocab)
    while len(vocab) < 30000:
        w = "".join(rng.choice(syl) for _ in range(rng.randrange(1, 5)))
        if w not in seen:
            seen.add(w)
            vocab.append(w)
    cum = []
    total = 0.0
    for r in range(len(vocab)):  # Zipf's law: the r-th word is used as often as 1/r
        total += 1.0 / (r + 1)
        cum.append(total)
    done = 0
    line = []
    width = 0
    capital = True
    buf = []
    while done < n:
        for w in rng.choices(vocab, cum_weights=cum, k=4096):
            if capital:
                w = w.capitalize()
                capital = False
            r = rng.random()
            if r < 0.07:
                w += "."
                capital = True
            elif r < 0.12:
                w += ","
            line.append(w)
            width += len(w) + 1
            if width > 60 + (len(line) * 7) % 17:
                buf.append(" ".join(line) + "\n")
                line = []
                width = 0
                done += 1
                if done == n:
                    break
        out.write("".join(buf))
        buf = []


def gen_wide(out, n):
    rng = random.Random(14)
    for _ in range(n):
        out.write(" ".join(str(rng.randrange(10000)) for _ in range(200)) + "\n")


def gen_collide(out, n):
    """Lines "KEY status": KEY is 16 blocks of "Aa" or "BB", which add the
    same to the hash (h = c + 31*h), so all 65,536 keys share one."""
    rng = random.Random(15)
    buf = []
    for i in range(n):
        k = rng.getrandbits(16)
        buf.append("".join("BB" if k >> b & 1 else "Aa" for b in range(16))
                   + (" 200\n" if i % 7 else " 404\n"))
        if len(buf) == 4096:
            out.write("".join(buf))
            buf = []
    out.write("".join(buf))


def gen_paragraphs(out, n):
    """Prose's first 8n lines, joined 8 to a line."""
    text = io.StringIO()
    gen_prose(text, 8 * n)
    lines = text.getvalue().split("\n")
    for i in range(n):
        out.write(" ".join(lines[8 * i:8 * i + 8]) + "\n")


# JSON text: strings with every kind of escape, numbers of every form, the
# three literals, and records nested up to 24 deep.
ESCAPES = ['\\"', "\\\\", "\\/", "\\n", "\\t", "\\u00e9", "\\u2603"]


def json_string(rng):
    parts = []
    for _ in range(rng.randrange(1, 6)):
        parts.append(rng.choice(WORDS) if rng.random() < 0.8 else rng.choice(ESCAPES))
    return '"' + (" " if rng.random() < 0.5 else "").join(parts) + '"'


def json_number(rng):
    k = rng.random()
    if k < 0.5:
        return str(rng.randrange(-50, 100000))
    if k < 0.85:
        return f"{rng.uniform(-1000, 1000):.{rng.randrange(1, 5)}f}"
    return f"{rng.uniform(1, 10):.3f}e{rng.choice('+-')}{rng.randrange(1, 30)}"


def json_value(rng, depth):
    k = rng.random()
    if depth > 0 and k < 0.25:
        if rng.random() < 0.5:
            return "[" + ", ".join(json_value(rng, depth - 1)
                                   for _ in range(rng.randrange(0, 5))) + "]"
        return "{" + ", ".join(f"{json_string(rng)}: {json_value(rng, depth - 1)}"
                               for _ in range(rng.randrange(0, 5))) + "}"
    if k < 0.55:
        return json_string(rng)
    if k < 0.9:
        return json_number(rng)
    return rng.choice(["true", "false", "null"])


def json_deep(rng, depth):
    """A value nested depth deep along one of its members."""
    if depth == 0:
        return json_value(rng, 1)
    inner = [json_value(rng, 1) for _ in range(rng.randrange(0, 3))]
    inner.insert(rng.randrange(len(inner) + 1), json_deep(rng, depth - 1))
    if rng.random() < 0.5:
        return "[" + ", ".join(inner) + "]"
    return "{" + ", ".join(f"{json_string(rng)}: {v}" for v in inner) + "}"


def gen_json(out, n):
    """One document: an object whose array holds ten records a line."""
    rng = random.Random(16)
    out.write('{"version": 1, "items": [\n')
    records = 10 * (n - 2)
    for i in range(records):
        data = json_deep(rng, rng.randrange(25)) if i % 50 == 7 else json_value(rng, 3)
        fields = [f'"id": {i}', f'"name": {json_string(rng)}', f'"tags": {json_value(rng, 1)}',
                  f'"data": {data}', f'"score": {json_number(rng)}']
        sep = "" if i == records - 1 else "," if i % 10 == 9 else ", "
        out.write(("  " if i % 10 == 0 else "") + "{" + ", ".join(fields) + "}" + sep
                  + ("\n" if i % 10 == 9 else ""))
    out.write("]}\n")


GEN = {"weblog": gen_weblog, "csv": gen_csv, "prose": gen_prose, "wide": gen_wide,
       "collide": gen_collide, "json": gen_json, "paragraphs": gen_paragraphs}


def ensure(bdir, kind, scale, log):
    """Makes the data file of this kind and scale (and its first eighth, for
    the memory check) unless they exist; returns the full file's path."""
    os.makedirs(bdir, exist_ok=True)
    f = path(bdir, kind, scale)
    if not os.path.exists(f):
        log(f"generating {f}")
        with open(f + ".tmp", "w", encoding="ascii", newline="\n") as out:
            GEN[kind](out, nlines(kind, scale))
        os.rename(f + ".tmp", f)
    small = path(bdir, kind, scale, small=True)
    if not os.path.exists(small):
        keep = nlines(kind, scale) // 8
        with open(f, "rb") as src, open(small + ".tmp", "wb") as dst:
            for i, line in enumerate(src):
                if i == keep:
                    break
                dst.write(line)
        os.rename(small + ".tmp", small)
    return f
