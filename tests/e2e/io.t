# Output, redirections, named streams and getline.

# --- print

=== print-joins-with-ofs-and-ends-with-ors
prog: BEGIN { OFS = "-"; ORS = "|\n"; print "a", "b"; print }
out<<END
a-b|
|
END

=== print-numbers-ignore-ofmt
prog: BEGIN { OFMT = "%.2f"; print 0.1, 1e6, 3.14159, 2^53 }
out: 0.1 1000000 3.14159 9007199254740992

=== print-record-after-field-assignment
prog: { $2 = "x"; print; print $0 }
stdin: a b c
out<<END
a x c
a x c
END

# --- output redirections

=== write-then-append-use-one-stream
prog: BEGIN { print "a" > "f"; print "b" >> "f"; print "c" > "f" }
expect f<<END
a
b
c
END

=== append-adds-to-an-existing-file
prog: BEGIN { print "new" >> "f" }
file f: old
expect f<<END
old
new
END

=== close-then-write-truncates-again
prog: BEGIN { print "a" > "f"; print "b" > "f"; close("f"); print "z" > "f" }
expect f: z

# A function called by an operand closes the destination and opens
# another file, which could take the freed entry: the line goes where the
# program says, into A opened anew (truncated, as any print after the
# close would), never partly into B. printf chooses after its arguments
# too.
=== print-whose-operand-closes-the-destination
prog<<END
function f(n) { close(n); print "from-f" > "B"; return "y" }
BEGIN {
	print "first" > "A"; print "p", f("A") > "A"
	printf "first\n" > "C"; printf "%s %s\n", "q", f("C") > "C"
	print "d" > "D"; print "x", close("D") > "D"
}
END
expect A: p y
expect D: x 0
expect B<<END
from-f
from-f
END
expect C: q y

# The destination is still evaluated before the operands.
=== print-destination-is-evaluated-first
prog: BEGIN { i = 1; print i++, i > ("f" i); print "also" > ("f" i) }
expect f1: 1 2
expect f2: also

=== redirected-print-is-flushed-at-once
prog: BEGIN { print "l1" > "f"; getline x < "f"; print x }
out: l1

=== close-closes-both-the-written-and-the-read-stream
prog<<END
BEGIN {
	print "a" > "f"; getline x < "f"
	close("f")
	print "b" > "f"; close("f")
	getline y < "f"
	print x, y
}
END
out: a b

# The 16-bit build's table holds 20 streams, the standard three among
# them; krell32 takes as many as the process may open (it stopped at 17
# too: deliberate).
=== seventeen-files-open-together-the-eighteenth-is-fatal
builds: krell
prog: BEGIN { for (i = 1; i <= 17; i++) print i > ("f" i); print "x" > "f18" }
err<<END
PROG: f18 makes too many open files
 source line number 1
END
status: 2
expect f1: 1
expect f17: 17

=== krell32-writes-hundreds-of-files-at-once
builds: krell32
prog<<END
BEGIN { for (k = 1; k <= 2; k++) for (i = 1; i <= 600; i++) print i, i > (i ".txt") }
END {
	for (i = 1; i <= 600; i++) {
		close(i ".txt")
		while ((getline l < (i ".txt")) > 0) n += (l == i " " i)
	}
	print n
}
END
timeout: 30
out: 1200

# Past the descriptor limit the open is the fatal error of a full table.
=== krell32-out-of-descriptors-makes-too-many-open-files
builds: krell32
prog<<END
BEGIN {
	"readlink /proc/$PPID/exe" | getline exe
	system("ulimit -n 40; " exe " 'BEGIN { for (i = 1; i <= 100; i++) print i > (\"g\" i) }' 2>&1; echo status $?")
}
END
out~: ^\S+: g[0-9]+ makes too many open files\n source line number 1\nstatus 2\n$

=== close-frees-an-entry-for-the-next-file
prog: BEGIN { for (i = 1; i <= 17; i++) print i > ("f" i); close("f1"); print "x" > "f18"; print "ok" }
out: ok
expect f18: x

=== null-file-name-is-fatal
prog: BEGIN { print "before"; print "x" > "" }
out: before
err<<END
PROG: null file name in print or getline
 source line number 1
END
status: 2

