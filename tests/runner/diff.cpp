// Showing differences: bytes made visible (C escapes, so a tab, a NUL or a
// trailing blank cannot hide) and a line diff by longest common subsequence
// over the differing middle, with long unchanged runs elided.
#include "e2e.h"

#include <cstdio>

namespace {

// The table needs (n+1)(m+1) counts. 2048 by 2048 differing lines is exactly the limit, and
// anything larger is listed as all '-' then all '+'.
const size_t maxcells = 4u << 20;  // LCS table budget; beyond it, a plain listing
// Counted after elision, so an elided run costs one line.
const size_t maxshown = 80;        // diff lines printed per stream

// nl records whether the line ended in '\n', so "a" and "a\n" compare unequal and a missing final
// newline shows up as a change.
struct Line {
    std::string text;
    bool nl;
    bool operator==(const Line &o) const { return text == o.text && nl == o.nl; }
};

// An empty string gives no lines, and "a\nb" gives {a, true}, {b, false}.
std::vector<Line> splitlines(const std::string &s) {
    std::vector<Line> v;
    size_t start = 0;
    while (start < s.size()) {
        size_t nl = s.find('\n', start);
        if (nl == std::string::npos) {
            v.push_back({s.substr(start), false});
            break;
        }
        v.push_back({s.substr(start, nl - start), true});
        start = nl + 1;
    }
    return v;
}

std::string showline(char mark, const Line &l) {
    std::string r(1, mark);
    r += ' ';
    r += escapebytes(l.text);
    if (!l.nl) r += "   (no newline at end)";
    return r;
}

// Edit script over a[lo..ahi) and b[lo..bhi) as lines "-", "+", " ".
void lcsdiff(const std::vector<Line> &a, const std::vector<Line> &b, size_t lo, size_t ahi, size_t bhi,
             std::vector<std::string> &outl) {
    size_t n = ahi - lo, m = bhi - lo;
    if (n * m > maxcells) {
        for (size_t i = lo; i < ahi; i++) outl.push_back(showline('-', a[i]));
        for (size_t j = lo; j < bhi; j++) outl.push_back(showline('+', b[j]));
        return;
    }
    // at(i, j) is the common subsequence length of a[lo+i..ahi) and b[lo+j..bhi). It is filled
    // from the bottom right, and row n and column m stay 0 as the base.
    std::vector<unsigned> t((n + 1) * (m + 1), 0);
    auto at = [&](size_t i, size_t j) -> unsigned & { return t[i * (m + 1) + j]; };
    for (size_t i = n; i-- > 0;)
        for (size_t j = m; j-- > 0;)
            at(i, j) = a[lo + i] == b[lo + j] ? at(i + 1, j + 1) + 1 : std::max(at(i + 1, j), at(i, j + 1));
    size_t i = 0, j = 0;
    // Equal lines are kept. Otherwise a '-' is taken when dropping the a line loses no more of the
    // subsequence than dropping the b line, so at a tie deletions print before insertions.
    while (i < n || j < m) {
        if (i < n && j < m && a[lo + i] == b[lo + j]) outl.push_back(showline(' ', a[lo + i])), i++, j++;
        else if (i < n && (j == m || at(i + 1, j) >= at(i, j + 1))) outl.push_back(showline('-', a[lo + i++]));
        else outl.push_back(showline('+', b[lo + j++]));
    }
}

// Keep two lines of context around changes; elide the rest of a common run.
void elide(std::vector<std::string> &v) {
    std::vector<std::string> r;
    for (size_t i = 0; i < v.size();) {
        if (v[i][0] != ' ') {
            r.push_back(v[i++]);
            continue;
        }
        size_t j = i;
        while (j < v.size() && v[j][0] == ' ') j++;
        // A run at the start keeps no head and one at the end no tail. A middle run of 10 prints 2
        // lines, "... (6 same lines)", then 2. A run within one line of its kept context is
        // printed whole, as a marker would save nothing.
        size_t head = i == 0 ? 0 : 2, tail = j == v.size() ? 0 : 2;
        if (j - i <= head + tail + 1) {
            r.insert(r.end(), v.begin() + i, v.begin() + j);
        } else {
            r.insert(r.end(), v.begin() + i, v.begin() + i + head);
            r.push_back("  ... (" + std::to_string(j - i - head - tail) + " same lines)");
            r.insert(r.end(), v.begin() + j - tail, v.begin() + j);
        }
        i = j;
    }
    v.swap(r);
}

}  // namespace

// Every byte outside printable ASCII becomes \x with two lowercase hex digits, so the result is
// entirely printable and one line.
std::string escapebytes(const std::string &s) {
    std::string r;
    for (unsigned char c : s) {
        switch (c) {
        case '\\': r += "\\\\"; break;
        case '\t': r += "\\t"; break;
        case '\r': r += "\\r"; break;
        case '\n': r += "\\n"; break;
        default:
            if (c >= 0x20 && c < 0x7f) {
                r += char(c);
            } else {
                char buf[8];
                snprintf(buf, sizeof buf, "\\x%02x", c);
                r += buf;
            }
        }
    }
    return r;
}

std::string linediff(const std::string &expected, const std::string &actual, const std::string &indent) {
    std::vector<Line> a = splitlines(expected), b = splitlines(actual);
    size_t lo = 0;
    while (lo < a.size() && lo < b.size() && a[lo] == b[lo]) lo++;
    size_t ahi = a.size(), bhi = b.size();
    while (ahi > lo && bhi > lo && a[ahi - 1] == b[bhi - 1]) ahi--, bhi--;
    std::vector<std::string> v;
    for (size_t i = 0; i < lo; i++) v.push_back(showline(' ', a[i]));
    lcsdiff(a, b, lo, ahi, bhi, v);
    // The trailing lines are shown from a; they equal b's by the suffix trim.
    for (size_t i = ahi; i < a.size(); i++) v.push_back(showline(' ', a[i]));
    elide(v);
    std::string r;
    for (size_t i = 0; i < v.size() && i < maxshown; i++) r += indent + v[i] + "\n";
    if (v.size() > maxshown) r += indent + "... (" + std::to_string(v.size() - maxshown) + " more lines)\n";
    return r;
}
