# Built-in functions: length, the math functions, int, rand and srand,
# system, toupper and tolower, fflush, substr and index.

# --- length and int

=== length-forms-measure-the-record-or-the-value
prog: { print length, length(), length($0), length(12345), length(0.1 + 0.2), length("") }
stdin: hello world
out: 11 11 11 5 3 0

=== int-truncates-toward-zero
prog: BEGIN { print int(-3.7), int("3abc"), int(3.99), int(1e20 + 0.5), int("x") }
out: -3 3 3 100000000000000000000 0

# length of an array is its number of elements, for a global array and an
# array parameter (deliberately: it was the error of an array read as a
# value). A name never used as an array is the empty string.
=== length-of-an-array-counts-its-elements
prog<<END
function n(arr) { return length(arr) }
function local(x,   l) { l[1]; l[2]; l[3]; return length(l) }
function made(arr) { arr["new"]; return length(arr) }
BEGIN {
	a["x"]; a["y"]; print length(a), n(a), local(), length(a) + 1, length(a) length(a)
	split("p q r s", b); print length(b), n(b)
	delete b[2]; print length(b); delete b; print length(b), n(b), n(c), made(c), length(c)
	print length(ARGV), length(e), (length(SYMTAB) > 10)
	for (i = 0; i < 40000; i++) big[i]; print length(big)
}
END
operands: x y
out<<END
2 2 3 3 22
4 4
3
0 0 0 1 1
3 0 1
40000
END

# Texts stop at 32767 bytes with the NUL in krell, so a length or a
# position never wraps around.
=== length-and-index-at-the-16-bit-text-limit
prog: BEGIN { s = "x"; for (i = 0; i < 14; i++) s = s s; t = s substr(s, 4) "y"; print length(t), index(t, "y"); u = t "z"; print length(u) }
out<<END
32766 32766
32767
END
out@krell: 32766 32766
err~@krell: ^krell: out of space concatenating x{15}\.\.\. and z\.\.\.\n source line number 1\n$
status@krell: 2

# --- substr

=== substr-clamps-start-and-length
prog<<END
BEGIN {
	s = "hello"
	print "<" substr(s, 2) "><" substr(s, 0, 2) "><" substr(s, -1, 3) ">"
	print "<" substr(s, 2, 100) "><" substr(s, 6) "><" substr(s, 3, -1) "><" substr("", 1, 5) ">"
	print "<" substr(s, 1.9, 2.9) "><" substr(s, 5, 1) "><" substr(s, 0) "><" substr(12345, 2, 3) ">"
	print "<" substr(s, -1e10, 2) "><" substr(s, 1e10) ">"
}
END
out<<END
<ello><he><hel>
<ello><><><>
<he><o><hello><234>
<he><>
END
out@krell<<END
<ello><he><hel>
<ello><><><>
<he><o><hello><234>
<he><hello>
END

=== substr-huge-length-saturates-in-krell32-wraps-in-krell
prog: BEGIN { print "<" substr("hello", 2, 1e10) ">" }
out: <ello>
out@krell: <>

# The -d trace shows the clamped start and length; an empty string returns
# before anything is converted, so it prints no line.
=== substr-debug-trace-shows-clamped-values
args: -d
prog: BEGIN { x = substr("hello", 0, 2) substr("hello", 2) substr("", 1, 5) substr("hello", 2, 65537) substr(12345, 9) }
out~: \nsubstr: m=1, n=2, s=hello\n(.*\n)*substr: m=2, n=4, s=hello\n(.*\n)*substr: m=2, n=4, s=hello\n(.*\n)*substr: m=6, n=0, s=12345\n
out~@krell: \nsubstr: m=1, n=2, s=hello\n(.*\n)*substr: m=2, n=4, s=hello\n(.*\n)*substr: m=2, n=1, s=hello\n(.*\n)*substr: m=6, n=0, s=12345\n