=== null-file-name-in-getline-is-fatal
prog: BEGIN { getline x < "" }
err~: ^PROG: null file name in print or getline\n
status: 2

=== unopenable-output-file-is-fatal
prog: BEGIN { print "x" > "nodir/f" }
err<<END
PROG: can't open file nodir/f
 source line number 1
END
status: 2

=== fatal-error-keeps-the-output-already-written
prog: { print $0 > "f"; print "so far" } NR == 2 { print "x" > "" }
stdin<<END
one
two
END
out<<END
so far
so far
END
err<<END
PROG: null file name in print or getline
 input record number 2, file 
 source line number 1
END
status: 2
expect f<<END
one
two
END

=== write-error-on-a-full-device
prog: BEGIN { print "x" > "/dev/full" }
err~: ^PROG: write error on /dev/full\n
status: 2

# --- the standard streams by name

=== standard-names-are-the-standard-streams
prog: BEGIN { print "a"; print "b" > "/dev/stdout"; print "c" >> "/dev/stdout"; print "e" > "/dev/stderr"; print "d" }
out<<END
a
b
c
d
END
err: e

=== close-stdout-flushes-it
prog: BEGIN { print "a"; close("/dev/stdout") }
out: a

=== print-after-closing-stdout-is-a-write-error
prog: BEGIN { print "a"; close("/dev/stdout"); print "b" }
out: a
err~: ^PROG: write error on /dev/stdout\n
status: 2

=== redirect-after-closing-stdout-is-a-write-error
prog: BEGIN { close("/dev/stdout"); print "b" > "/dev/stdout" }
err~: ^PROG: write error on /dev/stdout\n
status: 2

=== stdout-error-seen-only-at-the-end-is-fatal
# The interpreter runs itself with standard output on /dev/full: the one
# buffered line fails only when flushed at the end of the run.
prog<<END
BEGIN {
	"readlink /proc/$PPID/exe" | getline exe
	cmd = exe " 'BEGIN { print 1 }' 2>&1 >/dev/full; echo status $?"
	while ((cmd | getline l) > 0) print l
}
END
out~: write error on /dev/stdout\n(.*\n)*status 2\n$

=== started-without-stdout-files-do-not-take-its-place
# With descriptor 1 closed, the file opened first must not receive what is
# printed to standard output.
prog<<END
BEGIN {
	"readlink /proc/$PPID/exe" | getline exe
	cmd = exe " 'BEGIN { print \"x\" > \"f\"; print \"y\" }' 2>&1 >&-; echo status $?; cat f"
	while ((cmd | getline l) > 0) print l
}
END
out~: write error on /dev/stdout\n(.*\n)*status 2\nx\n$

=== closing-stderr-silences-its-reports
prog: BEGIN { close("/dev/stderr"); print "x" > "/dev/stderr" }
status: 2

=== getline-from-dash-and-dev-stdin-read-standard-input
prog: BEGIN { getline a < "-"; getline b < "/dev/stdin"; close("-"); getline c < "-"; print a, b, c }
stdin<<END
1
2
3
END
out: 1 2 3

# --- command pipes

=== print-to-sort-is-sorted-at-close
prog: { print | "sort" } END { close("sort"); print "done" }
stdin<<END
c
a
b
END
out<<END
a
b
c
done
END

=== output-before-a-pipe-comes-first
prog: BEGIN { print "a"; print "b" | "cat"; close("cat"); print "c" }
out<<END
a
b
c
END

=== unclosed-pipe-finishes-at-the-end-after-standard-output
prog: { print | "sort" } END { print "end" }
stdin<<END
2
1
END
out<<END
end
1
2
END

=== command-whose-reader-exits-is-a-write-error
# With emulated pipes the command runs only at the end, on all the lines.
prog: BEGIN { for (i = 0; i < 100000; i++) print i | "head -1" }
out: 0
err~: ^PROG: write error on head -1\n
status: 2
err!@dospipes:
status@dospipes: 0

=== cmd-getline-var-reads-successive-lines
prog: BEGIN { while (("echo a; echo b" | getline l) > 0) n++; print n, l, NR }
out: 2 b 0

=== cmd-getline-sets-the-record
prog: BEGIN { "echo x y z" | getline; print NF, $2, NR }
out: 3 y 0

