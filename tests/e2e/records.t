# Record input: separators, operands, NR/FNR/FILENAME, errors on input.

=== empty-line-is-a-record
prog: { print NR ": <" $0 ">" }
stdin!: a\n\nb
out<<END
1: <a>
2: <>
3: <b>
END

=== paragraph-mode
prog: BEGIN { RS = "" } { print NR ": " $1 "|" $NF "|" NF }
stdin!: \n\n\na\nb\n\n\nc\n
out<<END
1: a|b|2
2: c|c|1
END

=== paragraph-blank-line-joins
prog: BEGIN { RS = "" } { gsub(/\n/, "/"); print }
stdin!: a\n \nb\n\n\n\nc
out<<END
a/ /b
c
END

=== paragraph-newline-separates-fields
prog: BEGIN { RS = ""; FS = ":" } { for (i = 1; i <= NF; i++) printf "[%s]", $i; print "" }
stdin!: a:b\nc\n\nd
out<<END
[a][b][c]
[d]
END

# An RS of two or more characters is a regular expression (deliberate:
# only its first character used to count).
=== rs-longer-than-one-character-is-a-regular-expression
prog: BEGIN { RS = "ab" } { print NR, $0 }
stdin!: 1a2b3ab4ab
out<<END
1 1a2b3
2 4
END

=== rs-regular-expression-leftmost-longest
prog<<END
BEGIN { RS = ARGV[1]; ARGV[1] = "" } { printf "%d<%s>", NR, $0 } END { print "" }
END
stdin!: a--b-c---d-
out: 1<a>2<b>3<c>4<d>
operands: -+

=== rs-regular-expression-forms
prog<<END
BEGIN {
  printf "a\r\nb\r\n\r\nc\r\n" > "crlf"
  printf "xAAyAzAAA" > "caps"
  printf "1, 2,3 ,  4" > "list"
  printf "aXbXYcXYZd" > "alt"
  printf "one\n\n\ntwo\nthree\n\n" > "para"
  printf "p;q;;r;" > "semi"
  close("crlf"); close("caps"); close("list"); close("alt"); close("para"); close("semi")
  show("\r\n", "crlf"); show("A+", "caps"); show(" *, *", "list")
  show("X|XY|XYZ", "alt"); show("\n\n+", "para"); show(";;?", "semi")
  show("[[:upper:]]{2}", "caps"); show("q|;$", "semi")
}
function show(rs, f,   r, out) {
  RS = rs
  while ((getline r < f) > 0) out = out "<" r ">"
  close(f)
  print out
}
END
out<<END
<a><b><><c>
<x><y><z>
<1><2><3><4>
<a><b><c><d>
<one><two
three>
<p><q><r>
<x><yAz><A>
<p;><;;r>
END

# Matches that cross the end of the stream's buffer (128 KB): a separator
# that straddles it, and one whose longer alternative is refused only by
# the bytes after it, so that bytes already taken are handed back. Each
# record is checked against split() on the same text, for the main input,
# getline from a file and getline from a command, in both builds.
=== rs-regular-expression-across-buffer-reads
prog<<END
BEGIN {
  srand(7)
  for (c = 0; c < 20; c++) {
    s = "e"
    while (length(s) < 15000) {
      k = int(rand() * 12)
      for (i = 0; i < k; i++) s = s substr("abcde", int(rand() * 5) + 1, 1)
    }
    s = s "e"
    printf "%s", s > "f"
    k = split(s, p, ARGV[1])
    p[1] = carry p[1]
    for (i = 1; i < k; i++) want[++m] = p[i]
    carry = p[k]
  }
  want[++m] = carry
  close("f")
  RS = ARGV[1]
  while ((getline r < "f") > 0) if (r != want[++n]) bad++
  close("f")
  while (("cat f" | getline r) > 0) if (r != want[++n2]) bad++
  ARGV[1] = "f"
}
$0 != want[FNR] { bad++ }
END { print (m == n && m == n2 && m == NR), bad + 0 }
END
operands: a|abcd
out: 1 0

