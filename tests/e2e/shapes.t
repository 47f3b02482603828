# Expressions of the shapes the evaluator gives lean forms (arithmetic,
# comparisons against a leaf, numbers and concatenations assigned, calls,
# return through ?:, the string built-ins), with the values that make
# those forms differ from the general ones if they cut a corner: numeric
# text, uninitialised values, CONVFMT, fields, elements and recursion.
# `make test` runs every case a second time with KRELL_GENERAL set.

=== comparisons-take-numbers-only-where-both-are
prog: { print ($1 == 10), ($2 > 5), ($3 == 10), ($1 < "2"), (x < 1), (x "" < 1) }
stdin: 1e1 abc 010
out: 1 1 1 1 1 1

=== comparisons-against-nf-split-first-and-compare-as-text-where-either-is
prog: { n = 0; for (i = 1; i <= NF; i++) n++; print n, ($2 < NF), (($0 = "a b c d e") < NF), ($4 >= NF), ("10" < NF), (NF > NF - 1) }
stdin: x 2 y
out: 3 1 0 1 1 1

=== uninitialised-values-through-arithmetic-and-text
prog: BEGIN { print x + 0, length(x), (x "" == ""), (x == 0), (x == ""), "3x" * 2, u++ + ++u }
out: 0 0 1 1 1 6 2

=== increments-as-values-and-as-statements
prog: BEGIN { i = 5; j = i++ + i++; print i, j; i++; print i; k = i--; print k, i }
out<<END
7 11
8
8 7
END

=== concatenation-assigned-converts-numbers-by-convfmt
prog: BEGIN { CONVFMT = "%.2f"; x = 3.14159; s = x; s = s "|" x; print s; n = 7; n = n "" n; print n + 1 }
out<<END
3.14|3.14
78
END

=== concatenation-assigned-to-field-element-and-itself
prog: { $2 = $1 "-" $3; print; print NF; a[1] = "x"; a[1] = a[1] a[1] "y"; print a[1]; s = "ab"; s = s s s; print s }
stdin: a b c
out<<END
a a-c c
3
xxy
ababab
END

=== long-concatenations-keep-every-byte
prog: BEGIN { s = "0123456789"; for (i = 0; i < 6; i++) s = s s "-"; print length(s), substr(s, 695) }
out: 703 789------

=== case-functions-leave-their-argument
prog: BEGIN { s = "abc"; t = toupper(s); print s, t, toupper(substr(s, 2)), tolower("X" s) }
out: abc ABC BC xabc

=== length-and-index-as-numbers
prog: { n += length($0); if (index($0, "b") > 1) m++; q += index($0, "c") + length(substr($0, 2, 2)) } END { print n, m + 0, q }
stdin<<END
abc
ba
cb
END
out: 7 2 8

=== substr-read-as-a-number-and-measured-without-its-copy
prog<<END
function d() { delete a; return 2 }
{ s += substr($0, 2, 3); n += length(substr($0, 0, 3)) + length(substr($0, 4)) + length(substr($0, 9, 9)) + length(substr($0, 2, -1)); p = p (substr($0, 2, 3) * 1) "," }
END { a["k"] = "9876"; q = "12345"; print s, n, p, 0 + substr(a["k"], d()), 1 + substr(q, q = 2), length(substr(q, 1)) }
END
stdin<<END
x 12 y
 3e1x
z
-0x1A
END
out: 42 17 12,30,0,0, 876 1 1

=== calls-with-string-temporaries-and-missing-arguments
prog<<END
function r(s, n) { return n ? r(s "x", n - 1) : s }
function f(a, b, c) { c = a + b; return c }
function g(s, t) { t = s; s = s "!"; return s t }
BEGIN { print r("", 5), f(1, 2), f(1), g("a" "b") }
END
out: xxxxx 3 1 ab!ab

=== return-through-conditional-keeps-the-chosen-type
prog<<END
function f(n) { return n > 0 ? n "" : -n }
BEGIN { x = f(3); y = f(-2); print x, y, (x < 10), (y < 10) }
END
out: 3 2 0 1

=== recursion-with-arithmetic-arguments
prog: function fib(n) { return n < 2 ? n : fib(n - 1) + fib(n - 2) } BEGIN { print fib(20), fib(1.5) }
out: 6765 1.5

=== division-by-zero-reports-its-line
prog<<END
BEGIN {
	x = 0
	y = 1 + 2 / x
}
END
err~: division by zero\n source line number 3
status: 2

=== calls-read-for-a-number-leave-what-they-return
# A global returned to arithmetic is copied first: reading it for a number
# must not make "1e1" a number that compares equal to 10.
prog<<END
function id() { return g }
function f(a) { return a }
function pick(n) { return n ? n : "none" }
BEGIN { g = "1e1"; n = id() + 0; print n, (g == 10)
	print f() + 1, f("3x") + 1, f(" 12 ") * 2, f("0x1A") + 0
	print pick(0) + 1, pick(5) + 1, pick(0) "" }
END
out<<END
10 0
1 4 24 0
1 6 none
END

