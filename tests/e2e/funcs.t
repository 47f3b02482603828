# User-defined functions: scalars by value, arrays by reference, missing
# parameters as locals, arrays made in the caller's variables, the frame
# stack, return values, the argument limit and the call errors.

=== recursion-150-deep-grows-the-frame-stack
args: -d
prog: function f(n) { return n ? 1 + f(n - 1) : 0 } BEGIN { print f(149) }
out~: \nstart exec of f, fp=150\n

=== deep-recursion-tens-of-thousands
prog<<END
function d(n) { return n ? 1 + d(n - 1) : 0 }
function sum(n, acc) { if (n == 0) return acc; return sum(n - 1, acc + n) }
BEGIN { print d(50000), sum(30000, 0) }
END
out: 50000 450015000
timeout: 60

=== runaway-recursion-names-the-function
prog<<END
function forever(n) {
	return forever(n + 1)
}
BEGIN { forever(0) }
END
err~: ^PROG: function forever calls itself too deeply\n source line number [0-9]+\n$
status: 2
timeout: 60

=== mutual-runaway-recursion-names-a-function
prog<<END
function ping(n) { return pong(n + 1) }
function pong(n) { return ping(n + 1) }
BEGIN { ping(0) }
END
err~: ^PROG: function (ping|pong) calls itself too deeply\n
status: 2
timeout: 60

=== missing-parameters-are-fresh-locals
prog<<END
function f(a, b) { b = b + 1; return a + b }
function g(x,   loc) { r = loc; loc = x; return r }
BEGIN { print f(2), f(2); print "[" g(1) "]" "[" g(2) "]" }
END
out<<END
3 3
[][]
END

=== scalar-arguments-are-copies
prog<<END
function change(v) { v = v "x"; return v }
{ s = "keep"; print change(s), s; print change($2), $2 }
END
stdin: a b
out<<END
keepx keep
bx b
END

=== array-arguments-are-references
prog<<END
function fill(arr, n,   i) { for (i = 1; i <= n; i++) arr[i] = i * i }
function drop(arr) { delete arr[2] }
function wipe(arr) { delete arr }
BEGIN {
	a["x"] = 1
	fill(a, 3); print a["x"], a[1], a[3]
	drop(a); print (2 in a)
	wipe(a); for (k in a) print "left", k
	print "done"
}
END
out<<END
1 1 9
0
done
END

# v, w and u are never subscripted in the main program, so they are
# plain variables until a call hands them an array.
=== function-makes-array-in-callers-variable
prog<<END
function fill(arr) { arr["x"] = 1 }
function show(arr,   k) { for (k in arr) print k, arr[k] }
function count(arr,   k, n) { for (k in arr) n++; return n }
function pass(p) { fill(p); return p["x"] }
function viasplit(p) { return split("a b c", p) }
function third(arr) { return arr[3] }
BEGIN {
	fill(v); show(v)
	print pass(w); show(w)
	print viasplit(u), third(u)
	fill(v); fill(v); print count(v)
	x = 5; fill(x); show(x)
}
END
out<<END
x 1
1
x 1
3 c
1
x 1
END

# A constant, a field, the record, an element or an expression has no
# variable to take the array: it is freed when the call returns, and the
# argument keeps its value.
=== array-not-handed-to-what-cannot-hold-it
prog<<END
function fill(arr,   k, n) { arr["x"] = 1; for (k in arr) n++; return n }
{
	print fill(1), 1
	print fill($1), $1
	print fill($0), $0
	print fill($1 $2), $1
	e["k"] = "v"; print fill(e["k"]), e["k"]
}
END
stdin: a b
out<<END
1 1
1 a
1 a b
1 a
1 v
END

=== element-argument-deleted-during-the-call
prog<<END
function f(p) { delete e; p[1] = 1; return p[1] }
BEGIN { e["k"] = "v"; print f(e["k"]); n = 0; for (k in e) n++; print n }
END
out<<END
1
0
END