=== close-of-anything-is-quiet
# A name never opened, a failed command and a finished pipe all close
# without a word.
prog<<END
BEGIN {
	close("never opened")
	print "x" > "f"; close("f")
	"exit 3" | getline; close("exit 3")
	print "y" | "cat"; close "cat"
	print "after"
}
END
out<<END
y
after
END

# close has a value (deliberate: it was always 1 and only a statement):
# 0 for a stream closed, -1 for a name with no stream open, a command's
# exit status, 256 + n for a command ended by signal n. The same under the
# pipe emulation, where an input command has ended before it is read.
# Without a parenthesis, close is the statement, with the whole expression
# as the name.
=== close-gives-the-stream-s-end
prog<<END
BEGIN {
	print "x" > "f"; a = close("f"); b = close("f")
	getline y < "f"; c = close ("f")
	print a, b, c, close("never opened")
	print "y" | "cat >/dev/null; exit 3"; print close("cat >/dev/null; exit 3")
	"echo z; exit 4" | getline; print $0, close("echo z; exit 4")
	"kill -9 $$" | getline; print close("kill -9 $$")
	print "w" | "cat"; close "c" "at"; print "after"
	print "v" > "g"; print close("g") + close("g")
}
END
out<<END
0 -1 0 -1
3
z 4
265
w
after
-1
END

=== command-reopens-after-close
prog: BEGIN { c = "echo once"; c | getline a; close(c); c | getline b; print a, b }
out: once once

# --- getline from files

=== getline-from-missing-file-is-minus-one
prog: BEGIN { l = "keep"; r = (getline l < "missing"); print r, l; $0 = "rec"; r = (getline < "missing"); print r, $0, NR }
out<<END
-1 keep
-1 rec 0
END

=== getline-from-directory-is-minus-one
prog: BEGIN { print (getline l < "."), (getline < ".") }
out: -1 -1

=== getline-var-from-file-leaves-nr-and-the-record
prog: { while ((getline line < "f") > 0) n++; print n, line, NR, FNR, $0 }
file f<<END
x
y
END
stdin: r1
out: 2 y 1 1 r1

=== getline-var-at-end-of-file-leaves-var
prog: BEGIN { while ((getline v < "f") > 0) ; print "[" v "]"; print (getline v < "f"), v }
file f<<END
a
b
END
out<<END
[b]
0 b
END

# A variable read line after line keeps each line apart from the next:
# its copies, the elements made from it, and a short value given between.
=== getline-var-lines-stay-apart
prog<<END
BEGIN {
	while ((getline line < "f") > 0) { a[++n] = line; prev = keep; keep = line }
	print n, a[1], a[2], a[3], prev, keep, line
	close("f"); getline line < "f"; x = line; getline line < "f"
	print x, line, (line < 9), length(line)
	line = "s"; getline line < "f"; print line line
	while (("cat f" | getline v) > 0) w = w "|" v
	print w, v
}
END
file f<<END
first line
12
the third
END
out<<END
3 first line 12 the third 12 the third the third
first line 12 0 2
the thirdthe third
|first line|12|the third the third
END

=== getline-var-from-file-keeps-the-current-fields
# The current record is still split with the separator it was read with.
prog: { FS = ":"; getline v < "f"; print $1, v }
file f: p:q
stdin: a:b c
out: a:b p:q

=== getline-from-file-to-record-takes-the-new-fs
prog: { FS = ":"; getline < "f"; print $1, NR }
file f: p:q r
stdin: a:b c
out: p 1

=== getline-to-record-is-numeric-when-it-looks-numeric
prog: BEGIN { getline < "f"; print ($0 < 9), NF; getline v < "f"; print (v < 9) }
file f<<END
 10 
10
END
out<<END
0 1
0
END

=== getline-follows-rs
prog: BEGIN { RS = ""; getline p < "f"; print p; print "--"; getline p < "f"; print p }
file f<<END


a
b

c
END
out<<END
a
b
--
c
END

=== long-line-from-a-command-then-a-short-one
prog: BEGIN { c = "printf %030000d\\\\n 0; echo ab"; c | getline x; c | getline y; print length(x), y }
out: 30000 ab

