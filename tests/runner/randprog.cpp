// Random programs for comparing krell's lean evaluators with its general
// ones (tests/sh/leangeneral.sh runs each both ways). The programs keep to
// the shapes the lean forms take over: arithmetic on numbers, numeric-
// looking strings, fields and uninitialised values; comparisons; ++ and --;
// compound assignments; ?: chains; concatenation chains; the string
// built-ins; calls of every kind; unary plus, $F[k] (the field of an
// element), length of an array and /=/ literals. Every loop and every recursion is
// bounded, so each program ends quickly, and none writes a file or runs a
// command. The random numbers are our own (splitmix64), so a seed gives
// the same programs with every compiler and library.
//   randprog SEED COUNT DIR: writes DIR/pN.awk and its input DIR/pN.txt,
//   N from 0 to COUNT-1; the programs read their input by that name, so
//   they run from DIR.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Rng {
    uint64_t s;
    uint64_t next() {
        uint64_t z = (s += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }
    int below(int n) { return (int)(next() % (uint64_t)n); }
    bool chance(int pct) { return below(100) < pct; }
};

template <size_t N>
const char *pick(Rng &r, const char *const (&a)[N]) { return a[r.below((int)N)]; }

using Str = std::string;

const char *const numbers[] = {"0", "1", "2", "3", "7", "10", "0.5", "2.5", "1e3", "100",
                               "0.1", "17", "1e-3", "1000000", "123456789", "3.0"};
// Strings that look more or less like numbers, and some that do not.
const char *const strings[] = {"\"1e1\"", "\" 12 \"", "\"0x1A\"", "\"3x\"", "\"\"", "\"abc\"",
                               "\"-0\"", "\"+5\"", "\".5\"", "\"1e\"", "\" \"", "\"10\"", "\"9\"",
                               "\"a b\"", "\"0\"", "\"B\"", "\"1e400\"", "\"-inf\""};
// Globals that are assigned, and two that never are (w, z); vv and cv come
// from the command line.
const char *const globals[] = {"a", "b", "c", "s", "t", "u", "n", "w", "z", "vv", "cv"};
const char *const targets[] = {"a", "b", "c", "s", "t", "u", "n"};
const char *const keys[] = {"1", "2", "\"x\"", "\"1\"", "0", "\"01\"", "\"\"", "1.0", "3"};
const char *const fields[] = {"$0", "$1", "$2", "$3", "$NF", "NF", "NR", "FNR"};
// The fields $F[k] names: F holds field numbers and nothing else assigns it.
const char *const fieldkeys[] = {"1", "2", "\"x\"", "0"};
const char *const fieldinit = "F[1] = 1; F[2] = 2; F[\"x\"] = 3; F[0] = 0; ";
const char *const arith[] = {"+", "-", "*", "/", "%", "^"};
const char *const compares[] = {"<", "<=", "==", "!=", ">", ">="};
const char *const compounds[] = {"+=", "-=", "*=", "/=", "%=", "^="};
const char *const formats[] = {"%.6g", "%.2f", "%.3g", "%e", "%.1e", "%g", "%.10g", "%d"};
const char *const regexes[] = {"\"1\"", "\"^[0-9]+$\"", "\"a|x\"", "\"^ *[-+]?[0-9]\"", "\"e\"",
                               "\"^[[:digit:]]{1,2}$\"", "\"[^[:alnum:]]\"", "\"x{2}|[[:upper:]]\"",
                               "\"a{\""};
const char *const seps[] = {"\" \"", "\",\"", "\"x\"", "\"1\"", "\"[ab]\"", "\"e\"",
                            "\"[[:space:]]+\"", "\"[[:digit:]]{2}\""};
// Record separators: one character, or a regular expression.
const char *const rses[] = {"\"\\n\"", "\"\\n+\"", "\" *\\n\"", "\"[[:blank:]]*\\n\"", "\"x|\\n\"",
                            "\"1{1,2}|\\n\""};
// Formats and how many values each takes.
struct Fmt {
    const char *text;
    int n;
};
const Fmt printfs[] = {{"%d\\n", 1}, {"%s %s\\n", 2}, {"%5.2f|%-6s|\\n", 2}, {"%c%c\\n", 2},
                       {"%x %o\\n", 2}, {"%e\\n", 1}, {"%g %i\\n", 2}, {"%.3s|%10.4g\\n", 2},
                       {"%%%d\\n", 1}, {"%5s|%-5d|\\n", 2}, {"<%s>\\n", 1}, {"%.0f %u\\n", 2}};