=== no-return-value-equals-zero-and-empty
prog<<END
function none() { }
function bare() { return }
function ends(x) { x = 5 }
BEGIN {
	a = none() == 0; b = none() == ""; c = length(none())
	print a, b, c
	a = bare() == 0; b = bare() == ""; c = ends(1) == ""
	print a, b, c
}
END
out<<END
1 1 0
1 1 1
END

=== return-keeps-both-forms
prog<<END
function num() { return 1e6 }
function str() { return "10" }
function both() { return $1 }
{ print num(), (str() < 9), (both() == 3), both() }
END
stdin: 3.0
out: 1000000 1 1 3.0

=== arguments-are-evaluated-in-order-before-the-call
prog<<END
function show(tag) { printf "%s ", tag; return tag }
function three(a, b, c) { return a b c }
BEGIN { print three(show(1), show(2), show(3)) }
END
out: 1 2 3 123

=== recursion-with-local-arrays
prog<<END
function walk(n,   seen, k, c) {
	seen[n] = 1
	if (n > 0) c = walk(n - 1)
	for (k in seen) c++
	return c
}
BEGIN { print walk(300) }
END
out: 301

=== parameter-limit-counts-arguments-and-parameters
prog<<END
function f(a1,a2,a3,a4,a5,a6,a7,a8,a9,a10,a11,a12,a13,a14,a15,a16,a17,a18,a19,a20,a21,a22,a23,a24,a25,a26) { return a1 a24 "|" a25 }
BEGIN { print f(1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24) }
END
out: 124|

=== parameter-limit-exceeded-is-fatal
prog<<END
function f(a1,a2,a3,a4,a5,a6,a7,a8,a9,a10,a11,a12,a13,a14,a15,a16,a17,a18,a19,a20,a21,a22,a23,a24,a25,a26) { return a1 }
BEGIN { print f(1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25) }
END
err<<END
PROG: function f has 51 arguments, limit 50
 source line number 2
END
status: 2

=== extra-arguments-warn-and-run
prog<<END
function one(a) { return a }
BEGIN { print one(1, x = 2), x; print one(3, 4) }
END
out<<END
1 2
3
END
err<<END
PROG: function one called with 2 args, uses only 1
 source line number 2
PROG: function one called with 2 args, uses only 1
 source line number 2
END

=== calling-an-undefined-function-is-fatal
prog: BEGIN { print "before"; nosuch(1) }
out: before
err<<END
PROG: calling undefined function nosuch
 source line number 1
END
status: 2

=== function-as-argument-is-fatal
prog<<END
function g() { return 1 }
function f(x) { return x }
BEGIN { f(g) }
END
err~: ^PROG: can't use function g as argument in f\n
status: 2

=== exit-inside-a-call-then-calls-from-end
prog<<END
function down(n) { if (n == 0) exit 3; return down(n - 1) }
function twice(x) { return 2 * x }
BEGIN { down(120) }
END { print twice(21) }
END
out: 42
status: 3

# The -d trace of a call: the call, each argument evaluated in the caller's
# frame (name, number, string or "(array)", flags in octal), the body's run,
# parameter references, and the value handed back. A parameter that held a
# scalar announces its turning into an array; the caller's q receives it.
=== debug-trace-of-calls
args: -d
prog<<END
function f(a, b, c) { b["k"] = 1; return a "!" }
function show(p) { return p["k"] }
function g(p) { if (1 in p) return 1 }
BEGIN { r = f("s", q, 7); print r; print show(q); g(z) }
END
out~: \ncalling f, 3 args \(3 in defn\), fp=0\nevaluate args\[0\], fp=0:\nargs\[0\]: s  0\.000000 <s>, t=16\nevaluate args\[1\], fp=0:\nargs\[1\]: q 0\.000000 <>, t=7\nevaluate args\[2\], fp=0:\nargs\[2\]: 7 7\.000000 <7>, t=11\nstart exec of f, fp=1\narg\(1\), fp->nargs=3\n(.*\n)*making q into an array\n(.*\n)*arg\(0\), fp->nargs=3\n(.*\n)*finished exec of f, fp=1\n(.*\n)*f returns 0 \|s!\| 2\n(.*\n)*args\[0\]: q 0\.000000 <\(array\)>, t=20\n(.*\n)*show returns 1 \|\| 5\n(.*\n)*arg\(0\), fp->nargs=1\nmaking z into an array\n(.*\n)*finished exec of g, fp=1\ng returns 0 \|\| 7\n

