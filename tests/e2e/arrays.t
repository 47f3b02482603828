# Arrays: subscripts joined with SUBSEP, elements made on reference, in,
# delete, the for-in loop (its order and its safety when the body changes
# the array), parameters turned into arrays, and SYMTAB.
#
# For-in order. The loop visits the table's buckets upward, each chain
# newest first. The bucket of a subscript is h % size, where h starts at 0
# and becomes c + 31*h for each byte c taken as a signed 8-bit value, in
# unsigned 32-bit arithmetic (krell32) or unsigned 16-bit arithmetic
# (krell). A table starts with 50 buckets; when it would hold more than
# 2 per bucket (the 101st element) it grows fourfold first, walking the old
# buckets upward, each chain from its head, pushing every cell onto the
# head of its new bucket, and only then takes the new element.

=== subscript-list-joins-with-subsep
prog<<END
BEGIN {
	a[1, 2] = "x"
	x = (1, 2) in a; y = ("1" SUBSEP "2") in a; z = (2, 1) in a
	print x, y, z
	for (k in a) print length(k), (k == "1\0342")
	SUBSEP = ":"
	b["p", "q", 3] = 1
	for (k in b) print k
	x = ("p", "q", 3) in b
	print x
}
END
out<<END
1 1 0
3 1
p:q:3
1
END

=== subscripts-are-strings-of-the-cell-rules
prog<<END
BEGIN {
	a[1] = "one"; print a["1"]
	a[0.1 + 0.2] = "conv"; print a["0.3"]
	a[1e6] = "big"; print a["1000000"]
	CONVFMT = "%.2g"; a[3.14159] = "pi"; print a["3.1"]
	x = "07"; a[x] = "text"; print (7 in a), ("07" in a)
}
END
out<<END
one
conv
big
pi
0 1
END

=== long-joined-subscript
prog<<END
BEGIN {
	s = "0123456789"
	for (i = 0; i < 6; i++) s = s s
	a[s, s, s] = 1
	for (k in a) print length(k), (k == s SUBSEP s SUBSEP s)
	print ((s, s, s) in a)
	delete a[s, s, s]
	n = 0; for (k in a) n++; print n
}
END
out<<END
1922 1
1
0
END

=== in-never-creates-reference-does
prog<<END
function count(arr,   k, n) { for (k in arr) n++; return n + 0 }
BEGIN {
	if ("k" in a) print "no"
	print count(a)
	if (a["k"] == "") print "empty"
	print count(a), ("k" in a)
}
END
out<<END
0
empty
1 1
END

=== new-element-is-both-zero-and-empty
prog: BEGIN { print (a[1] == 0), (a[1] == ""), length(a[1]) }
out: 1 1 0

=== delete-whole-single-and-missing
prog<<END
function count(arr,   k, n) { for (k in arr) n++; return n + 0 }
BEGIN {
	a[1]; a[2]; a[3]
	delete a[2]; print count(a), (2 in a)
	delete a["nope"]; print count(a)
	delete a; print count(a)
	a["again"] = 1; print count(a), a["again"]
}
END
out<<END
2 0
2
0
1 1
END

=== delete-the-element-that-holds-its-own-subscript
prog<<END
BEGIN {
	a["k"] = "k"; a["j"] = 1
	delete a[a["k"]]
	for (x in a) print x
}
END
out: j

# Keys 1..10 lie in buckets 0..7 ("2".."9", codes 50..57), 17 ("10":
# 48 + 31*49 = 1567) and 49 ("1"), so the order is 2 3 4 5 6 7 8 9 10 1.
=== for-in-deleting-current-visits-all-others-once
prog<<END
BEGIN {
	for (i = 1; i <= 10; i++) a[i] = i
	for (k in a) { s = s " " k; n++; delete a[k] }
	print s
	print n, (5 in a)
}
END
out<<END
 2 3 4 5 6 7 8 9 10 1
10 0
END

=== for-in-skips-elements-deleted-by-the-body
prog<<END
BEGIN {
	for (i = 1; i <= 10; i++) a[i] = i
	for (k in a) { s = s " " k; delete a[k + 1] }
	print s
}
END
out:  2 4 6 8 10 1

=== for-in-body-deletes-whole-array
prog<<END
BEGIN {
	for (i = 1; i <= 10; i++) a[i] = i
	for (k in a) { s = s " " k; delete a }
	print s
	for (k in a) print "left", k
}
END
out:  2