// Words of the input lines.
const char *const words[] = {"1", "2", "3x", "1e1", "0x1A", "abc", "-2.5", "+3", ".5", "12",
                             "012", "0", "-0", "1e400", "x", "B", "7", "inf", "10", "1e",
                             "a=1", "=", "x==y"};

// DEEP and DEEPNUM recurse hundreds of levels with a call inside the
// arguments of their own, so that the stores of calls grow while an outer
// call's arguments are being evaluated.
enum Kind { LONE, BODY, REC, FIB, STRREC, FILL, LOOKUP, SUM, NUM, DEEP, DEEPNUM };

struct Fn {
    Str name;
    Kind kind;
    int nparams;            // scalars, or the array first
    std::vector<Str> vars;  // parameters and locals usable as scalars
};

struct Gen {
    Rng r;
    Str data;                // the input file's name
    std::vector<Fn> fns;
    const Fn *cur = nullptr; // the function being written
    int callable = 0;        // functions below this index may be called
    bool inmain = false;
    int loops = 0;           // enclosing loops
    int depth = 0;           // enclosing blocks
    bool faulty = false;     // meant to end in a runtime error

    Str leaf();
    Str scalar();
    Str target();
    Str elem();
    Str expr(int d);
    Str compound(int d);
    Str operand(const Str &op, int d);
    Str cat(int d);
    Str cond(int d);
    Str builtin(int d);
    Str call(int d);
    Str callto(const Fn &f, int d);
    Str stmt(int d);
    Str simple(int d);
    Str exitcode();
    Str block(int n, int d);
    Str loop(int d);
    Str assign(int d);
    Str print(int d);
    Str fault();
    Str function(Fn &f);
    Str numexpr(int d);
    Str numcond(int d);
    Str numargs(const Fn &f, int d);
    Str deepdepth();
    Str inner(int d);
    Str program();
    Str input();
};

Str paren(const Str &s) { return "(" + s + ")"; }

Str Gen::scalar()
{
    if (cur != nullptr && !cur->vars.empty() && r.chance(60))
        return cur->vars[r.below((int)cur->vars.size())];
    return pick(r, globals);
}

Str Gen::elem()
{
    Str arr = r.chance(70) ? "A" : "B";
    if (r.chance(10))
        return arr + "[" + pick(r, keys) + ", " + pick(r, keys) + "]";
    if (r.chance(10))
        return arr + "[" + expr(1) + "]";
    return arr + "[" + (r.chance(75) ? Str(pick(r, keys)) : leaf()) + "]";
}

Str Gen::leaf()
{
    switch (r.below(10)) {
    case 0: case 1: return r.chance(85) ? pick(r, numbers) : paren(Str("-") + pick(r, numbers));
    case 2: case 3: return pick(r, strings);
    case 4: case 5: return scalar();
    case 6: case 7: return r.chance(85) ? Str(pick(r, fields)) : "$F[" + Str(pick(r, fieldkeys)) + "]";
    case 8: return elem();
    default:
        if (loops > 0 && r.chance(50))
            return "$(i" + std::to_string(r.below(loops) + 1) + ")";
        return r.chance(50) ? scalar() : elem();
    }
}

// Something that may be assigned: never a loop's counter.
Str Gen::target()
{
    int k = r.below(10);
    if (k < 5)
        return cur != nullptr && !cur->vars.empty() && r.chance(60)
                   ? cur->vars[r.below((int)cur->vars.size())]
                   : Str(pick(r, targets));
    if (k < 7) {
        if (r.chance(15))
            return "$(length(" + expr(1) + ") % 4)";
        if (r.chance(15))
            return "$F[" + Str(pick(r, fieldkeys)) + "]";
        return Str("$") + "0123"[r.below(4)];
    }
    if (k == 7 && r.chance(30))
        return "$(NF + 1)";
    return elem();
}

Str Gen::expr(int d)
{
    if (d <= 0 || r.chance(25))
        return leaf();
    return compound(d - 1);
}