=== rs-regular-expression-straddling-the-buffer-end
prog<<END
BEGIN {
  # a separator at bytes 131070..131072 of the file
  printf "%s", "xxxxxxxxxx" > "f"
  for (i = 0; i < 13106; i++) printf "---abcdefg" > "f"
  printf "---last" > "f"
  close("f")
  RS = "-+"
  while ((getline r < "f") > 0) { n++; if (n > 1 && n < 13108 && r != "abcdefg") bad++ }
  print n, r, bad + 0
  # a match "a" whose longer alternative "abcd" fails after the buffer end
  printf "%s", "xxxxxxxxxx" > "g"
  for (i = 0; i < 13106; i++) printf "aabcdefghi" > "g"
  printf "abcex" > "g"
  close("g")
  RS = "a|abcd"
  while ((getline r < "g") > 0) { last2 = last1 "|" r; last1 = r }
  print last2
}
END
out<<END
13108 last 0
efghi|bcex
END

=== rs-regular-expression-at-end-of-input
prog: BEGIN { RS = "x+$|;" } { printf "<%s>", $0 } END { print "", NR }
stdin!: a;bxx;cxxx
out: <a><bxx><c> 3

=== rs-regular-expression-never-matches-empty
prog: BEGIN { RS = "x*" } { printf "<%s>", $0 } END { print "", NR }
stdin!: axxbxc
out: <a><b><c> 3

=== rs-regular-expression-changed-between-records
prog: NR == 1 { RS = "\n" } NR == 2 { RS = "ab" } { print NR ": " $0 }
args: -v RS=-+
stdin!: 1--2\n3ab4--5ab
out<<END
1: 1
2: 2
3: 3
4: 4--5
END

=== rs-keeps-newlines-in-record
prog: BEGIN { RS = ";" } { print NR ":" $1 "," $2 }
stdin!: x y\nz;w
out<<END
1:x,y
2:w,
END

=== rs-changed-midway
prog: NR == 1 { RS = "," } { print $0 }
stdin!: a,b\nc,d\n
out<<END
a,b
c
d

END

=== no-final-newline
prog: { print NR, $0 } END { print NR }
stdin!: x\ny
out<<END
1 x
2 y
2
END

=== operand-assignments-between-files
file f1: a
file f2: b
prog: { print FILENAME, x, $0 }
operands: x=1 f1 x=2 f2
out<<END
f1 1 a
f2 2 b
END

=== operand-assignment-cut-in-argv
file f1: a
prog: END { print ARGV[1], x; print ARGV[2] }
operands: x=1 f1
out<<END
x 1
f1
END

=== assignments-before-first-file-wait-for-begin
file f1: a
prog: BEGIN { print "begin", x, "<" FILENAME ">" } { print "main", x, FILENAME }
operands: x=7 f1
out<<END
begin  <>
main 7 f1
END

=== assignment-after-last-file-seen-in-end
file f1: a
prog: { print x } END { print x }
operands: f1 x=9
out<<END

9
END

=== assignments-alone-read-stdin
prog: { print x, $0 }
operands: x=3
stdin: in
out: 3 in

=== dash-is-stdin
file f1: file
prog: { print FILENAME ":" FNR ":" NR ":" $0 }
operands: f1 - f1
stdin: from stdin
out<<END
f1:1:1:file
-:1:2:from stdin
f1:1:3:file
END

=== empty-file-sets-filename-and-fnr
file f1<<END
a
b
END
file e!:
prog: { n++ } END { print FILENAME, FNR, NR }
operands: f1 e
out: e 0 2

=== argv-emptied-in-begin-skips
file f1: one
file f2: two
prog: BEGIN { ARGV[1] = "" } { print }
operands: f1 f2
out: two

=== argv-all-emptied-reads-stdin
file f1: one
prog: BEGIN { ARGV[1] = "" } { print }
operands: f1
stdin: from stdin
out: from stdin

=== argv-added-in-begin
file f1: one
file f2: two
prog: BEGIN { ARGV[ARGC++] = "f2" } { print FILENAME, $0 }
operands: f1
out<<END
f1 one
f2 two
END

