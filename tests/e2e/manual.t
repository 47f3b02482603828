# What the manual page (docs/krell.1) tells users who know other AWKs to
# expect, and its EXAMPLES: a change here is a change to document.

=== manual-print-converts-with-convfmt-never-ofmt
prog: BEGIN { x = 3.14159; OFMT = "%.2f"; print x, x ""; CONVFMT = "%.3f"; y = 2.71828; print y; print 1e6, 0.1 + 0.2 }
out<<END
3.14159 3.14159
2.718
1000000 0.300
END

=== manual-a-converted-string-stays-with-its-value
prog: BEGIN { x = 0.1; s = x ""; CONVFMT = "%.2f"; print x "", 0.1 "" }
out: 0.1 0.10

=== manual-srand-returns-the-new-seed
prog: BEGIN { print srand(5), srand(7), srand(7) }
out: 5 7 7

# A longer RS is a regular expression (deliberate: only its first
# character used to count).
=== manual-longer-rs-is-a-regular-expression
prog: BEGIN { RS = "\r?\n|;" } { print NR ": " $0 }
stdin!: x\r\ny;z\nw
out!: 1: x\n2: y\n3: z\n4: w\n

=== manual-one-character-fs-is-literal
args: -F.
prog: { print NF, $2 }
stdin: a.b|c.d
out: 3 b|c

=== manual-bar-fs-is-literal-and-newline-separates
prog: BEGIN { FS = "|"; RS = ";" } { print NF ":" $2 }
stdin!: a|b;c\nd|e
out!: 2:b\n3:d\n

# Intervals and named classes (deliberate: braces used to be ordinary
# characters, and [[:alpha:]] the class of "[:alph" followed by "]").
=== manual-interval-expressions
prog: /a{2}/ { print "match: " $0 }
stdin<<END
aa
a{2}
END
out: match: aa

=== manual-named-classes
prog: { print ($0 ~ /^[[:alpha:]]$/) }
stdin<<END
a
a]
END
out<<END
1
0
END

# \v and \a are the letters, in literal and in dynamic expressions
# ("\\v" reaches the matcher as \v); the vertical tab and the bell match
# nothing.
=== manual-regex-escapes-v-and-a-are-letters
prog: { print NR ": " ($0 ~ /^\v$/) ($0 ~ "^\\v$") ($0 ~ /^\a$/) ($0 ~ "^\\a$") }
stdin!: v\n\x0b\na\n\x07\n
out<<END
1: 1100
2: 0000
3: 0011
4: 0000
END

=== manual-nul-ends-the-record
prog: { print NR, length($0), $0 }
stdin!: ab\0cd\nef\0\n\0gh\nij\n
out<<END
1 2 ab
2 2 ef
3 0 
4 2 ij
END
# warned of once for the input (a deliberate addition: the bytes are no
# longer dropped without a word)
err~: ^PROG: NUL byte in input record 1, file /dev/stdin: the rest of the record is dropped\n

=== manual-record-is-empty-in-end
prog: END { print "<" $0 ">", NF, NR }
stdin: last line
out: <> 0 1

# fflush() and fflush("") flush everything (deliberate: fflush() once
# took $0 as the name, and an empty one was fatal); a name not open is -1.
=== manual-fflush-without-a-name-flushes-everything
prog: { print fflush(), fflush(""), fflush($0), fflush("/dev/stdout") }
stdin: not a stream
out: 0 0 -1 0

=== manual-print-to-dash-writes-a-file
prog: BEGIN { print "into a file" > "-" }
expect -: into a file

=== manual-getline-from-dash-reads-stdin
prog: BEGIN { getline line < "-"; print "got " line }
stdin: q
out: got q

=== manual-begin-record-splits-into-characters
prog: BEGIN { $0 = "a b"; print NF } { $0 = "a b"; print NF }
stdin: x
out<<END
3
2
END

=== manual-nf-assignment-rebuilds-on-the-next-field-assignment
prog: { NF = 2; print; $1 = $1; print }
stdin: a b c
out<<END
a b c
a b
END

=== manual-string-constant-compares-as-string
prog: { print ($1 == 10), ($1 == "10.0"), ($1 < 9), ("10" < "9"), (10 < 9) }
stdin: 10.0
out: 1 1 0 1 0

