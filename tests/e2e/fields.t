# Fields: splitting by each separator, lazy splitting with the separator of
# the moment the record was read, rebuilding $0, NF, the field table.

=== default-separator-collapses-white-space
prog: { print NF ":" $1 ":" $2 ":" }
stdin!:   a\tb \n\n   \n
out<<END
2:a:b:
0:::
0:::
END

=== colon-separator
args: -F:
prog: { printf "%d", NF; for (i = 1; i <= NF; i++) printf " [%s]", $i; print "" }
stdin<<END
a::b
a:

 a : b
END
out<<END
3 [a] [] [b]
2 [a] []
0
2 [ a ] [ b]
END

=== tab-separator-keeps-empty-fields
args: -F '\t'
prog: { print NF, $3 }
stdin!: a\t\tc\n
out: 3 c

=== one-metacharacter-is-literal
prog: BEGIN { FS = "." } { print NF, $2 }
stdin: a.b.c
out: 3 b

=== empty-separator-splits-characters
prog: BEGIN { FS = "" } { print NF, $1, $3 }
stdin: abc
out: 3 a c

=== regex-separator-leading-gives-empty-field
prog: BEGIN { FS = "[ :]+" } { print NF; for (i = 1; i <= NF; i++) print "[" $i "]" }
stdin: : a:: b :
out<<END
4
[]
[a]
[b]
[]
END

=== regex-separator-caret-matches-once
prog: BEGIN { FS = "^x" } { print NF, $1 "|" $2 }
stdin: xaxb
out: 2 |axb

=== regex-separator-empty-record
prog: BEGIN { FS = ",+" } { print NF }
stdin!: \n,\n
out<<END
0
2
END

=== fs-changed-in-action-applies-to-next-record
prog: { FS = ":"; print $1 }
stdin<<END
a:b c
d:e f
END
out<<END
a:b
d
END

=== fs-change-before-first-field-use-still-late
prog: NR == 1 { FS = ":" } NR == 1 { print $2 } NR == 2 { print $2 }
stdin<<END
a:b c
d:e f
END
out<<END
c
e f
END

=== dollar0-assigned-in-begin-is-split-into-characters
prog: BEGIN { $0 = "a b"; print NF; print $2 "|" }
out<<END
3
 |
END

=== dollar0-assigned-after-a-record-uses-its-separator
prog: { $0 = "x y"; print NF, $2 }
stdin: a
out: 2 y

=== dollar0-in-begin-is-empty
prog: BEGIN { print "<" $0 ">", NF; $3 = "c"; print; print NF }
out<<END
<> 0
  c
3
END

=== assign-beyond-nf-extends
prog: BEGIN { OFS = "-" } { $5 = "x"; print; print NF; print "<" $4 ">" }
stdin: a b c
out<<END
a-b-c--x
5
<>
END

=== assign-field-seven-on-three
prog: { $7 = "g"; print NF; print }
stdin: a b c
out<<END
7
a b c    g
END

=== dollar1-assigned-itself-rebuilds
prog: BEGIN { OFS = ":" } { $1 = $1; print }
stdin!:   a   b\tc  \n
out: a:b:c

=== nf-lowered
prog: { NF = 2; print; $1 = $1; print; print $3 }
stdin: a b c d
out<<END
a b c d
a b
c
END

=== nf-raised-then-field-assigned
prog: BEGIN { OFS = "," } { NF = 5; $1 = $1; print }
stdin: a b
out: a,b,,,

=== fields-above-last-do-not-leak-to-next-record
prog: NR == 1 { NF = 6; $5 = "x"; NF = 2 } NR == 2 { print NF, "<" $5 ">" }
stdin<<END
a b c
p q
END
out: 2 <>

=== numeric-fields-compare-as-numbers
prog: { print ($1 < $2), ($3 < $4), ($1 < "9") }
stdin: 10 9 abc abd
out: 0 1 1

=== numeric-field-forms
prog: { for (i = 1; i <= NF; i++) printf "%s", ($i == $i + 0) ? "n" : "s"; print "" }
stdin: 1 -0 +7 1e5 .5 12abc 0x1A inf 1e . +
out: nnnnnssssss

=== reading-far-field-does-not-change-nf
prog: { x = $250; print NF, "<" x ">" }
stdin: a b
out: 2 <>

=== million-field-assignment
prog: { $1000000 = "x"; print NF, length($0) }
stdin: a b
out: 1000000 1000002
# the 16-bit build keeps the low 16 bits of a field number
out@krell: 16960 16962

=== negative-field-is-fatal
prog: { print $(-1) }
stdin: a
err~: ^PROG: trying to access field -1\n
status: 2

=== field-numbers-truncate
prog: { print $1.9, $(NF - 0.5) }
stdin: a b c
out: a b

=== record-number-kept-after-field-assignment
prog: { $2 = "x"; print $0 + 0 }
stdin: 7 y
out: 7

=== numeric-record
prog: { print ($0 < 10) }
stdin<<END
9
 10
abc
END
out<<END
1
0
0
END

=== nf-in-end-after-last-record
prog: END { print NF, "<" $0 ">" }
stdin: a b c
out: 0 <>

=== trace-lines-for-fields
args: -d
prog: { x = $2 }
stdin: a b
out~: field 0 \(0\): \|a b\|\nfield 1 \(1\): \|a\|\nfield 2 \(2\): \|b\|\n

=== huge-nf-rebuild-is-an-error-not-a-crash
prog: { NF = 3e9; $1 = "b"; print }
stdin: a
err~: ^PROG: out of space creating \d+ fields\n
status: 2

=== huge-nf-alone-leaves-the-record
prog: { NF = 3e9; print; print NF }
stdin: a b
out<<END
a b
3000000000
END