=== argc-lowered-in-begin
file f1: one
file f2: two
prog: BEGIN { ARGC = 2 } { print }
operands: f1 f2
out: one

# ARGC far beyond the operands: the missing elements between are passed
# at once and not made; one present far out is still read.
=== argc-far-beyond-the-operands
file f1: one
prog: BEGIN { ARGC = 1e10; ARGV[2000000000] = "f1" } { print FILENAME, $0 } END { for (k in ARGV) n++; print n }
operands: f1
out<<END
f1 one
f1 one
3
END

=== argc-huge-with-no-operands-reads-stdin
prog: BEGIN { ARGC = 1e300; ARGV[1] = "" } { print } END { print NR }
stdin: read
out<<END
read
1
END

=== nextfile-restarts-fnr
file f1<<END
a1
a2
END
file f2<<END
b1
b2
END
prog: FNR == 2 { nextfile } { print FILENAME, FNR, NR, $0 }
operands: f1 f2
out<<END
f1 1 1 a1
f2 1 3 b1
END

=== fs-assigned-by-operand
file f1: a:b
prog: { print $2 }
operands: FS=: f1
out: b

=== missing-file-is-fatal
file f1: a
prog: { print }
operands: f1 nosuch
out: a
err~: ^PROG: can't open file nosuch\n
status: 2

=== directory-operand-is-fatal
prog: { print }
operands: .
err~: ^PROG: can't open file \.\n
status: 2

=== fs-too-long-is-fatal
prog: BEGIN { while (length(s) < 100) s = s "x"; FS = s } { print }
stdin: a
err~: ^PROG: field separator xxxxxxxxxx\.\.\. is too long
status: 2

=== long-record-read-whole
prog: BEGIN { while (length(s) < 20000) s = s "abcdefghij"; print s > "big"; close("big"); while ((getline l < "big") > 0) print length(l); ARGV[1] = "big"; ARGC = 2 } { print length($0), NF }
out<<END
20000
20000 1
END

# A record ends at its first NUL byte, and that is said once for each
# file or command read (it was silent: deliberate), with the record's
# number there.
=== nul-bytes-in-input
prog: { n++ } END { print n, NR }
stdin!: a\0b\nc\0\nd
out: 3 3
err<<END
PROG: NUL byte in input record 1, file /dev/stdin: the rest of the record is dropped
 input record number 1, file 
 source line number 1
END

=== nul-bytes-warned-once-a-file
prog<<END
{ print FILENAME, FNR, length($0), NF }
END {
	while ((getline l < "b") > 0) n++
	"cat a b" | getline; print n, $0
}
END
file a: ok
file b!: x y\nx\0y z\np\0\n
operands: b a b
out<<END
b 1 3 2
b 2 1 1
b 3 1 1
a 1 2 1
b 1 3 2
b 2 1 1
b 3 1 1
3 ok
END
err<<END
PROG: NUL byte in input record 2, file b: the rest of the record is dropped
 input record number 2, file b
 source line number 1
PROG: NUL byte in input record 2, file b: the rest of the record is dropped
 input record number 2, file b
 source line number 1
PROG: NUL byte in input record 2, file b: the rest of the record is dropped
 input record number 3, file b
 source line number 3
END

=== binary-bytes-pass-through
prog: { print $2 }
stdin!: \x01\xff \xfe\x80\n
out!: \xfe\x80\n

=== getline-var-keeps-current-record
prog: NR == 1 { $2 = "x"; getline t; print; print t; print NR }
stdin<<END
a b c
d e f
END
out<<END
a x c
d e f
2
END

=== getline-var-from-file-keeps-separator
file f: p:q
prog: NR == 1 { FS = ":"; getline v < "f"; print $1, v } NR == 2 { print $1 }
stdin<<END
a:b c
d:e f
END
out<<END
a:b p:q
d
END

=== getline-record-takes-new-fs
prog: NR == 1 { FS = ":"; getline; print $1 }
stdin<<END
a:b c
d:e f
END
out: d

=== getline-var-at-end-of-input
prog: { r = getline t; print r, "<" t ">", $0 }
stdin: only
out: 0 <> only

