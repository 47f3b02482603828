// Reading .t files: `=== name` starts a case, then `key: value` lines or
// `key<<END` blocks. Values are stored exactly as the program will see or
// must produce them (newline added, escapes decoded) so nothing later
// needs to know how a value was written.
#include "e2e.h"

#include <fstream>
#include <set>
#include <sstream>

namespace {

// Keys whose values are stored as written. The patterns `out~` and `err~` are among them, so a
// one-line pattern gets no newline added.
const std::set<std::string> plainkeys = {"args", "prog", "operands", "status", "signal",
                                         "builds", "timeout", "env", "out~", "err~"};
const std::set<std::string> textkeys = {"stdin", "out", "err"};

// True only when k starts with prefix and has at least one more byte. So "file a" matches "file ",
// but a bare "file " is not a known key.
bool iswordkey(const std::string &k, const char *prefix) {
    size_t n = std::char_traits<char>::length(prefix);
    return k.size() > n && k.compare(0, n, prefix) == 0;
}

// Keys whose one-line value gets a newline: the texts and the files.
bool istext(const std::string &k) {
    return textkeys.count(k) || iswordkey(k, "file ") || iswordkey(k, "expect ");
}

bool knownkey(const std::string &k) {
    return plainkeys.count(k) || istext(k) || iswordkey(k, "copy ");
}

// -1 marks a byte that is not a hex digit; unescape tests for it to reject a bad \x.
int hexval(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool unescape(const std::string &s, std::string &out, std::string &err) {
    out.clear();
    for (size_t i = 0; i < s.size(); i++) {
        if (s[i] != '\\') {
            out += s[i];
            continue;
        }
        if (++i == s.size()) {
            err = "backslash at end of value";
            return false;
        }
        switch (s[i]) {
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        case 'r': out += '\r'; break;
        case '0': out += '\0'; break;
        case '\\': out += '\\'; break;
        case 'x': {
            // i + 2 < size proves both digits exist before either is read, and h < 0 skips the
            // second read. So l < 0 covers a missing digit, a short value and a non-hex digit
            // alike: with "\x4" at the end, i is on 'x', i + 2 equals the size, and h is -1.
            int h = i + 2 < s.size() ? hexval(s[i + 1]) : -1;
            int l = h >= 0 ? hexval(s[i + 2]) : -1;
            if (l < 0) {
                err = "\\x needs two hex digits";
                return false;
            }
            out += char(h * 16 + l);
            // Skips both digits; the loop's own i++ then moves past the second.
            i += 2;
            break;
        }
        default:
            err = std::string("unknown escape \\") + s[i];
            return false;
        }
    }
    return true;
}

// lines holds the file split at '\n' without the newlines, and cases is the caller's vector, which
// new cases are appended to. fail stores "path:line: why" with a 1-based line and returns false,
// so callers can return its result directly.
struct Parser {
    std::string path;
    std::vector<std::string> lines;
    std::vector<Case> *cases;
    std::string err;

    bool fail(int line, const std::string &why) {
        err = path + ":" + std::to_string(line) + ": " + why;
        return false;
    }
    bool parseentry(size_t &i);
    bool addentry(Case &c, Entry e);
    bool run();
};

// Split `key`, `key!`, `key@build`, `key@build!` into its parts.
bool splitkey(std::string k, Entry &e, bool &escaped) {
    escaped = false;
    if (!k.empty() && k.back() == '!') {
        escaped = true;
        k.pop_back();
    }
    // The build is whatever follows the last '@'. The '!' may stand before or after `@build`, and
    // either place sets escaped: "out!@krell" gives key out, build krell, escaped. splitkey itself
    // never fails.
    size_t at = k.rfind('@');
    if (at != std::string::npos) {
        e.build = k.substr(at + 1);
        k.erase(at);
        if (!k.empty() && k.back() == '!') {
            escaped = true;
            k.pop_back();
        }
    }
    e.key = k;
    return true;
}

bool Parser::addentry(Case &c, Entry e) {
    // Only env may repeat under the same build, since several env entries each set a different
    // variable. Any other key may appear once per build, so `out` and `out@krell` can coexist.
    if (e.key != "env")
        for (const Entry &o : c.entries)
            if (o.key == e.key && o.build == e.build)
                return fail(e.line, "key '" + e.key + "' given twice");
    c.entries.push_back(std::move(e));
    return true;
}

bool Parser::parseentry(size_t &i) {
    const std::string &ln = lines[i];
    int lineno = int(i) + 1;
    size_t colon = ln.find(':'), heredoc = ln.find("<<");
    // A line is a block only when "<<" comes before any colon (a missing colon is npos, the
    // largest value). So "out: a<<b" is a one-line value, and "out<<END" opens a block.
    bool multi = heredoc != std::string::npos && heredoc < colon;
    size_t sep = multi ? heredoc : colon;
    // sep == 0 means the key itself is empty.
    if (sep == std::string::npos || sep == 0)
        return fail(lineno, "expected 'key: value' or 'key<<END'");
    Entry e;
    e.line = lineno;
    bool escaped;
    splitkey(ln.substr(0, sep), e, escaped);
    if (!knownkey(e.key)) return fail(lineno, "unknown key '" + e.key + "'");
    if (!e.build.empty() && e.build != "krell32" && e.build != "krell" && e.build != "dospipes")
        return fail(lineno, "unknown build '" + e.build + "'");
    std::string raw;
    if (multi) {
        // The end word is everything after "<<", blanks included. The block ends at the first line
        // exactly equal to it.
        std::string word = ln.substr(sep + 2);
        if (word.empty()) return fail(lineno, "'<<' needs an end word");
        bool closed = false;
        // i advances in place and is left on the closing line, so run's loop resumes after it.
        // Blank and '#' lines inside the block are content.
        for (i++; i < lines.size(); i++) {
            if (lines[i] == word) {
                closed = true;
                break;
            }
            raw += lines[i];
            raw += '\n';
        }
        if (!closed) return fail(lineno, "no line '" + word + "' ends this value");
        // An escaped block adds no newline: its last line ends the value.
        if (escaped && !raw.empty()) raw.pop_back();
    } else {
        raw = ln.substr(sep + 1);
        // Only one blank after the colon is dropped, so "out:  x" keeps one leading blank.
        if (!raw.empty() && raw[0] == ' ') raw.erase(0, 1);
        // "out: hi" stores "hi\n", but "out!: hi" stores "hi"; an escaped value spells any newline
        // it wants as \n.
        if (!escaped && istext(e.key)) raw += '\n';
    }
    if (escaped) {
        std::string why;
        if (!unescape(raw, e.value, why)) return fail(lineno, why);
    } else {
        e.value = raw;
    }
    // run has checked that the last case belongs to this file, so cases->back() is this entry's
    // case.
    return addentry(cases->back(), std::move(e));
}

bool Parser::run() {
    // Case names are checked for duplicates within this one file only.
    std::set<std::string> names;
    for (size_t i = 0; i < lines.size(); i++) {
        const std::string &ln = lines[i];
        if (ln.compare(0, 4, "=== ") == 0) {
            std::string name = ln.substr(4);
            if (name.empty() || name.find_first_of(" \t") != std::string::npos)
                return fail(int(i) + 1, "a case name is one word");
            if (!names.insert(name).second) return fail(int(i) + 1, "case '" + name + "' twice");
            cases->push_back(Case{name, path, int(i) + 1, {}});
            continue;
        }
        if (ln.empty() || ln[0] == '#') continue;
        // cases may already hold cases from earlier files. So the test is whether the last case
        // came from this path, not whether the vector is empty.
        if (cases->empty() || cases->back().file != path)
            return fail(int(i) + 1, "expected '=== name'");
        if (!parseentry(i)) return false;
    }
    return true;
}

}  // namespace

bool parsecases(const std::string &path, std::vector<Case> &cases, std::string &err) {
    // Binary mode keeps any \r bytes, so "\r\n" lines reach the values with their \r.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        err = path + ": cannot open";
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    Parser p;
    p.path = path;
    p.cases = &cases;
    std::string text = ss.str();
    size_t start = 0;
    // A final newline makes no extra empty line: "a\nb\n" gives {"a","b"}, while "a\n\n" gives
    // {"a",""}.
    while (start < text.size()) {
        size_t nl = text.find('\n', start);
        if (nl == std::string::npos) nl = text.size();
        p.lines.push_back(text.substr(start, nl - start));
        start = nl + 1;
    }
    // On failure, the cases this file appended are dropped, leaving the caller's vector as it was.
    size_t before = cases.size();
    if (p.run()) return true;
    cases.resize(before);
    err = p.err;
    return false;
}

// Quoted parts join the text around them, so a'b c'd is one word "ab cd". '' makes an empty word
// because a quote sets inword.
bool splitwords(const std::string &s, std::vector<std::string> &words, std::string &err) {
    words.clear();
    std::string w;
    bool inword = false;
    for (size_t i = 0; i < s.size(); i++) {
        char c = s[i];
        if (c == ' ' || c == '\t' || c == '\n') {
            if (inword) words.push_back(w);
            w.clear();
            inword = false;
            continue;
        }
        inword = true;
        if (c == '\'') {
            size_t end = s.find('\'', i + 1);
            // The comma expression stores the reason and returns false.
            if (end == std::string::npos) return err = "unterminated '", false;
            w.append(s, i + 1, end - i - 1);
            i = end;
        } else if (c == '"') {
            for (i++; i < s.size() && s[i] != '"'; i++) {
                if (s[i] == '\\' && i + 1 < s.size() && std::string("\"\\$`").find(s[i + 1]) != std::string::npos)
                    i++;
                w += s[i];
            }
            if (i >= s.size()) return err = "unterminated \"", false;
        } else if (c == '\\' && i + 1 < s.size()) {
            w += s[++i];
        } else {
            w += c;
        }
    }
    if (inword) words.push_back(w);
    return true;
}