# Infinite and NaN starts and lengths: NaN counts as 0; an infinity is the
# int's extreme in krell32, and its low 16 bits of that in krell.
=== substr-of-infinite-and-nan-positions
prog<<END
BEGIN {
	inf = 2 ^ 1024; nan = inf - inf; s = "hello"
	print "<" substr(s, nan) "><" substr(s, 2, nan) "><" substr(s, -inf) "><" substr(s, -inf, 2) ">"
	print "<" substr(s, inf) "><" substr(s, 2, inf) "><" substr(s, 2, -inf) ">"
}
END
out<<END
<hello><><hello><he>
<><ello><>
END
out@krell<<END
<hello><><hello><he>
<hello><><>
END

=== substr-of-a-field
prog: { print substr($2, 2, 2) }
stdin: abc defgh
out: ef

# --- index

=== index-finds-the-first-place
prog: BEGIN { print index("hello", "l"), index("hello", ""), index("", ""), index("", "a"), index("abc", "abcd"), index(12345, 34), index("aAa", "A") }
out: 3 1 0 0 0 3 2

=== index-finds-the-first-place-past-near-misses
# Near misses before the match, the search's rarest byte before its place,
# and long texts whose every place nearly matches.
prog<<END
BEGIN {
	print index("aaab", "aab"), index("xyzzy", "zy"), index("abcabd", "abd"), index("zaz", "az"), index("HTTP/1.1 HTTP/2", "HTTP/2")
	s = "e"; for (i = 0; i < 13; i++) s = s s; t = "e"; for (i = 0; i < 6; i++) t = t t; p = t "t" t
	print index(s "t" s, p), index(s s, p), index(s "t" s, p "x"), index(s "t" s "x", "ex")
}
END
out<<END
2 4 4 2 10
8129 0 0 16385
END

# --- operands changed or freed while another is evaluated

=== index-searches-the-string-taken-before-the-pattern-ran
prog: BEGIN { x = "abc"; print index(x, x = "b"), x }
out: 2 b

=== index-of-an-element-deleted-by-the-pattern
prog<<END
function f() { delete a; return "b" }
BEGIN { a[1] = "abc"; print index(a[1], f()) }
END
out: 2

=== substr-of-an-element-deleted-by-the-start
prog<<END
function f() { delete a; return 2 }
BEGIN { a[1] = "hello"; print substr(a[1], f()), (1 in a) }
END
out: ello 0

=== atan2-of-an-element-deleted-by-the-second-argument
prog<<END
function f() { delete a; return -1 }
BEGIN { a[1] = 0; printf "%.4f\n", atan2(a[1], f()) }
END
out: 3.1416

# --- math

=== atan2-and-the-trigonometric-functions
prog: BEGIN { printf "%.5f %.5f %.5f %.5f\n", atan2(0, -1), atan2(1, 0), sin(0), cos(0) }
out: 3.14159 1.57080 0.00000 1.00000

=== sqrt-exp-log
prog: BEGIN { print sqrt(16), exp(0), log(1), int(log(exp(2)) + 0.5) }
out: 4 1 0 2

=== atan2-with-one-argument-warns-and-yields-1
prog: BEGIN { print atan2(1) }
out: 1
err<<END
PROG: atan2 requires two arguments; returning 1.0
 source line number 1
END

=== surplus-arguments-warn-and-are-still-evaluated
prog: BEGIN { x = sqrt(4, 9, y++); z = atan2(0, 1, y++); print x, z, y }
out: 2 0 2
err<<END
PROG: warning: function has too many arguments
 source line number 1
PROG: warning: function has too many arguments
 source line number 1
END

=== toupper-ignores-surplus-arguments
prog: BEGIN { print toupper("a", y++), y + 0 }
out: A 0

=== math-errors-pass-through-in-krell32
prog: BEGIN { print log(0), exp(1000), (sqrt(-1) "" ~ /nan/), (log(-1) "" ~ /nan/) }
builds: krell32
out: -inf inf 1 1

=== math-errors-warn-and-yield-1-in-krell
prog: BEGIN { print log(0), exp(1000), sqrt(-1) }
builds: krell
out: 1 1 1
err<<END
log: RANGE error
PROG: log result out of range
 source line number 1