# An element deleted by the body frees its name, and a new element may
# take its place at once: the loop still reads the names it started with,
# in an inner loop over the same array too, and after split empties it
# (keys 1 2 3 are visited in the order 2 3 1, and 3 is gone).
=== for-in-names-outlive-deleted-elements
prog<<END
BEGIN {
	for (i = 1; i <= 6; i++) a["key" i] = i
	for (k in a) { delete a[k]; a["new" k] = 1; if (k ~ /^key/) n++; else bad++ }
	print n, bad + 0, length(a)
	for (i = 1; i <= 4; i++) b["b" i] = i
	for (k in b) for (j in b) { if (j != k) delete b[j]; pairs++ }
	print pairs, length(b)
	m = split("x y z", c)
	for (k in c) { s = s k; split("p q", c) }
	print s, length(c), c[1]
}
END
out<<END
6 0 6
4 1
21 2 p
END

# The body adds 300 elements on its first turn (the table grows to 200 and
# then 800 buckets); the loop still visits exactly the ten it started with,
# in their order at the start.
=== for-in-body-regrowing-table-visits-the-original-keys
prog<<END
BEGIN {
	for (i = 1; i <= 10; i++) a[i] = i
	for (k in a) {
		s = s " " k
		if (!added++) for (j = 100; j < 400; j++) a[j] = j
	}
	print s
	n = 0; for (k in a) n++; print n
}
END
out<<END
 2 3 4 5 6 7 8 9 10 1
310
END

=== for-in-body-deletes-and-readds
prog<<END
BEGIN {
	a["x"]; a["y"]
	for (k in a) { s = s " " k; if (k == "x") { delete a["y"]; a["y"] } }
	print s
}
END
out:  x y

=== for-in-break-continue-and-return
prog<<END
function first(arr,   k) { for (k in arr) return k; return "none" }
BEGIN {
	for (i = 1; i <= 5; i++) a[i]
	for (k in a) { if (k == 4) break; s = s k }
	print s
	for (k in a) { if (k % 2) continue; t = t k }
	print t
	print first(a), first(empty)
}
END
out<<END
23
24
2 none
END

# Buckets with 50 of them: "2" (code 50) 0; "d" (100) 0; "NR"
# (82 + 31*78 = 2500) 0; "FS" (83 + 31*70 = 2253) 3; "A" (65) 15;
# "abc" (99 + 31*(98 + 31*97) = 96354) 4 in krell32, while krell keeps
# 96354 mod 65536 = 30818, bucket 18. Bucket 0 holds NR d 2, newest first.
=== for-in-order-small-table
prog<<END
BEGIN {
	a["2"]; a["abc"]; a["d"]; a["FS"]; a["NR"]; a["A"]
	for (k in a) s = s " " k
	print s
}
END
out:  NR d 2 FS abc A
out@krell:  NR d 2 FS A abc

# Bytes above 127 count as negative: "\351" (233, so -23) hashes to
# 2^32 - 23, bucket 23, in krell32 and to 2^16 - 23, bucket 13, in krell
# (taken unsigned it would be bucket 33); "x" (120) is in 20, "P" (80) in 30.
=== for-in-order-high-bytes-are-signed
prog<<END
BEGIN {
	a["x"] = "x"; a["\351"] = "e-acute"; a["P"] = "P"
	for (k in a) s = s " " a[k]
	print s
}
END
out:  x e-acute P
out@krell:  e-acute x P

# w1 .. w105: the 101st insertion grows the table to 200 buckets before
# w101 goes in. Example of the reversal by growth: in krell32 w6 and w80
# share bucket 43 of 50 (chain w80 w6); walking that chain pushes w80, then
# w6, onto the head of bucket 143 of 200, which then reads w6 w80. In
# krell w80 hashes elsewhere (bucket 7 of 200) and shares it with nothing.
=== for-in-order-after-growth
prog<<END
BEGIN {
	for (i = 1; i <= 105; i++) a["w" i]
	for (k in a) s = s " " k
	print s
}
END
out:  w40 w41 w42 w43 w44 w45 w46 w47 w48 w49 w50 w51 w52 w53 w54 w55 w56 w57 w58 w59 w60 w61 w62 w63 w64 w65 w66 w67 w68 w69 w70 w71 w72 w73 w74 w75 w76 w77 w78 w79 w10 w11 w12 w13 w14 w15 w16 w17 w18 w19 w1 w2 w3 w4 w5 w6 w80 w7 w81 w8 w82 w9 w83 w84 w85 w86 w87 w88 w89 w100 w101 w102 w103 w20 w104 w21 w105 w22 w23 w24 w25 w26 w27 w28 w29 w90 w91 w92 w93 w94 w95 w96 w97 w98 w99 w30 w31 w32 w33 w34 w35 w36 w37 w38 w39
out@krell:  w80 w81 w82 w83 w100 w101 w84 w102 w85 w103 w86 w104 w87 w105 w88 w89 w20 w21 w22 w23 w24 w25 w26 w27 w28 w29 w90 w91 w92 w93 w94 w95 w96 w97 w98 w99 w30 w31 w32 w33 w34 w35 w36 w37 w38 w39 w40 w41 w42 w43 w44 w45 w46 w47 w48 w49 w50 w51 w52 w53 w54 w55 w56 w57 w58 w59 w1 w2 w3 w4 w5 w6 w7 w8 w60 w9 w61 w62 w63 w64 w65 w66 w67 w68 w69 w70 w71 w72 w73 w74 w75 w76 w77 w78 w79 w10 w11 w12 w13 w14 w15 w16 w17 w18 w19