=== calls-inside-arguments-keep-the-outer-arguments
prog<<END
function g(a, b, c) { return a * 100 + b * 10 + c }
function fill(a, n) { a[n] = n; return n }
function sum(x, y) { return x + y }
BEGIN { print g(1, g(2, 3, 4), 5) + 0, g(g(1, 1, 1), 0, g(0, 0, 9)) + 0
	print sum(fill(arr, 3), fill(arr, 4)) + 0, (3 in arr) (4 in arr) }
END
out<<END
2445 11109
7 11
END

=== array-returned-to-arithmetic-is-an-error
prog: function f(a) { return a } BEGIN { x[1]; print f(x) + 1 }
err~: bad type variable
status: 2

=== comparisons-of-two-leaves-take-numbers-only-where-both-are
prog<<END
BEGIN { a = "10"; b = 9; c = "abc"; print (a < b), (b < a), (u == z), (u < b), (c > b), (v > b) }
{ x = $1; y = $2; print (x < y), (x == y), (NR < x), (x >= NR) }
END
args: -v v=10
stdin<<END
10 9
abc 9
END
out<<END
1 0 1 1 1 1
0 0 1 1
0 0 1 1
END

# Functions that only compute numbers from their parameters run on doubles
# when called for a number with numbers: the same values as through cells,
# whether the arguments are numbers, fields or text, and whether the
# function calls one that is not of the kind.
=== numeric-functions-give-what-cells-give
prog<<END
function fib(n) { return n < 2 ? n : fib(n - 1) + fib(n - 2) }
function ev(n) { return n == 0 ? 1 : od(n - 1) }
function od(n) { return n == 0 ? 0 : ev(n - 1) }
function ack(m, n) { return m == 0 ? n + 1 : n == 0 ? ack(m - 1, 1) : ack(m - 1, ack(m, n - 1)) }
function t(a, b) { return a > 0 && b > 0 || !(a < b) }
function c(n) { return (n < 2) + (n == 2) * 10 + (n >= 3) * 100 }
function p(x) { return x ^ 0.5 + x ^ 2 + 2 ^ -1 + x % 3 - -x / 8 }
function lt(a, b) { return a < b }
function g(n) { return n "" }
function mixed(n) { return n < 1 ? 0 : g(n) + mixed(n - 1) }
{ print fib($1) + 0, fib("3x") + 0, fib($1 + 0) + 1, fib(1.5) + 0
  print ev(10) + 0, ev(7) + 0, od(7) + 0, ack(2, 3) + 0
  print t(1, 2) + 0, t(-1, 2) + 0, t(3, -1) + 0, t(-1, -2) + 0
  print c(1) + 0, c(2) + 0, c(5) * 1, p(4) + 0, p(9) + 0
  print lt(1, 2) + lt(2, 1), lt(1) + 0, lt(-1) + 0, mixed(4) + 0
  CONVFMT = "%.2g"; x = p(1) + 0; print x, (x "") }
END
stdin: 5
out<<END
5 2 6 1.5
1 0 1 9
1 0 1 1
1 10 100 20 85.625
1 0 1 10
3.6 3.6
END

=== numeric-functions-report-errors-where-cells-do
prog<<END
function f(n) { return n > 0 &&
1 / (n - n) > 0 }
BEGIN { print f(3) + 0 }
END
err~: division by zero\n source line number 2
status: 2

=== numeric-functions-recurse-no-deeper-than-others
prog: function r(n) { return r(n + 1) + 1 } BEGIN { print r(0) + 0 }
err~: function r calls itself too deeply
status: 2

# A constant converted to text keeps that text: assigned or returned later
# under another CONVFMT, it still reads as it first did.
=== constant-keeps-its-first-text-when-assigned-or-returned
prog<<END
function f() { return 0.1 }
BEGIN { x = 0.1 ""; CONVFMT = "%.2f"; y = 0.1; $2 = 0.1; a[1] = 0.1
	print y "", a[1] "", f() "", $0; z = 0.25; print z "" }
END
out<<END
0.1 0.1 0.1  0.1
0.25
END

# Conditions of every form inside numeric functions: two parameters
# compared, a parameter against a constant, && and || (the second operand
# skipped once the first decides), ! and comparisons used as values.
=== numeric-functions-take-every-branch
prog<<END
function sgn(a, b) { return a < b ? -1 : a == b ? 0 : 1 }
function inr(n) { return n > 0 && n < 10 ? n * 2 : !(n < 100) || n == 50 ? n + 0.5 : -n }
function div(a, b) { return b != 0 && a / b > 1 }
function pick(a, b, c) { return a >= b ? (a >= c ? a : c) : b >= c ? b : c }
function cnt(n) { return n <= 0 ? 0 : (n % 2 == 1) + cnt(n - 1) * 1 }
BEGIN { print sgn(1, 2) + 0, sgn(2, 2) + 0, sgn(3, 2) + 0
	print inr(5) + 0, inr(0) + 0, inr(50) + 0, inr(200) + 0, inr(-3) + 0
	print div(4, 0) + 0, div(4, 2) + 0, div(1, 2) + 0
	print pick(1, 2, 3) + 0, pick(3, 2, 1) + 0, pick(2, 3, 1) + 0, cnt(9) + 0 }
END
out<<END
-1 0 1
10 0 50.5 200.5 3
0 1 0
3 3 3 5
END