=== manual-dynamic-regex-loses-single-backslash
prog: BEGIN { print ("axb" ~ "a\.b"), ("axb" ~ "a\\.b"), ("a.b" ~ "a\\.b") }
out: 1 0 1

# close has a value (deliberate: it was a statement alone).
=== manual-close-has-a-value
prog: BEGIN { print "x" > "f"; print close("f"), close("f"); print "y" | "cat"; close "cat" }
out<<END
0 -1
y
END

# Deliberately changed: length of an array was the error of an array read
# as a value; it is now the number of its elements.
=== manual-length-of-an-array-counts-its-elements
prog: BEGIN { a[1]; a[2]; print length(a) }
out: 2

=== manual-comparison-in-print-needs-parentheses
prog: BEGIN { print 1 > 2; print (1 > 2) }
out: 0
expect 2: 1

=== manual-substr-start-below-one
prog: BEGIN { print substr("hello", 0, 2), substr("hello", -1, 3) }
out: he hel

=== manual-sixteen-bit-differences
prog: BEGIN { printf "%x %d\n", 65536, 2^31; s = sprintf("%30000s", "") s; print length(s); print length(s s) }
out<<END
10000 2147483648
30000
60000
END
out@krell<<END
0 2147483647
30000
END
err~@krell: ^krell: out of space concatenating {16}\.\.\. and {16}\.\.\.\n source line number 1\n$
status@krell: 2

# The sign of a NaN is the processor's: -nan on x86-64.
=== manual-math-errors-pass-in-krell32
prog: BEGIN { print log(-1), sqrt(-1), exp(1000), exp(-1000) }
builds: krell32
out~: ^-?nan -?nan inf 0\n$

=== manual-sixteen-bit-record-limit
prog: BEGIN { for (i = 0; i < 40; i++) printf "%1000s", "" > "big"; print "" > "big"; close("big"); getline line < "big"; print length(line) }
out: 40000
out!@krell:
err@krell<<END
PROG: out of memory in readrec 1
 source line number 1
END
status@krell: 2

# --- the EXAMPLES section

=== manual-example-long-lines
prog: length > 72 { print $1 }
stdin<<END
short line
long-line-of-seventy-three-bytes .......................................x
exactly-seventy-two-bytes .............................................x
END
out: long-line-of-seventy-three-bytes

=== manual-example-passwd
args: -F:
prog<<END
$3 > 100 { n++; print $1 }
    END { print n }
END
stdin<<END
root:x:0:0::/root:/bin/sh
ada:x:1000:1000::/home/ada:/bin/sh
daemon:x:1:1::/:/bin/false
bob:x:1001:1001::/home/bob:/bin/sh
END
out<<END
ada
bob
2
END

=== manual-example-sum-by-key
prog<<END
{ s[$1] += $2 }
    END { for (k in s) print k, s[k] | "sort" }
END
stdin<<END
b 2
a 1
b 3
c 0.5
END
out<<END
a 1
b 5
c 0.5
END

=== manual-example-between-markers
prog<<END
/^BEGIN DATA$/, /^END DATA$/ {
    if ($0 !~ /^(BEGIN|END) DATA$/) print }
END
stdin<<END
before
BEGIN DATA
one
two
END DATA
after
END
out<<END
one
two
END

=== manual-example-swap-fields
prog: BEGIN { OFS = "\t" } { t = $1; $1 = $2; $2 = t; print }
stdin: a   b  c
out!: b\ta\tc\n

=== manual-example-number-paragraphs
prog<<END
BEGIN { RS = ""; ORS = "\n\n" }
    { print NR ": " $0 }
END
stdin<<END


first paragraph
two lines

   
still the second: a line of blanks does not end it


third
END
out<<END
1: first paragraph
two lines

2:    
still the second: a line of blanks does not end it

3: third

END

# --- the DIAGNOSTICS section

=== manual-diagnostics-syntax-error-in-a-function
args: -f p.awk
file p.awk<<END
function f(a) {
x = 1 + * 2
END
err!: PROG: parse error at source line 2 in function f\n context is\n\tx = 1 + >>>  * <<<  2\nPROG: illegal statement at source line 3 in function f\n\tmissing }\n
status: 2