=== getline-inside-the-target-of-another-getline
prog<<END
function f() { getline y < "g"; return y }
BEGIN { getline a[f()] < "f"; for (k in a) print k, a[k] }
END
file f: F1
file g: G1
out: G1 F1

=== missing-command-reads-nothing
prog: BEGIN { r = ("nosuchcmd-xyz 2>/dev/null" | getline x); print r, "[" x "]" }
out: 0 []

# --- getline from the main input

=== getline-var-reads-the-next-record
prog: { getline v; print $0, v, NR }
stdin<<END
1
2
3
END
out<<END
1 2 2
3  3
END

=== getline-var-at-end-of-input-empties-var
prog: { v = "x"; r = getline v; print r, "[" v "]", NR }
stdin: a
out: 0 [] 1

=== getline-var-keeps-an-assigned-field
prog: { $2 = "x"; getline t; print; print NF, t }
stdin<<END
a b c
d e
END
out<<END
a x c
3 d e
END

=== plain-getline-replaces-the-record
prog: NR == 1 { getline; print NF, $0, NR, FNR }
stdin<<END
a b
c d e
END
out: 3 c d e 2 2

=== plain-getline-at-end-of-input-is-zero
prog: { r = getline; print r, NR }
stdin: only
out: 0 1

=== getline-in-begin-reads-the-first-record
prog: BEGIN { getline l; print l, NR } { print "main", $0 }
stdin<<END
a
b
END
out<<END
a 1
main b
END

=== getline-into-a-field-and-an-element
prog: { getline $2 < "f"; getline a["k"] < "f"; print; print a["k"] }
file f<<END
X
Y
END
stdin: a b c
out<<END
a X c
Y
END

=== close-of-a-pipe-leaves-standard-output-buffered
# Standard output is flushed when a stream opens, not when one closes: what
# the program printed while a command ran follows the command's output.
# With emulated pipes an output command runs at close, after everything
# printed before it.
prog: BEGIN { print "a"; print "b" | "cat"; print "c"; close("cat"); print "2\n1" | "sort"; print "d"; close("sort"); print "e" }
out<<END
a
b
c
1
2
d
e
END
out@dospipes<<END
a
c
b
d
1
2
e
END

=== getline-from-the-main-input-walks-into-the-next-operand
# Both main-input forms count NR and FNR, and at the end of one operand
# open the next (FNR restarts, FILENAME follows); the redirected forms
# count nothing.
prog<<END
NR == 1 { while ((getline v) > 0) print FILENAME, FNR, NR, v }
END { $0 = "r"; "echo 7" | getline; getline w < "f1"; print NR, FNR, $0, ($0 < 10), w }
END
file f1<<END
a
b
END
file f2: c
operands: f1 f2
out<<END
f1 2 2 b
f2 1 3 c
3 1 7 1 a
END

# An empty text is the first thing written to a new file: nothing to copy.
=== empty-first-print-to-a-new-file
prog: BEGIN { printf "" > "f"; print "" > "f"; close("f"); while ((getline l < "f") > 0) n++; print n }
out: 1

# A line read into a variable, an element or $0 that looks like a number
# compares as one; any other line, whatever it ends in, as text.
=== getline-lines-that-look-numeric-compare-as-numbers
prog<<END
BEGIN {
	while ((getline v < "f") > 0) { r = r (v == 10) }
	while (("cat f" | getline a[1]) > 0) { s = s (a[1] == 10) }
	close("f")
	while ((getline < "f") > 0) { t = t ($0 == 10) }
	print r, s, t
}
END
file f<<END
10
 10 
1e1
10.
+10	
10x
1e
x10
.
END
out: 111110000 111110000 111110000

# A line read into a variable keeps its length as read: length and
# concatenation see every byte up to a NUL, where the line's text ends.
=== getline-variable-length
prog: BEGIN { while ((getline line < "f") > 0) print length(line) ":" line "|"; getline x; print length(x) ":" x "|" }
file f!: abc\n\nxy z\nq\0rs\nlast
stdin: in
out<<END
3:abc|
0:|
4:xy z|
1:q|
4:last|
2:in|
END
err~: ^PROG: NUL byte in input record 4, file f: the rest of the record is dropped\n