=== fatal-report-names-record-and-file
file data<<END
1
2
-3
END
prog: { $($1) = "x" }
operands: data
err~: trying to access field -3\n input record number 3, file data\n source line number 1
status: 2

=== trace-lines-for-records
args: -d
prog: { }
stdin: a
out~: RS=<\n>, FS=< >, ARGC=1, FILENAME=\n[\s\S]*argno=1, file=\|\|\n[\s\S]*readrec saw <a>, returns 1\n

=== stdin-shared-with-getline-loses-nothing
prog: NR == 1 { getline x < "-"; print "got", x } { print NR, $0 }
stdin<<END
a
b
c
END
out<<END
got b
1 a
2 c
END

=== stdin-shared-paragraph-mode
prog: BEGIN { RS = "" } NR == 1 { getline x < "/dev/stdin"; print "got", x } { print NR, $0 }
stdin!: a\n\n\nb\n\nc\n
out<<END
got b
1 a
2 c
END

=== vanished-operand-is-fatal-after-earlier-output
file f1: one
file f2: two
prog: { print; system("rm -f f2") }
operands: f1 f2
out: one
err~: ^PROG: can't open file f2\n
status: 2

=== fnr-and-nr-across-files
file f1<<END
a
b
END
file f2<<END
c
END
prog: { print FILENAME, FNR, NR }
operands: f1 f2
out<<END
f1 1 1
f1 2 2
f2 1 3
END

=== trace-follows-each-operand-walked
# An assignment operand reads as its name once performed, an empty one as empty.
args: -d
prog: { }
file f: a
file g: b
operands: f x=1 "" g
out~: \nargno=2, file=\|f\|\n[\s\S]*\nargno=3, file=\|x\|\n[\s\S]*\nargno=4, file=\|\|\n[\s\S]*\nopening file g\n

=== numeric-record-gone-at-end-of-input
# The emptied record keeps no number of the last one read.
prog: NR == 1 { while ((getline) > 0) ; print "<" $0 ">", $0 + 1, ($0 == 7) } END { print "<" $0 ">", $0 + 1, ($0 == 7) }
stdin<<END
5
7
END
out<<END
<> 1 0
<> 1 0
END

# A program that only prints the records matching one expression passes
# over the others unread: they still count in NR and FNR, across operands,
# and records that hold the required text without matching are still
# tested. Programs with BEGIN or END read and see every record.
=== filter-counts-records-passed-over
prog: /b+c/ { print NR, FNR, FILENAME ": " $0 }
file one!: a\nxbbc\nb c\nd bc\n
file two!: bc\nx\nzbc
operands: one two
out<<END
2 2 one: xbbc
4 4 one: d bc
5 1 two: bc
7 3 two: zbc
END

=== filter-text-after-nul-is-no-match
prog: /bc/ { print NR, $0 }
stdin!: a\0bc\nb\nc\nbc;x\n
out: 4 bc;x
err~: ^PROG: NUL byte in input record 1, file /dev/stdin: the rest of the record is dropped\n

=== filter-with-other-rs
prog: /b/ { print NR ": " $0 }
args: -v RS=;
stdin!: a;b;c\nb;
out<<END
2: b
3: c
b
END

=== filter-with-regular-expression-rs
prog: /b/ { print NR ": " $0 }
args: -v RS=-+
stdin!: a-b--c\nb---d
out<<END
2: b
3: c
b
END

=== filter-not-used-when-begin-or-end-reads
prog: BEGIN { getline; print "first " $0 } /b/ END { print NR, $0 "|" }
stdin!: a\nb\nc\n
out<<END
first a
b
3 |
END

# The operand being read is opened close-on-exec, as getline's files are:
# a command started by system or a pipe does not inherit it (it did:
# the count was 1).
=== input-file-is-not-handed-to-commands
prog<<END
{
	c = "for f in /proc/$$/fd/*; do readlink $f; done | grep -c 'data[.]in$'"
	system(c)
	c | getline n; print n
	getline l < "data.in"
	system(c)
}
END
file data.in: x
operands: data.in
out<<END
0
0
0
END