=== trace-lines-for-rebuild
args: -d
prog: { $1 = "x"; print }
stdin: a b
out~: \ngetsval 0x[0-9a-f]+: 1 = "x \(0x[0-9a-f]+\)", t=102\ngetsval 0x[0-9a-f]+: 2 = "b \(0x[0-9a-f]+\)", t=106\nin recbld inputFS= , fldtab\[0\]=0x[0-9a-f]+\nin recbld inputFS= , fldtab\[0\]=0x[0-9a-f]+\nrecbld = \|x b\|\n

=== field-handed-out-before-the-split-is-cleared
# sub takes $5 before the record is split, then assigns it once NF reaches it.
prog: NR == 1 { sub(/^/, (NF = 9) "", $5) } NR == 2 { NF = 5; $1 = $1; print "<" $0 ">" }
stdin<<END
a b c
p q
END
out: <p q   >

=== many-fields-assigned-above-last-do-not-leak
prog: NR == 1 { NF = 40; for (i = 4; i <= 40; i++) $i = i; NF = 2 } NR == 2 { print NF, "<" $4 $17 $40 ">" }
stdin<<END
a b c
p q
END
out: 2 <>

# A field's number is found when something first needs it; an assignment
# or a new split in between decides what the text is.
=== deferred-number-copied-by-assignment
prog: { x = $1; print (x == 10) }
stdin: 1e1
out: 1

=== deferred-number-passed-to-function
prog: function f(a) { return a == 10 } { print f($1), f($2) }
stdin: 10.0 10x
out: 1 0

=== deferred-number-of-record
prog: { print ($0 == 3), ($0 < 10) }
stdin:  3 
out: 1 1

=== deferred-number-printf-char
prog: { printf "%c%c\n", $1, $2 }
stdin: 65 65x
out: A6

=== deferred-number-dropped-by-string-assignment
prog: { $1 = "1e1"; sub(/a/, "", $2); $3 = $3; print ($1 == 10), ($2 == 5), ($3 == 7) }
stdin: 5 5.0a 7.0
out: 0 0 1

=== deferred-number-after-resplit
prog: { x = $2; $0 = "a 1e1"; print ($2 == 10), (x == 10) }
stdin: a 10
out: 1 1

=== deferred-number-sum-and-compare-fields
prog: { s += $2; if ($2 > $3) n++ } END { print s, n }
stdin<<END
1 2.5 10
2 -3 -4
3 .5e1 x
END
out: 4.5 1

# Blank splitting tests eight bytes at a time for a separator: other
# control bytes, bytes above 127 and fields longer than eight stay whole.
=== blank-split-keeps-other-bytes-whole
prog: { for (i = 1; i <= NF; i++) printf "[%s]", $i; print NF }
stdin!: a\rb\x01c  \x0bd\x7f\xffverylongfieldtext\tend \n \t12345678 123456789\n
out!: [a\rb\x01c][\x0bd\x7f\xffverylongfieldtext][end]3\n[12345678][123456789]2\n

# $i with i a variable and $NF take their field straight from the table,
# splitting first; a number below 1 or beyond the table goes the long way.
=== field-number-from-variable-and-nf
prog: { i = 2; j = "3"; k = 1.9; print $i, $j, $k, $NF; NF = 2; print $NF; i = 40; print "[" $i "]", NF }
stdin: a b c d
out<<END
b c a d
b
[] 2
END

=== field-variable-zero-then-negative
prog: { i = 0; print $i; i = -1; print $i }
stdin: x  y
out: x  y
err~: ^PROG: trying to access field -1\n
status: 2

=== field-variable-beyond-the-table
prog: { i = 1000; $i = "z"; print NF; i = 999; print "[" $i "]" }
stdin: a
out<<END
1000
[]
END

=== rebuild-joins-numbers-with-a-long-separator
prog: BEGIN { OFS = "--"; CONVFMT = "%.2f" } { $2 = 3.14159; $4 = 10; print; print length($0) }
stdin: a b c
out<<END
a--3.14--c--10
14
END

=== rebuild-with-empty-separator
prog: BEGIN { OFS = "" } { $1 = $1; print }
stdin: a b c
out: abc

# A record ended by a one-byte RS other than newline may hold newlines,
# which end fields as the one-character FS does.
=== one-character-separator-and-newline-in-record
prog: BEGIN { RS = ";"; FS = "," } { print NF ": " $1 "|" $2 "|" $3 }
stdin!: a,b\nc;d,e
out<<END
3: a|b|c
2: d|e|
END

# Reading $1 of a long record may split it only that far; whatever needs
# more (NF, a field further on, a write to any field, the record assigned)
# sees the whole record split as always. The first record is split whole.
=== field-read-then-field-written
prog: NR == 1 { n = NF; next } { a = $1; $5 = "w"; print a, $0, NF }
stdin<<END
a b c d e f g h i j k l
1 2 3 4 5 6 7 8 9 10 11 12
END
out: 1 1 2 3 4 w 6 7 8 9 10 11 12 12

=== field-read-then-nf
prog: NR == 1 { n = NF; next } { a = $1; print a, NF, $NF }
stdin<<END
a b c d e f g h i j k l
1 2 3 4 5 6 7 8 9 10 11 12 13
END
out: 1 13 13

=== field-read-beyond-a-short-record
prog: NR == 1 { n = NF; next } { print "[" $2 "|" $3 "]" }
stdin<<END
a b c d e f g h i j k l
1 2 3 4 5 6 7 8 9 10 11 12
x y
z
END
out<<END
[2|3]
[y|]
[|]
END

=== field-read-then-record-assigned
prog: NR == 1 { n = NF; next } { x = $1; $0 = "new " $2; print x, $1, $2, NF }
stdin<<END
a b c d e f g h
i j k l m n o p
END
out: i new j 2