exp: RANGE error
PROG: exp result out of range
 source line number 1
sqrt: DOMAIN error
PROG: sqrt argument out of domain
 source line number 1
END

# --- rand and srand

=== rand-without-srand
prog: BEGIN { print rand(), rand(), rand(), rand() }
out: 0 0.00197079 0.083262 0.353285
out@krell: 0.00125126 0.563585 0.193304 0.808741

=== srand-returns-the-new-seed-and-restarts-the-sequence
prog<<END
BEGIN {
	print srand(5)
	a = rand(); b = rand()
	print srand(5), srand(5.9)
	print (a == rand()), (b == rand())
	print a, b
	print srand(7), srand(9)
}
END
out<<END
5
5 5
1 1
0.000895813 0.311649
7 9
END
out@krell<<END
5
5 5
1 1
0.001648 0.875668
7 9
END

=== srand-truncates-the-seed-to-the-build-int
prog: BEGIN { print srand(-1), rand(); print srand(40000), rand() }
out<<END
-1 0.800022
40000 0.166507
END
out@krell<<END
-1 0.532243
-25536 0.987487
END

=== srand-without-argument-takes-the-time
prog: BEGIN { t = srand(); print (t > 1700000000 && t < 4000000000) }
builds: krell32
out: 1

=== srand-of-the-record-takes-the-time-too
prog: { print (srand($0) > 1700000000) }
stdin: 5
builds: krell32
out: 1

=== srand-time-is-16-bit-in-krell
prog: BEGIN { t = srand(); print (t >= -32768 && t <= 32767 && t == int(t)) }
builds: krell
out: 1

=== rand-stays-in-the-unit-interval
prog: BEGIN { srand(1); for (i = 0; i < 20000; i++) { r = rand(); if (r < 0 || r >= 1) bad++ } print bad + 0 }
out: 0

# --- toupper and tolower

=== case-changes-only-ascii-letters
prog: BEGIN { print toupper("abc-\303\2511z"), tolower("ABC-\303\211xY") }
out!: ABC-\xc3\xa91Z abc-\xc3\x89xy\n

=== case-results-are-strings
prog: BEGIN { x = toupper(12); print (x < 9), length(tolower(1e6)) }
out: 1 7

# --- system

=== system-flushes-output-and-returns-the-exit-status
prog: BEGIN { printf "a"; r = system("echo b; exit 3"); print r, system("true") }
out<<END
ab
3 0
END

# --- fflush

=== fflush-reports-open-streams-only
prog: BEGIN { print fflush("nosuch"); print "x" > "f"; print fflush("f"), fflush("/dev/stdout"), fflush("/dev/stderr") }
out<<END
-1
0 0 0
END

# fflush() and fflush("") flush standard output and every output file and
# pipe (deliberate: fflush() once looked up the record as a stream name,
# and an empty name was the fatal "null file name"). Bare fflush still
# names the record. Here b goes to standard error unbuffered: a comes
# before it only when flushed.
=== fflush-without-a-name-flushes-everything
prog<<END
{
	print "y" > $0
	print fflush(), fflush(""), fflush($0), fflush, fflush("other")
	"readlink /proc/$PPID/exe" | getline exe
	p = "'BEGIN { printf \"a\"; r = fflush(); printf \"b\" > \"/dev/stderr\"; print \"c\" r }'"
	system(exe " " p " 2>&1")
	p = "'BEGIN { printf \"a\"; r = fflush(\"\"); printf \"b\" > \"/dev/stderr\"; print \"c\" r }'"
	system(exe " " p " 2>&1")
	p = "'BEGIN { print \"x\"; r = fflush(); print r > \"/dev/stderr\" }'"
	system(exe " " p " 2>&1 >/dev/full")
}
END
stdin: g
out~: ^0 0 0 0 -1\nabc0\nabc0\n-1\n.*write error on /dev/stdout\n
expect g: y