Str Gen::cat(int d)
{
    int n = 2 + r.below(3);
    Str s = expr(d);
    for (int i = 1; i < n; i++)
        s += " " + expr(d);
    return paren(s);
}

// a ? b : c ? d : e, as long as the chain comes.
Str Gen::cond(int d)
{
    Str s = expr(d) + " ? " + expr(d);
    int n = r.below(3);
    for (int i = 0; i < n; i++)
        s += " : " + expr(d) + " ? " + expr(d);
    return paren(s + " : " + expr(d));
}

Str Gen::builtin(int d)
{
    switch (r.below(12)) {
    case 0:
        if (r.chance(20))
            return Str("length(") + (r.chance(50) ? "A" : "B") + ")";
        return "length(" + expr(d) + ")";
    case 1:
        // The values of close and fflush: no stream of that name is open
        // (-1), and every output flushed (0).
        if (r.chance(15))
            return r.chance(50) ? "close(\"none\" " + expr(d) + ")" : Str(r.chance(50) ? "fflush()" : "fflush(\"\")");
        return r.chance(50) ? "length" : "length()";
    case 2: return "index(" + expr(d) + ", " + expr(d) + ")";
    case 3: return "substr(" + expr(d) + ", " + expr(d) + ")";
    case 4: return "substr(" + expr(d) + ", " + expr(d) + ", " + expr(d) + ")";
    case 5: case 6: {
        // A second argument is left alone.
        Str s = Str(r.chance(50) ? "toupper(" : "tolower(") + expr(d);
        return s + (r.chance(10) ? ", " + expr(d) : Str()) + ")";
    }
    case 7: return "int(" + expr(d) + ")";
    case 8:
        if (r.chance(15))
            return "split(" + expr(d) + ", " + (r.chance(50) ? "A" : "B") + ", /=+/)";
        return "split(" + expr(d) + ", " + (r.chance(50) ? "A" : "B") +
               (r.chance(60) ? Str(", ") + pick(r, seps) : Str()) + ")";
    case 9: {
        static const char *const maths[] = {"sqrt(", "exp(", "log(", "sin(", "cos(", "int("};
        return pick(r, maths) + expr(d) + ")";
    }
    case 10: return "atan2(" + expr(d) + ", " + expr(d) + ")";
    default: return "sprintf(\"%d:%s\", " + expr(d) + ", " + expr(d) + ")";
    }
}

Str Gen::callto(const Fn &f, int d)
{
    Str s = f.name + "(";
    switch (f.kind) {
    case FILL: case LOOKUP: case SUM: {
        // The first parameter is an array: a global one, a receiver that
        // only the call makes an array, or one of our own arrays; or none,
        // and the parameter is the callee's own local array.
        if (r.chance(8))
            return s + ")";
        static const char *const arrays[] = {"A", "B", "G1", "G2"};
        s += pick(r, arrays);
        if (cur != nullptr && cur->kind >= FILL && r.chance(30))
            s = f.name + "(arr";
        else if (cur != nullptr && cur->kind == BODY && r.chance(30))
            s = f.name + "(m";  // a local that the call makes an array
        if (f.kind != SUM)
            s += ", " + expr(d);
        return s + ")";
    }
    case NUM:
        if (r.chance(60))
            return paren(numargs(f, d) + " " + pick(r, arith) + " 1");
        [[fallthrough]];
    case DEEP: case DEEPNUM:
        if (f.kind != NUM && r.chance(70)) {
            s += deepdepth() + ", " + expr(d) + ")";
            return f.kind == DEEPNUM && r.chance(60) ? paren(s + " " + pick(r, arith) + " 1") : s;
        }
        [[fallthrough]];
    default: {
        int n = r.chance(25) ? r.below(f.nparams + 1) : f.nparams;
        for (int i = 0; i < n; i++)
            s += (i ? ", " : "") + expr(d);
        return s + ")";
    }
    }
}

Str Gen::call(int d)
{
    if (callable == 0)
        return leaf();
    return callto(fns[r.below(callable)], d);
}

// The right operand of an operator: a divisor is mostly kept from zero, so
// that few programs end before they have done much.
Str Gen::operand(const Str &op, int d)
{
    if (op.find_first_of("/%") == Str::npos || r.chance(4))
        return expr(d);
    static const char *const divisors[] = {"3", "0.5", "\"3x\"", "\" 12 \"", "\"1e1\"", "(-7)", "(NR + 1)"};
    if (r.chance(50))
        return pick(r, divisors);
    return paren(expr(d) + " + 0.37");
}

