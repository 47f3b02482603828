# match, ~ and !~, split, sub and gsub.

# --- match and the match operators

=== match-sets-rstart-and-rlength
prog<<END
BEGIN {
    print match("foobar", /o+/), RSTART, RLENGTH
    print match("abc", /x/), RSTART, RLENGTH
    print match("abc", /x*/), RSTART, RLENGTH
    print match("xxab", "a" "b"), RSTART, RLENGTH
    print match("ab", "^b"), RSTART, RLENGTH
    print match(12345, 34), RSTART, RLENGTH
    print match("aaa", /a*$/), RSTART, RLENGTH
}
END
out<<END
2 2 2
0 0 -1
1 1 0
3 3 2
0 0 -1
3 3 2
1 1 3
END

=== match-operators-static-and-dynamic
prog<<END
BEGIN {
    re = "^a.c$"
    print ("abc" ~ "b"), ("abc" !~ "b"), ("xab" ~ /^a/), ("xab" !~ /^a/)
    print ("abc" ~ re), ("abbc" ~ re), ("a+c" ~ "a.c"), (1.5 ~ /\./)
}
END
out<<END
1 0 0 1
1 0 1 1
END

=== match-operator-on-records
prog: $0 ~ /^b/ { print NR ": " $0 } $2 !~ "x" { print "no x: " $2 }
stdin<<END
bob x
alice y
END
out<<END
1: bob x
no x: y
END

=== match-empty-constant-expression-is-an-error
prog: BEGIN { print "abc" ~ "" }
err~: ^PROG: empty regular expression
status: 2

=== match-empty-dynamic-expression-is-an-error
prog: BEGIN { e = ""; print "abc" ~ e }
err~: ^PROG: empty regular expression
status: 2

# The subject is taken before the expression is evaluated, and the offset
# of match() is computed before anything is released.
=== match-subject-changed-by-expression
prog<<END
function f() { s = "zzzab"; return "ab" }
function g() { delete a; return "b" }
function h() { t = "x"; return "c" }
BEGIN {
    s = "xyz"; print (s ~ (s = "a")), s
    s = "ab"; print match(s, f()), RSTART, RLENGTH, s
    a[1] = "abc"; print match(a[1], g()), RSTART, RLENGTH, (1 in a)
    t = sprintf("%400sc", ""); print match(t, h()), RSTART, RLENGTH, t
}
END
out<<END
0 a
1 1 2 zzzab
2 2 1 0
401 401 1 x
END

# --- split

=== split-modes-and-edges
prog<<END
function show(n, a,    i, s) {
    s = n ":"
    for (i = 1; i <= n; i++) s = s " [" a[i] "]"
    print s
}
BEGIN {
    show(split("  a b  ", a), a)
    show(split("", a), a)
    show(split("", a, /x/), a)
    show(split("a:b:", a, ":"), a)
    show(split("a\nb", a, ":"), a)
    show(split("a.b", a, "."), a)
    show(split("a|b", a, "|"), a)
    show(split("a1b22c", a, /[0-9]+/), a)
    show(split("ab", a, /x*/), a)
    show(split("12a", a, ""), a)
    show(split("a--b---c", a, "-+"), a)
    show(split("", a, "ab"), a)
    show(split(",a,b,", a, /,/), a)
    show(split(" a\tb\nc ", a, " "), a)
    show(split("a b\tc", a, "\t"), a)
    show(split("abc", a, "abc"), a)
}
END
out<<END
2: [a] [b]
0:
1: []
3: [a] [b] []
2: [a] [b]
2: [a] [b]
2: [a] [b]
3: [a] [b] [c]
1: [ab]
3: [1] [2] [a]
3: [a] [b] [c]
0:
4: [] [a] [b] []
3: [a] [b] [c]
2: [a b] [c]
2: [] []
END

