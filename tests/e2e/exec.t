# The execution core: the program's three sections, ranges, loops and the
# jumps, exit and its status, fatal reports, and the bound on nesting.

=== begin-only-reads-no-input
prog: BEGIN { print "only" }
operands: no-such-file
out: only

=== end-only-reads-and-counts-input
prog: END { print NR }
stdin<<END
a
b
c
END
out: 3

=== main-without-action-still-counts
prog: NR == 2
stdin<<END
a
b
c
END
out: b

=== bare-value-statement-is-no-op
prog: { x; "s"; 1; print "ok" NR }
stdin<<END
a
b
END
out<<END
ok1
ok2
END

=== exit-in-begin-skips-input-runs-end
prog: BEGIN { exit 3; print "no" } { print "no" } END { print "end", NR }
stdin: a
out: end 0
status: 3

=== exit-without-value-in-end-keeps-status
prog: { exit 3 } END { print "end"; exit; print "no" }
stdin<<END
a
b
END
out: end
status: 3

=== exit-in-end-ends-end
prog: END { print "one"; exit 1; print "two" }
out: one
status: 1

=== exit-truncates-toward-zero
prog: BEGIN { exit 2.9 }
status: 2

=== exit-negative-stores-minus-one
prog: BEGIN { exit -1.5 }
status: 255

=== exit-huge-value-does-not-overflow
prog: BEGIN { exit 1e300 }
status: 255

=== exit-from-function-inside-loops
prog<<END
function f(n) { while (1) for (;;) if (n++ > 3) exit n }
BEGIN { f(0) }
END { print "end" }
END
out: end
status: 5

=== exit-in-main-stops-input-mid-file
prog: NR == 2 { exit } { print } END { print "end", NR }
stdin<<END
a
b
c
END
out<<END
a
end 2
END

=== jump-out-of-begin-is-fatal
prog: BEGIN { next }
err<<END
PROG: illegal break, continue, next or nextfile from BEGIN
 source line number 1
END
status: 2

=== jump-out-of-end-is-fatal
prog<<END
END {
	nextfile
}
END
stdin: a
err~: ^PROG: illegal break, continue, next or nextfile from END\n input record number 1, file \n source line number [0-9]+\n$
status: 2

=== next-out-of-end-is-fatal
prog: END { print "e"; next }
out: e
err~: ^PROG: illegal break, continue, next or nextfile from END\n
status: 2

=== range-opens-and-closes-on-one-record
prog: /a/,/a/ { print NR ": " $0 }
stdin<<END
a
b
a
c
END
out<<END
1: a
3: a
END

=== range-never-closed-runs-to-end-and-across-files
prog: /b/,/z/ { print FILENAME, $0 }
operands: f1 f2
file f1<<END
a
b
c
END
file f2<<END
d
END
out<<END
f1 b
f1 c
f2 d
END

=== range-reopens-after-closing
prog: $0 == "on", $0 == "off" { print NR }
stdin<<END
x
on
y
off
on
off
z
END
out<<END
2
3
4
5
6
END

=== ranges-keep-separate-states
prog: /1/,/3/ { printf "a%s ", $0 } /2/,/2/ { printf "b%s ", $0 } END { print "" }
stdin<<END
1
2
3
4
END
out!: a1 a2 b2 a3 \n

=== if-else-chain
prog: { if ($1 > 5) print "big"; else if ($1 > 2) print "mid"; else print "small" }
stdin<<END
1
3
9
END
out<<END
small
mid
big
END

=== break-leaves-only-the-inner-loop
prog<<END
BEGIN {
	for (i = 0; i < 3; i++) {
		if (i >= 0) while (1) { n++; if (n % 2 == 0) break }
		s = s i
	}
	print s, n
}
END
out: 012 6

=== continue-in-each-loop-kind
prog<<END
BEGIN {
	for (i = 0; i < 5; i++) { if (i % 2) continue; a = a i }
	i = 0; while (i < 5) { i++; if (i % 2) continue; b = b i }
	i = 0; do { i++; if (i % 2) continue; c = c i } while (i < 5)
	print a, b, c
}
END
out: 024 24 24

=== do-runs-body-once-before-testing
prog: BEGIN { do n++; while (0); print n }
out: 1

=== for-without-condition-runs-until-break
prog: BEGIN { for (i = 0; ; i++) if (i == 4) break; print i }
out: 4

=== next-inside-nested-loops-ends-the-record
prog<<END
{ for (i = 1; i <= 3; i++) while (1) { if ($1 == i) next; break } print "none", $1 }
END { print NR }
END
stdin<<END
2
7
1
END
out<<END
none 7
3
END

=== nextfile-inside-each-loop-kind
prog<<END
FILENAME == "a" { while (1) nextfile }
FILENAME == "b" { for (;;) { do nextfile; while (1) } }
{ print FILENAME, $0 }
END
operands: a b c
file a<<END
a1
a2
END
file b<<END
b1
END
file c<<END
c1
END
out: c c1

=== return-from-inside-loops
prog<<END
function find(x,    i, j) {
	for (i = 1; i < 10; i++)
		for (j = 1; j < 10; j++)
			if (i * j == x) return i "x" j
	return "none"
}
BEGIN { print find(12), find(11) }
END
out: 2x6 none

=== deep-recursion-runs
prog: function f(n) { return n ? 1 + f(n - 1) : 0 } BEGIN { print f(20000) }
out: 20000

=== runaway-recursion-is-a-fatal-error
prog<<END
function f(n) {
	return f(n + 1) + 1
}
BEGIN { f(0) }
END
err~: ^PROG: (evaluation nested too deeply|function f calls itself too deeply)\n source line number [0-9]+\n$
status: 2
timeout: 30

=== deeply-nested-expression-runs
prog: BEGIN { x = -(-(-(-(-(-(-(-(-(-(-(-(-(-(-(-(-(-(-(-(-(-(-(-(-(-(-(-(-(-(-(-(-(-(-(-(-(-(-(-(1)))))))))))))))))))))))))))))))))))))))); print x }
out: 1

=== fatal-reports-record-file-and-source-line
prog<<END
BEGIN { n = 0 }
FNR == 4 && FILENAME == "b" {
	x = $1 / n; y = 1
}
END
operands: a b
file a<<END
1
END
file b<<END
1
2
3
4
5
END
err<<END
PROG: division by zero
 input record number 4, file b
 source line number 3
END
status: 2

=== fatal-keeps-output-already-written
prog: { print; if (NR == 2) x = 1 % 0 }
stdin<<END
a
b
c
END
out<<END
a
b
END
err~: ^PROG: division by zero in mod\n input record number 2
status: 2

=== many-records-with-temporaries
prog: BEGIN { while (i++ < 200000) { s = i " " i; t = s s; u = t + 1 } print u, s }
out: 200001 200000 200000

=== trace-of-freed-temporaries
# A temporary that owns its string shows when it is released: the number
# converted for the join, then the joined string once assigned.
args: -d
prog: BEGIN { x = (1 + 2) "y" }
out~: \nfreeing \(null\) 3 3\nstarting setsval 0x[0-9a-f]+: x = "3y", t=7\nsetsval 0x[0-9a-f]+: x = "3y \(0x[0-9a-f]+\)", t=2\nfreeing \(null\) 3y 2\n