Str Gen::compound(int d)
{
    switch (r.below(22)) {
    case 0: case 1: case 2: case 3:
        {
        Str op = pick(r, arith);
        return paren(expr(d) + " " + op + " " + operand(op, d));
    }
    case 4: return paren((r.chance(75) ? "-" : "+") + expr(d));
    case 5: case 6: case 7:
        return paren(expr(d) + " " + pick(r, compares) + " " + expr(d));
    case 8: case 9: return cat(d);
    case 10: case 11: return cond(d);
    case 12: return paren(target() + " = " + expr(d));
    case 13: {
        Str op = pick(r, compounds);
        return paren(target() + " " + op + " " + operand(op, d));
    }
    case 14: {
        Str t = target();
        switch (r.below(4)) {
        case 0: return paren("++" + t);
        case 1: return paren("--" + t);
        case 2: return paren(t + "++");
        default: return paren(t + "--");
        }
    }
    case 15: case 16: return builtin(d);
    case 17: case 18: return call(d);
    case 19: return paren("!" + expr(d));
    case 20: return paren(expr(d) + (r.chance(50) ? " && " : " || ") + expr(d));
    default:
        if (r.chance(10))
            return paren(expr(d) + (r.chance(50) ? " ~ /=/" : " !~ /=[0-9]/"));
        if (r.chance(50))
            return paren(expr(d) + " ~ " + pick(r, regexes));
        return paren(Str(pick(r, keys)) + " in " + (r.chance(50) ? "A" : "B"));
    }
}

Str Gen::print(int d)
{
    if (r.chance(35)) {
        const Fmt &f = printfs[r.below(sizeof printfs / sizeof printfs[0])];
        Str s = Str("printf \"") + f.text + "\"";
        for (int i = 0; i < f.n; i++)
            s += ", " + paren(expr(d));
        return s;
    }
    int n = r.below(4);
    Str s = "print";
    for (int i = 0; i < n; i++)
        s += (i ? ", " : " ") + paren(expr(d));
    return s;
}

Str Gen::assign(int d)
{
    Str t = target();
    switch (r.below(9)) {
    case 0: case 1: return t + " = " + expr(d);
    case 2: {
        // A chain that names its target, guarded so that a loop cannot
        // double it without end.
        Str v = pick(r, targets);
        Str s = v + " " + v;
        if (r.chance(60))
            s += " " + expr(1);
        return "if (length(" + v + ") < 200) " + v + " = " + s;
    }
    case 3: {
        Str v = pick(r, targets);
        return "if (length(" + v + ") < 200) " + v + " = " + v + " " + expr(1);
    }
    case 4: return t + " = " + cat(d);
    case 5: case 6: {
        Str op = pick(r, compounds);
        return t + " " + op + " " + operand(op, d);
    }
    case 7: return t + (r.chance(50) ? "++" : "--");
    default: return (r.chance(50) ? "++" : "--") + t;
    }
}

Str Gen::loop(int d)
{
    Str i = "i" + std::to_string(loops + 1);
    Str lim = std::to_string(1 + r.below(4));
    loops++;
    Str body = block(1 + r.below(3), d);
    // Text that feeds on itself ($2 = $0, a = b b; b = a a) would double
    // with each pass: it is cut short first.
    body.insert(1, " if (length($0 a b c s t u n) > 3000) { $0 = \"\"; a = b = c = s = t = u = n = \"\" };");
    Str s;
    switch (r.below(5)) {
    case 0: case 1: s = "for (" + i + " = 0; " + i + " < " + lim + "; " + i + "++) " + body; break;
    case 2: s = i + " = 0; while (" + i + "++ < " + lim + ") " + body; break;
    case 3: s = i + " = 0; do " + body + " while (++" + i + " < " + lim + ")"; break;
    default: {
        Str arr = r.chance(50) ? "A" : "B";
        // The key goes into a counter's name, which nothing else assigns.
        s = i + " = 0; for (k" + std::to_string(loops) + " in " + arr + ") { print \"key\", k" +
            std::to_string(loops) + ", " + arr + "[k" + std::to_string(loops) + "]; " + body +
            " if (++" + i + " > 5) break }";
    }
    }
    loops--;
    return s;
}