=== parameter-holding-scalar-as-array
prog<<END
function setit(p) { p[1] = 2; return p[1] }
function loop(p,   k, n) { for (k in p) n++; return (n + 0) " " p }
function test(p) { return ((1) in p) }
function del(p) { delete p; return p }
function self(p,   k) { p[p] = 1; for (k in p) return k }
BEGIN {
	print setit(5)
	print loop("sc")
	print test(3)
	print del("kept")
	print self("me")
}
END
out<<END
2
0 sc
0
kept
me
END

=== symtab-walks-the-globals
prog<<END
BEGIN {
	myvar = 5
	for (k in SYMTAB) {
		if (k == "myvar") v = 1
		if (k == "$zero&null") z = 1
		if (k == "0") o = 1
		if (k == "NR") n = 1
	}
	print v, z, o, n
	print SYMTAB["myvar"], ("myvar" in SYMTAB)
	SYMTAB["myvar"] = 7; print myvar
}
END
out<<END
1 1 1 1
5 1
7
END

=== symtab-cannot-change-a-constant
prog: BEGIN { SYMTAB["1"] = 7; SYMTAB["hi "] = "no"; print 1, "hi" }
out: 1 hi

=== symtab-deletion-is-fatal
prog: BEGIN { x = 1; delete SYMTAB["x"] }
err<<END
PROG: can't delete from SYMTAB; it holds the global variables.
 source line number 1
END
status: 2

=== symtab-whole-deletion-through-parameter-is-fatal
prog<<END
function wipe(p) { delete p }
BEGIN { wipe(SYMTAB) }
END
err<<END
PROG: can't delete SYMTAB; it holds the global variables.
 source line number 1
END
status: 2

# An element held by an operator while another operand runs stays valid
# when that operand deletes it.
=== element-held-while-its-array-is-deleted
prog<<END
function wipe() { delete a; return "k" }
function drop() { delete a["k"]; return "k" }
BEGIN {
	a["k"] = "v"; b[wipe()] = a["k"]; print "[" b["k"] "]"
	a["k"] = "v"; print a["k"] drop()
	a["k"] = "v"; print (a["k"] == drop())
	n = 0; for (x in a) n++; print n
}
END
out<<END
[v]
vk
0
0
END

=== split-into-own-element
prog<<END
BEGIN {
	a[1] = "x y z"; n = split(a[1], a); print n, a[1], a[3]
	b[1] = ":"; n = split("p:q", b, b[1]); print n, b[1], b[2]
}
END
out<<END
3 x z
2 p q
END


# Elements named 1, 2, 3 ... made in that order (a[i], split) are kept
# apart from the buckets until the order is needed; their order must be
# that of a table that took them one by one from the start (b, which held
# another name first), through every growth, a new name and a deletion.
# Past 51200 names the 16-bit build's table has stopped growing.
=== for-in-order-of-numbered-elements-as-if-made-one-by-one
prog<<END
function order(arr, seq,   k, n) { for (k in arr) seq[++n] = k; return n }
function same(p, q,   ps, qs, n, i) {
	n = order(p, ps)
	if (n != order(q, qs)) return 0
	for (i = 1; i <= n; i++) if (ps[i] != qs[i]) return 0
	return 1
}
BEGIN {
	split("1 7 100 101 401 1601 6401 60000", sizes)
	for (j = 1; j in sizes; j++) {
		n = sizes[j]
		delete a; delete b; delete c
		b["x"]; delete b["x"]
		for (i = 1; i <= n; i++) { a[i] = i; b[i] = i }
		s = ""; if (n < 3000) for (i = 1; i <= n; i++) s = s " " i
		split(s, c)
		r = n " " same(a, b) " " (n >= 3000 || same(a, c))
		a["y"]; b["y"]; r = r " " same(a, b)
		delete a[int(n / 2) + 1]; delete b[int(n / 2) + 1]; r = r " " same(a, b)
		print r
	}
}
END
out<<END
1 1 1 1 1
7 1 1 1 1
100 1 1 1 1
101 1 1 1 1
401 1 1 1 1
1601 1 1 1 1
6401 1 1 1 1
60000 1 1 1 1
END