# One-character separators found eight bytes at a time: pieces of every
# length around a word, a separator or newline on each byte of a word, a
# byte above 127 as the separator, and a subject that ends in one.
=== split-on-one-character-at-every-offset
prog<<END
BEGIN {
	for (len = 0; len <= 17; len++) {
		s = ""
		for (i = 0; i < len; i++) s = s "x"
		r = r split(s ";" s "\n" s ";", a, ";") length(a[1]) length(a[2]) length(a[3]) " "
	}
	print r
	n = split("\300a\300bcdefghij\300", b, "\300")
	print n, b[2], b[3], "[" b[4] "]"
}
END
out<<END
4000 4111 4222 4333 4444 4555 4666 4777 4888 4999 4101010 4111111 4121212 4131313 4141414 4151515 4161616 4171717 
4 a bcdefghij []
END

# The -d trace names the subject, the array and the separator text: FS
# when none is given, "(regexpr)" for a literal.
=== split-debug-trace
args: -d
prog: BEGIN { split("a b", arr); split("p:q", arr, ":"); split("x", arr, /y/); FS = ","; split("", arr); split("uv", arr, "") }
out~: \nsplit: s=\|a b\|, a=arr, sep=\| \|\n(.*\n)*split: s=\|p:q\|, a=arr, sep=\|:\|\n(.*\n)*split: s=\|x\|, a=arr, sep=\|\(regexpr\)\|\n(.*\n)*split: s=\|\|, a=arr, sep=\|,\|\n(.*\n)*split: s=\|uv\|, a=arr, sep=\|\|\n

=== split-uses-current-fs
prog<<END
BEGIN {
    FS = ","; print split("a,b c", a), a[1]
    FS = ",+"; print split("a,,b", a), a[2]
    FS = "\t"; print split("a b\tc", a), a[1]
    FS = ""; print split("xyz", a), a[3]
}
END
out<<END
2 a
2 b
2 a b
3 z
END

=== split-element-numeric-flags
prog<<END
BEGIN {
    split("3 x 10 1e1 .5", a)
    print (a[1] < 10), (a[2] < 10), (a[3] < 9), (a[4] == 10), (a[5] < 1)
    split("12a", c, "")
    print (c[2] < 10), (c[3] < 10), c[1] + c[2]
    split("abc", d, /b/); split("", d, /x/)
    print (d[1] == 0), (d[1] == "")
    split("007 123456789012345 12345678901234567 -5 +3", e)
    print e[1] + 0, e[2] + 0, e[3] + 0, (e[4] < 0), (e[5] == 3), (e[1] == 7)
}
END
out<<END
1 0 0 1 1
1 0 3
0 1
7 123456789012345 12345678901234568 1 1 1
END

=== split-replaces-old-contents
prog<<END
BEGIN {
    a[9] = 1; a["k"] = 2
    print split("x y", a), (9 in a), ("k" in a), (2 in a), (3 in a)
}
END
out: 2 0 0 1 0

=== split-into-parameter-hands-array-back
prog<<END
function f(p) { return split("a b c", p) }
function g(q,    loc) { split("u:v", loc, ":"); return loc[2] }
BEGIN { n = f(x); print n, x[1], x[3], g() }
END
out: 3 a c v

# After a continuation match the automaton's start state is put back: the
# same literal still sees ^ at the start of the next subject.
=== split-restores-anchor-of-its-automaton
prog<<END
BEGIN {
    for (i = 0; i < 2; i++) {
        n = split(i ? "aXa" : "aaa", a, /^a/); print n, "[" a[1] "]", "[" a[2] "]"
        n = split(i ? "bYb" : "bbb", a, "^b+"); print n, "[" a[1] "]", "[" a[2] "]"
    }
}
END
out<<END
2 [] [aa]
2 [] []
2 [] [Xa]
2 [] [Yb]
END