// An exit status below 128, which a death by a signal cannot be taken
// for.
Str Gen::exitcode()
{
    static const char *const codes[] = {"", "0", "1", "3", "\"3x\"", "\" 12 \"", "1e1", "0.5"};
    if (r.chance(40))
        return "(length(" + expr(1) + ") % 100)";
    return pick(r, codes);
}

// A statement with no block of its own.
Str Gen::simple(int d)
{
    int k = r.below(24);
    if (k < 6)
        return print(d);
    if (k < 13)
        return assign(d);
    switch (k) {
    case 13: return Str(r.chance(50) ? "CONVFMT" : "OFMT") + " = \"" + pick(r, formats) + "\"";
    case 14: return "split(" + expr(d) + ", " + (r.chance(50) ? "A" : "B") + ", " + pick(r, seps) + ")";
    case 15: return r.chance(50) ? "delete A[" + Str(pick(r, keys)) + "]" : "delete B";
    case 16: return call(d);
    case 17:
        switch (r.below(5)) {
        case 0: return "NF = " + std::to_string(r.below(6));
        case 1: return "NF++";
        case 2: return "if (NF > 0) NF--";
        case 3: return "$0 = " + expr(d);
        default: return "$(NF + 2) = " + expr(d);
        }
    case 18: {
        Str v = r.chance(60) ? Str(pick(r, targets)) : target();
        if (inmain && r.chance(20))
            return r.chance(50) ? "print (getline), $0, NF, NR" : "print (getline " + v + "), " + v + ", NR";
        if (r.chance(20))
            return "print (getline " + v + " < \"nofile\"), " + v;
        return "print (getline " + v + " < \"" + data + "\"), " + v;
    }
    case 19:
        if (loops > 0)
            return "if " + paren(expr(d)) + (r.chance(50) ? " break" : " continue");
        return print(d);
    case 20:
        if (inmain && r.chance(50))
            return "if " + paren(expr(d)) + " next";
        if (r.chance(20))
            return "if " + paren(expr(d)) + " exit " + exitcode();
        return print(d);
    case 21:
        if (cur != nullptr)
            return "if " + paren(expr(d)) + " return" + (r.chance(70) ? " " + expr(d) : Str());
        return print(d);
    default: return expr(d);
    }
}

Str Gen::stmt(int d)
{
    if (depth < 3 && r.chance(20)) {
        depth++;
        Str s;
        if (loops < 3 && r.chance(55))
            s = loop(d);
        else
            s = "if " + paren(expr(d)) + " " + block(1 + r.below(2), d) +
                (r.chance(50) ? " else " + block(1 + r.below(2), d) : Str());
        depth--;
        return s;
    }
    return simple(d);
}

Str Gen::block(int n, int d)
{
    Str s = "{";
    for (int i = 0; i < n; i++)
        s += " " + stmt(d) + ";";
    return s + " }";
}

// Ends the program in a runtime error: an array read or assigned as a
// scalar, a division by zero, a field with a negative number.
Str Gen::fault()
{
    static const char *const faults[] = {"x9 = A", "A = 1", "print 1 / (a - a)", "print 1 % 0",
                                         "a /= 0", "print $(-1)", "A[1] = B", "NF = -1",
                                         "print length(A) A"};
    return pick(r, faults);
}

// An expression of p, q, number constants, arithmetic, comparisons, ?:,
// && || ! and calls of earlier functions of numbers only.
Str Gen::numexpr(int d)
{
    if (d <= 0 || r.chance(30)) {
        switch (r.below(3)) {
        case 0: return "p";
        case 1: return "q";
        default: return pick(r, numbers);
        }
    }
    switch (r.below(8)) {
    case 0: case 1: return paren(numexpr(d - 1) + " " + pick(r, arith) + " " + numexpr(d - 1));
    case 2: return paren(numexpr(d - 1) + " " + pick(r, compares) + " " + numexpr(d - 1));
    case 3: return paren(numcond(d - 1) + " ? " + numexpr(d - 1) + " : " + numexpr(d - 1));
    case 4: return paren(numcond(d - 1) + (r.chance(50) ? " && " : " || ") + numcond(d - 1));
    case 5: return paren("!" + numcond(d - 1));
    case 6: return paren((r.chance(75) ? "-" : "+") + numexpr(d - 1));
    default:
        for (int i = callable - 1; i >= 0; i--)
            if (fns[i].kind == NUM && r.chance(60))
                return fns[i].name + "(" + numexpr(d - 1) + ", " + numexpr(d - 1) + ")";
        return numexpr(d - 1);
    }
}

