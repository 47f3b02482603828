# Texts keep their length beside them: every store that makes or changes
# a text must leave a length that length(), substr, index, concatenation
# and output can trust. Each case changes a text one way and then reads
# its length back through every reader.

=== lengths-after-every-kind-of-store
prog<<END
function show(tag, s) { printf "%s %d %d [%s] %d\n", tag, length(s), index(s s, "|"), substr(s, length(s)), length(s "") }
BEGIN {
	x = "abc"; show("assign", x)
	x = x "de|"; show("append", x)
	x = 12.5; show("number", x)
	x = x ""; show("number-as-text", x)
	CONVFMT = "%.2f"; y = 3.14159; y = y "|"; show("convfmt", y); CONVFMT = "%.6g"
	s = "hello|world"; sub(/o/, "0000", s); show("sub", s)
	gsub(/0/, "", s); show("gsub", s)
	t = sprintf("%5s|%-3d", "ab", 7); show("sprintf", t)
	u = toupper(t); show("toupper", u)
	n = split("a|b,cc|d", parts, ","); show("split", parts[2])
	v = substr("abcdef|gh", 3); show("substr", v)
	w = v; v = "z"; show("copy", w)
}
END
out<<END
assign 3 0 [c] 3
append 6 6 [|] 6
number 4 0 [5] 4
number-as-text 4 0 [5] 4
convfmt 5 5 [|] 5
sub 14 9 [d] 14
gsub 10 5 [d] 10
sprintf 9 6 [ ] 9
toupper 9 6 [ ] 9
split 4 3 [d] 4
substr 7 5 [h] 7
copy 7 5 [h] 7
END

# The record and the fields: read, rebuilt, assigned, changed by sub.
=== record-lengths-through-every-change
prog<<END
{ print length(), length($0), substr($0, length($0)), length($2) }
{ $2 = "xyz"; print length(), $0 }
{ $0 = $0 "!"; print length(), NF }
{ sub(/a/, "AAAA"); print length($0), $1 }
END
stdin<<END
aa bb cc
END
out<<END
8 8 c 2
9 aa xyz cc
10 3
13 AAAAa
END

# A NUL ends a record's text: its length is that of the text before it.
# At the end of the input the record read last is empty.
=== record-with-a-nul-is-as-long-as-its-text
prog: { print length($0), length(), index($0 "|", "|") } END { print length($0) }
stdin!: ab\0cd\nxyz\n
out<<END
2 2 3
3 3 4
0
END
err~: ^PROG: NUL byte in input record 1

# x = x a b ...: x is read after a runs, as the concatenation would read
# it, and an operand after a that reads x reads the text before the
# assignment.
=== append-to-itself-reads-as-the-concatenation-does
prog<<END
function f() { x = "changed"; return "!" }
function g(s, i) { for (i = 0; i < 5; i++) s = s i; return s }
BEGIN {
	x = "a"; x = x f() "b"; print x
	y = "ab"; y = y "-" y; print y
	z = "q"; z = z z z; print z
	print g("p")
	n = 7; n = n "x"; print n, length(n)
	u = u "first"; print u
	for (i = 0; i < 3; i++) { s = s i; t = s; s = s "," }
	print s, t
}
END
out<<END
changed!b
ab-ab
qqq
p01234
7x 2
first
0,1,2, 0,1,2
END

=== append-to-an-array-parameter-is-an-error
prog: function h(a) { a = a "x" } BEGIN { z[1]; h(z) }
err<<END
PROG: can't read value of z; it's an array name.
 source line number 1
END
status: 2

# A long text built one byte at a time and walked one byte at a time: the
# work is linear, and krell stops at its 32767-byte limit.
=== long-text-built-and-walked-by-bytes
prog<<END
BEGIN {
	for (i = 0; i < 40000; i++)
		s = s substr("abcdefghij", i % 10 + 1, 1)
	for (i = 1; i <= length(s); i++)
		if (substr(s, i, 1) == "j")
			n++
	print length(s), n, index(s, "ja"), substr(s, 39990, 5)
}
END
out: 40000 4000 10 jabcd
out@krell!:
err~@krell: ^krell: out of space concatenating abcdefghijabcde\.\.\. and g\.\.\.\n source line number 3\n$
status@krell: 2