# A call inside the argument list of another call, made while the stores
# of calls grow (frames, parameters, the numeric functions' stacks): the
# outer call must still receive every argument as evaluated. The depths
# pass the points where those stores grow (hundreds of levels, a few
# locals each); `make test` also runs every case with them at their least.
=== call-inside-arguments-at-growing-depths
prog<<END
function d(n, x, y, z) { if (n == 0) return 0; return d(n - 1) }
function ds(n, x, y) { if (n == 0) return "s" n; return ds(n - 1) }
function f(a, b) { return a " " b }
BEGIN { for (k = 1; k <= 1000; k *= 3) print k, f(1, d(k)), f(ds(k), d(k)), f(d(k), f(ds(k), 2)) }
END
out<<END
1 1 0 s0 0 0 s0 2
3 1 0 s0 0 0 s0 2
9 1 0 s0 0 0 s0 2
27 1 0 s0 0 0 s0 2
81 1 0 s0 0 0 s0 2
243 1 0 s0 0 0 s0 2
729 1 0 s0 0 0 s0 2
END

=== shallow-call-inside-arguments-of-a-deep-recursion
prog<<END
function g(n) { if (n > 0) return g(n - 1); return "v" }
function r(n, a, b, c) { if (n == 0) return c; return r(n - 1, 1, 1, g(1)) }
function num(n) { if (n > 0) return num(n - 1) + 1; return 0 }
function w(n, a, b, c,   l1, l2, l3, l4, l5, l6) { l6 = n; if (n == 0) return c; return w(n - 1, a, b, c + num(2), l6) }
BEGIN { for (k = 1; k <= 800; k = k * 2 + 1) print k, r(k), w(k) }
END
out<<END
1 v 2
3 v 6
7 v 14
15 v 30
31 v 62
63 v 126
127 v 254
255 v 510
511 v 1022
END

=== deep-calls-in-one-argument-list-a-subscript-and-printf
prog<<END
function d(n, x, y) { if (n == 0) return 0; return d(n - 1) }
function id(n, x) { if (n == 0) return x; return id(n - 1, x) }
function three(a, b, c) { return a "-" b "-" c }
BEGIN {
	print three(id(200, "a"), d(300), id(150, "c"))
	A[id(250, "k"), d(400)] = id(300, 7)
	for (s in A) { split(s, p, SUBSEP); print p[1], p[2], A[s] }
	printf "%s %d %s\n", id(400, "x"), d(500) + id(100, 5), three(1, id(300, 2), d(10))
}
END
out<<END
a-0-c
k 0 7
x 5 1-2-0
END

# h and gh compute the same sum; gh and its callees are numbers only, so
# its calls run on doubles, h's through cells.
=== numeric-calls-inside-arguments-of-numeric-calls
prog<<END
function f0(n) { if (n <= 0) return 1; return f0(n - 1) + 1 }
function f1(p0, p1) { return p0 + f0(p1) }
function f2(a, b, c) { return a + b + c }
function h(p0) { return p0 <= 0 ? 0 : f2(p0 - 1, p0 * 2, f1(3, p0)) + h(p0 - 1) }
function g0(n) { return n <= 0 ? 1 : g0(n - 1) + 1 }
function g1(p0, p1) { return p0 + g0(p1) }
function g2(a, b, c) { return a + b + c }
function gh(p0) { return p0 <= 0 ? 0 : g2(p0 - 1, p0 * 2, g1(3, p0)) + gh(p0 - 1) }
BEGIN { print h(150), gh(150), h(200), gh(200), g2(1, g1(1, g0(300)), gh(3)) }
END
out: 45750 45750 81000 81000 337