=== split-subject-or-separator-in-the-array-it-fills
prog<<END
function f() { s = "zz"; return ":" }
function g() { delete b; return ":" }
BEGIN {
    a[1] = "x y z"; n = split(a[1], a); print n, a[1], a[3]
    a[1] = ":"; n = split("p:q", a, a[1]); print n, a[1], a[2]
    a[1] = sprintf("%300s:w", "v"); a[2] = ":"; n = split(a[1], a, a[2]); print n, length(a[1]), a[2]
    s = "a:b"; n = split(s, c, f()); print n, c[1], c[2], s
    b[1] = "p:q"; n = split(b[1], c, g()); print n, c[1], c[2], (1 in b)
}
END
out<<END
3 x z
2 p q
2 300 w
2 a b zz
2 p q 0
END

=== split-into-symtab-is-fatal
prog: BEGIN { x = 1; split("a b", SYMTAB) }
err~: ^PROG: can't split into SYMTAB; it holds the global variables\.
status: 2

=== split-into-symtab-through-parameter-is-fatal
prog: function f(p) { split("a", p) } BEGIN { f(SYMTAB) }
err~: ^PROG: can't split into SYMTAB; it holds the global variables\.
status: 2

# --- sub and gsub

=== sub-and-gsub-results
prog<<END
BEGIN {
    s = "banana"; n = sub(/a/, "[&]", s); print n, s
    s = "banana"; n = sub(/x/, "[&]", s); print n, s
    s = "banana"; n = gsub(/a/, "x", s); print n, s
    s = "aaa"; n = gsub(/^a/, "x", s); print n, s
    s = "ab"; n = gsub(/$/, "!", s); print n, s
    s = "abc"; n = gsub(/b*/, "-", s); print n, s
    s = "abc"; n = gsub(/x*/, "-", s); print n, s
    s = "ab"; n = gsub(/b*/, "-", s); print n, s
    s = ""; n = gsub(/x*/, "-", s); print n, s
    s = "banana"; n = gsub(/a/, "&&", s); print n, s
    s = "abbbc"; n = sub("b+", "X", s); print n, s
    s = "abc"; n = sub(".", "X", s); print n, s
    s = "a1b22"; re = "[0-9]+"; n = gsub(re, "#", s); print n, s
    s = "xxx"; n = gsub("^x", "y", s); print n, s
    s = "aaa"; n = gsub(/a/, "", s); print n, "[" s "]"
}
END
out<<END
1 b[a]nana
0 banana
3 bxnxnx
1 xaa
1 ab!
3 -a-c-
4 -a-b-c-
2 -a-
1 -
3 baanaanaa
1 aXc
1 Xbc
2 a#b#
1 yxx
3 []
END

# Replacement characters (after the string literal's own escapes):
# \& gives &, \\& a backslash and the match, \\\& gives \&, \q stays \q,
# \\q stays \\q, a final backslash stays.
=== sub-replacement-escapes
prog<<END
BEGIN {
    r[1] = "\\&"; r[2] = "\\\\&"; r[3] = "\\\\\\&"; r[4] = "\\q"
    r[5] = "\\\\q"; r[6] = "x\\"; r[7] = "<&>"; r[8] = "\\"
    for (i = 1; i <= 8; i++) { s = "abc"; sub(/b/, r[i], s); print s }
    s = "abc"; gsub(/[ac]/, "\\\\&", s); print s
}
END
out<<END
a&c
a\bc
a\&c
a\qc
a\\qc
ax\c
a<b>c
a\c
\ab\c
END

=== sub-and-gsub-update-record-and-fields
prog<<END
{ n = gsub(/o/, "0"); print n, $0, $2, NF }
{ sub(/ /, ""); print $0, NF, $1 }
{ gsub(/0/, "x", $2); print $0, NF }
{ OFS = ":"; n = gsub(/x/, "y", $1); print n, $0; n = gsub(/b/, "B", $1); print n, $0 }
END
stdin: foo boo zoo
out<<END
6 f00 b00 z00 b00 3
f00b00 z00 2 f00b00
f00b00 zxx 2
0:f00b00 zxx
1:f00B00:zxx
END

=== sub-field-target-rebuilds-with-ofs
prog: BEGIN { OFS = "-" } { n = gsub(/a/, "x", $2); print n, $0, NF }
stdin: a  aa a
out: 2-a-xx-a-3