Str Gen::numcond(int d)
{
    return paren(numexpr(d) + " " + pick(r, compares) + " " + numexpr(d));
}

// Arguments that are fresh numbers, so that a caller that wants a number
// calls on doubles.
Str Gen::numargs(const Fn &f, int d)
{
    Str s = f.name + "(";
    for (int i = 0; i < f.nparams; i++)
        s += (i ? ", " : "") + paren(expr(d) + " " + pick(r, arith) + " " + pick(r, numbers));
    return s + ")";
}

// How deep a deep function is first called: hundreds of levels, but only
// a few inside a deep function, so that the calls do not multiply.
Str Gen::deepdepth()
{
    bool indeep = cur != nullptr && (cur->kind == DEEP || cur->kind == DEEPNUM);
    return std::to_string(indeep ? r.below(4) : 100 + r.below(400));
}

// An argument of a deep function's call of itself: mostly a call of an
// earlier function that costs little, itself given calls.
Str Gen::inner(int d)
{
    for (int i = callable - 1; i >= 0; i--) {
        Kind k = fns[i].kind;
        if (k != FIB && k != BODY && k != SUM && r.chance(60))
            return callto(fns[i], d);
    }
    return expr(d);
}

Str Gen::function(Fn &f)
{
    cur = &f;
    Str n = f.name, s;
    switch (f.kind) {
    case LONE:
        s = "function " + n + "(p, q, r) { return " + cond(2) + " }";
        break;
    case BODY:
        s = "function " + n + "(p, q,   l, m, i1, i2, i3, k1, k2, k3) " + block(2 + r.below(4), 2);
        if (r.chance(70))
            s.insert(s.size() - 1, "return " + expr(2) + " ");
        break;
    case REC:
        s = "function " + n + "(p, q) { return (p > 0 && p < 9) ? " + n + "(p - 1, q " +
            pick(r, arith) + " p) : " + (r.chance(50) ? Str("q") : expr(1)) + " }";
        break;
    case FIB:
        s = "function " + n + "(p) { if (!(p > 1 && p < 12)) return p; return " + n +
            "(p - 1) + " + n + "(p - 2) }";
        break;
    case STRREC:
        s = "function " + n + "(p, q) { if (!(p > 0 && p < 7)) return q; return " + n +
            "(p - 1, q p) }";
        break;
    case FILL:
        s = "function " + n + "(arr, p,   j) { for (j = 1; j <= p && j <= 5; j++) arr[j] = " +
            expr(1) + "; return p }";
        break;
    case LOOKUP:
        s = "function " + n + "(arr, p) { return (p in arr) ? arr[p] : " + expr(1) + " }";
        break;
    case SUM:
        s = "function " + n + "(arr,   j, q) { for (j in arr) q = q + arr[j]; return q + length(arr) }";
        break;
    case NUM:
        // Numbers only, and a bounded recursion: the shape that runs on doubles.
        s = "function " + n + "(p, q) { return (p > 0 && p < 6) ? " + n + "(p - 1, " +
            numexpr(2) + ") " + pick(r, arith) + " " + numexpr(2) + " : " + numexpr(2) + " }";
        break;
    case DEEP:
        // Locals assigned on the way down, and a string or a number back.
        // Texts that may double at each level are cut first, as the main
        // program's loops cut them.
        s = "function " + n + "(p, q,   l, m) { if (length(q m a b c s t u n) > 200) q = m = a = b = c = s = t = u = n = \"\"; l = " + expr(1) + "; if (!(p > 0 && p < 500)) return " +
            (r.chance(50) ? Str("q") : "l " + expr(1)) + "; return " + n + "(p - 1, " + inner(1) +
            (r.chance(40) ? ", " + inner(1) : Str()) + ")" + (r.chance(30) ? " \"\"" : Str()) + " }";
        break;
    case DEEPNUM:
        s = "function " + n + "(p, q) { return (p > 0 && p < 500) ? " + n + "(p - 1, " +
            numexpr(2) + ") : q }";
        break;
    }
    cur = nullptr;
    return s + "\n";
}