# An element held by an operand outlives its array's refill or deletion.
=== split-element-held-while-split-again
prog<<END
function refill() { split("p q", x); return "!" }
function wipe() { delete x; return "!" }
BEGIN {
	split("a b", x); print x[1] refill(), x[1]
	split("a b", x); print x[2] wipe(), length(x[2])
	split("a b", x); y[x[1]] = refill(); for (k in y) print k, y[k]
}
END
out<<END
a! p
b! 0
p !
END

# Pieces that look numeric compare as numbers, until given a new value.
=== split-elements-take-their-number-when-read
prog<<END
BEGIN {
	n = split("12 0 abc 1e3 0x1A -3.5 .5 07 +2 1.2.3 10", a)
	for (i = 1; i <= n; i++) s = s " " (a[i] < 9) (a[i] ? 1 : 0)
	print s
	split("12 3", b); b[1] = b[1] "0"; print (b[1] < 9)
	split("12 3", b); b[1] = b[2] b[2]; print (b[1] < 9)
	split("12 3", b); b[1]++; print b[1], (b[1] < 9)
	split("12 3", b); b[1] = 5; print (b[1] < 19)
	split("12 3", b); x = b[1]; print (x < 9)
	split("12 3", b); sub(/1/, "x", b[1]); print b[1], (b[1] < 9)
	split("65 abc", b); printf "%c%c\n", b[1], b[2]
}
END
out<<END
 01 10 01 01 11 11 11 11 11 11 01
1
1
13 0
1
0
x2 0
Aa
END

# A number subscript is the element of its text: 1.0 and 0.5 + 0.5 are "1".
=== numbered-subscripts-by-value
prog<<END
BEGIN {
	split("9 8 7", r); NR = 2
	print r[NR], r[NR + 1], r[1.0], r["1"], r[0.5 + 0.5], r[3e0]
	print ("01" in r), ("1" in r), (1 in r), (4 in r), (-0 in r)
	r[5] = "five"; print length(r[4]), r[5]
	m = 0; for (k in r) m++; print m
}
END
out<<END
8 7 9 9 9 7
0 1 1 0 0
0 five
5
END

# More names than the 16-bit build's table has room for at two a bucket.
=== many-names-found-deleted-and-made-again
prog<<END
BEGIN {
	for (i = 0; i < 60000; i++) a["k" i] = i
	for (i = 0; i < 60000; i += 3) delete a["k" i]
	for (i = 0; i < 60000; i++) if (("k" i) in a) { n++; s += a["k" i] }
	m = 0; for (k in a) m++
	print n, s, m
	for (i = 0; i < 60000; i += 3) a["k" i] = -i
	n = 0; for (k in a) { n++; t += a[k] }; print n, t
}
END
out<<END
40000 1200000000 40000
60000 600030000
END

# Subscripts of one hash: 16 blocks of "Aa" or "BB" give 65,536 names
# whose hash is the same in both builds, so they all fall into one chain.
# Names are found through an index keyed by a hash of its own, so this
# runs in a fraction of a second (the bench's collide task times it);
# here the counts, the lookups and deletions from the chain's middle and
# tail (the oldest names) must come out right, and for-in still visits
# every name once.
=== colliding-subscripts-are-counted
prog<<END
function key(i,   k, b) {
	k = ""
	for (b = 0; b < 16; b++) { k = k (i % 2 ? "BB" : "Aa"); i = int(i / 2) }
	return k
}
BEGIN {
	for (i = 0; i < 65536; i++) { n[key(i)]++; n[key(65535 - i)]++ }
	for (k in n) { c++; if (n[k] != 2) bad++ }
	print c, bad + 0
	for (i = 0; i < 65536; i += 2) delete n[key(i)]
	c = 0; for (k in n) c++
	for (i = 0; i < 65536; i++) m += key(i) in n
	print c, m, (key(0) in n), (key(65535) in n)
	for (i = 65535; i > 0; i -= 2) delete n[key(i)]
	c = 0; for (k in n) c++
	print c, length(key(1))
}
END
out<<END
65536 0
32768 32768 0 1
0 32
END
timeout: 90