=== sub-other-targets
prog<<END
BEGIN {
    a["k"] = "aaa"; n = gsub(/a/, "b", a["k"]); print n, a["k"]
    n = gsub(/x*/, "-", u); print n, u
    x = 3.5; n = sub(/\./, ",", x); print n, x
    n = sub(/b/, "B", $0); print n, "[" $0 "]", NF
}
{ n = sub(/q/, "r s"); print n, $0, NF, $3 }
END
stdin: p q
out<<END
3 bbb
1 -
1 3,5
0 [] 0
1 p r s 3 s
END

=== sub-long-results-grow-the-buffer
prog<<END
BEGIN {
    s = sprintf("%5000s", ""); n = gsub(/ /, "ab", s); print n, length(s), substr(s, 9997)
    t = sprintf("%3000sx", ""); n = sub(/x/, t, t); print n, length(t)
}
END
out<<END
5000 10000 abab
1 6001
END

# The target's value is taken first; a replacement that changes the target
# or deletes the array it lives in, or evicts the expression's automaton
# from the cache, changes nothing in the result.
=== sub-target-changed-by-other-operands
prog<<END
function f() { delete arr; return "X" }
function g() { s = "zzz"; return "X" }
function h(    i) { for (i = 0; i < 40; i++) if ("x" ~ ("y" i)) print "?"; return "Z" }
function k() { t = "q"; return "a" }
BEGIN {
    arr[1] = "banana"; n = sub(/a/, f(), arr[1]); print n, (1 in arr)
    s = "banana"; n = gsub(/a/, g(), s); print n, s
    s = "aXbXc"; re = "X"; n = gsub(re, h(), s); print n, s
    t = "banana"; n = gsub(k(), "o", t); print n, t
    u = sprintf("%300sa", ""); n = sub(/a/, g() g(), u); print n, length(u)
}
END
out<<END
1 0
3 bXnXnX
2 aZbZc
3 bonono
1 302
END

=== gsub-restores-anchor-of-its-automaton
prog<<END
BEGIN {
    for (i = 0; i < 2; i++) {
        s = "aaa"; n = gsub(/^a/, "x", s); print n, s
        s = "bbb"; n = gsub("^b", "y", s); print n, s
    }
}
END
out<<END
1 xaa
1 ybb
1 xaa
1 ybb
END

# Empty matches: anchors on an empty subject, an empty match right after a
# non-empty one (not replaced), & of an empty match, and sub's empty match
# at either end.
=== gsub-empty-matches-and-anchors
prog<<END
BEGIN {
    s = ""; n = gsub(/^/, "x", s); print n, "[" s "]"
    s = ""; n = gsub(/$/, "x", s); print n, "[" s "]"
    s = "abc"; n = gsub(/^/, "-", s); print n, "[" s "]"
    s = "abc"; n = gsub(/b*$/, "-", s); print n, "[" s "]"
    s = "baaac"; n = gsub(/a*/, "-", s); print n, "[" s "]"
    s = "baaa"; n = gsub(/a*/, "-", s); print n, "[" s "]"
    s = "hello"; n = gsub(/l*/, "[&]", s); print n, "[" s "]"
    s = "abc"; n = sub(/x*/, "-", s); print n, "[" s "]"
    s = "abc"; n = sub(/$/, "-", s); print n, "[" s "]"
    s = ""; n = sub(/a/, "-", s); print n, "[" s "]"
}
END
out<<END
1 [x]
1 [x]
1 [-abc]
1 [abc-]
3 [-b-c-]
2 [-b-]
4 [[]h[]e[ll]o[]]
1 [-abc]
1 [abc-]
0 []
END

# The start of substr is an element that the length's evaluation deletes
# (split empties the array): the start keeps the value it had when it was
# evaluated.
=== substr-start-element-deleted-by-the-length
prog: BEGIN { B[3,2] = 2; C[1] = 2; print "[" substr("abc", B[3,2], split("9", B, "[ab]")) "]", "[" substr("abcd", C[1], split("x y", C)) "]" }
out: [b] [bc]