Str Gen::input()
{
    Str s;
    int lines = r.below(6);
    for (int i = 0; i < lines; i++) {
        int n = r.below(6);
        for (int j = 0; j < n; j++)
            s += Str(j ? (r.chance(20) ? "  " : " ") : "") + pick(r, words);
        s += "\n";
    }
    return s;
}

Str Gen::program()
{
    static const Kind kinds[] = {LONE, LONE, BODY, BODY, REC, FIB, STRREC, FILL, LOOKUP, SUM,
                                 NUM, NUM, DEEP, DEEP, DEEPNUM};
    static const int nparams[] = {3, 4, 2, 1, 2, 2, 2, 1, 2, 2, 2};
    static const char *const vars[][4] = {{"p", "q", "r"}, {"p", "q", "l"}, {"p", "q"},
                                          {"p"}, {"p", "q"}, {"p"}, {"p"}, {"q"}, {"p", "q"},
                                          {"q", "l", "m"}, {"p", "q"}};
    static const int nvars[] = {3, 3, 2, 1, 2, 1, 1, 1, 2, 3, 2};
    fns.clear();
    int nf = r.below(5);
    for (int i = 0; i < nf; i++) {
        Kind k = kinds[r.below(15)];
        Fn f{"f" + std::to_string(i), k, nparams[k], {}};
        for (int j = 0; j < nvars[k]; j++)
            f.vars.push_back(vars[k][j]);
        fns.push_back(f);
    }
    Str s;
    for (int i = 0; i < nf; i++) {
        callable = i;  // only earlier functions: no recursion but the bounded kinds'
        s += function(fns[i]);
    }
    callable = nf;
    faulty = r.chance(6);
    Str b = block(2 + r.below(6), 3);
    b.insert(1, Str(" ") + fieldinit);
    if (faulty && r.chance(50))
        b.insert(b.size() - 1, fault() + "; ");
    s += "BEGIN " + b + "\n";
    if (r.chance(20))
        s += Str("BEGIN { RS = ") + pick(r, rses) + " }\n";
    inmain = true;
    int nrules = 1 + r.below(3);
    for (int i = 0; i < nrules; i++) {
        if (r.chance(10))
            s += r.chance(50) ? "/=/ " : "!/=[0-9]/ ";
        else if (r.chance(40))
            s += paren(expr(2)) + " ";
        s += block(1 + r.below(5), 3) + "\n";
    }
    inmain = false;
    Str e = block(1 + r.below(4), 3);
    if (faulty)
        e.insert(e.size() - 1, fault() + "; ");
    s += "END " + e + "\n";
    s += "END { for (k in A) print \"A\", k, A[k]; for (k in B) print \"B\", k, B[k];"
         " for (k in G1) print \"G1\", k, G1[k];"
         " for (k in G2) print \"G2\", k, G2[k]; print a, b, c, s, t, u, n, w, z }\n";
    return s;
}

bool writefile(const Str &path, const Str &text)
{
    FILE *f = fopen(path.c_str(), "w");
    if (f == nullptr)
        return false;
    bool ok = fwrite(text.data(), 1, text.size(), f) == text.size();
    return fclose(f) == 0 && ok;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 4) {
        fprintf(stderr, "usage: randprog SEED COUNT DIR\n");
        return 2;
    }
    uint64_t seed = strtoull(argv[1], nullptr, 10);
    long count = strtol(argv[2], nullptr, 10);
    Str dir = argv[3];
    for (long i = 0; i < count; i++) {
        Gen g;
        // Each program from its own stream: program N of a seed is the
        // same whatever the count.
        g.r.s = seed * 0x100000001b3ULL + (uint64_t)i;
        g.r.next();
        Str base = dir + "/p" + std::to_string(i);
        g.data = "p" + std::to_string(i) + ".txt";
        Str in = g.input();
        if (!writefile(base + ".awk", g.program()) || !writefile(base + ".txt", in)) {
            perror(base.c_str());
            return 1;
        }
    }
    return 0;
}
