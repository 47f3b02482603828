# Expression operators: comparisons by the flags of their operands, the
# order operands are evaluated and read in, arithmetic rules, assignment,
# increment, $ and NF, and operands that a called function deletes.

=== compare-string-or-numeric-by-flags
prog: { print ("10" < "9"), (10 < 9), ($1 < $2), ($1 < "9"), (x == 0), (x == "") }
stdin: 10 9
out: 1 0 0 1 1 1

=== compare-input-numbers-with-blanks-and-exponents
prog: { print ($1 == $2), ($1 < $3), ($3 == "1e3") }
stdin: 1e3 1000 +.5e4
out: 1 1 0

=== compare-concatenation-is-string
prog: BEGIN { a = 2; b = 10; print (a "" < b ""), (a < b) }
out: 0 1

=== compare-bytes-unsigned
prog: BEGIN { print ("\351" > "z"), ("ab" < "abc"), ("" < "a") }
out: 1 1 1

=== compare-nan-equals-anything
prog: BEGIN { n = 2^1024 - 2^1024; print (n == 1), (n < 1), (n > 1) }
out: 1 0 0

=== order-arith-reads-left-first
prog: BEGIN { x = 1; y = x + (x = 5); print y }
out: 6

=== order-concat-and-compare-read-after-both
prog: BEGIN { x = "a"; y = x (x = "b"); print y; z = 1; print (z == (z = 2)) }
out<<END
bb
1
END

=== order-assign-evaluates-value-first
prog: BEGIN { i = 1; a[i] = (i = 2); print "[" a[1] "][" a[2] "]" }
out: [][2]

=== power-rules
prog: BEGIN { print 2^10, 2^0.5, 2^-1, 0^0, (-2)^3, 10^15 }
out: 1024 1.41421 0.5 1 -8 1000000000000000

=== power-of-huge-whole-exponent
prog: BEGIN { x = 2 ^ 40000; print (x > 1e308) }
out: 1
out@krell: 0
err@krell<<END
pow: RANGE error
PROG: pow result out of range
 source line number 1
END

=== power-negative-base-fractional-exponent
prog: BEGIN { x = (-8) ^ (1/3); print (x "" == "nan" || x "" == "-nan"), x }
out~: ^1 -?nan\n$
out~@krell: ^0 1\n$
err@krell<<END
pow: DOMAIN error
PROG: pow argument out of domain
 source line number 1
END

# A result too small to represent is no error in either build.
=== underflow-is-zero-without-a-report
prog: BEGIN { print exp(-1000), 2^-5000, 0.5^65537, (1e-300 * 1e-300) }
out: 0 0 0 0

=== mod-sign-follows-left
prog: BEGIN { print -7 % 3, 7 % -3, 5.5 % 2, -7.5 % 2 }
out: -1 1 1.5 -1.5

# % is the exact remainder, as C's fmod makes it, in every evaluator: the
# operator on constants, on two variables and on expressions, %= with each
# kind of target and value, and a numeric function (deliberately: a
# quotient beyond 2^53 lost the low digits, and 2^60 % 10 was 0; 10 % 0.1
# was 0). A zero remainder is 0, never -0, as before.
=== mod-is-the-exact-remainder
prog<<END
function m(p, q) { return p % q }
BEGIN {
	x = 2^60; y = 1e17; z = 10
	print 2^60 % 10, 1e17 % 7, -1e17 % 7, 1e17 % -7, -2^60 % 10, -4 % 2
	print x % z, y % 7, (x + 0) % (z + 0)
	a = x; a %= z; b = y; b %= 7; c[1] = x; c[1] %= z; c[2] = y; c[2] %= (z - 3)
	print a, b, c[1], c[2]
	print m(2^60, 10) + 0, m(1e17, 7) + 0, m(-1e17, 7) + 0, m(7.5, 2) + 0
	# 0.1 is a little above a tenth: 10 holds 99 of it and a remainder
	printf "%.17g %.17g %.1f %.1f %.1f\n", 10 % 0.1, (2^51 + 0.5) % 3, -4 % 2, -4.5 % 0.5, -0 % 3
}
END
out<<END
6 5 -5 5 -6 0
6 5 6
6 5 6 5
6 5 -5 1.5
0.09999999999999945 2.5 0.0 0.0 0.0
END

# An integral -0 converts as 0: printed, joined and as a subscript
# (deliberately: it was "-0", which named another element).
=== minus-zero-converts-as-zero
prog: BEGIN { y = 0 * -1; a[0] = "z"; print -0, y, y "", -"0", length(y), (y in a), (-0 in a), a[y] a[-0]; printf "%d %s %i\n", y, y, -0 }
out<<END
0 0 0 0 1 1 1 zz
0 0 0
END

# Unary plus gives the operand's numeric value, as unary minus does
# (deliberately: it was the operand itself, so +s compared as a string).
=== unary-plus-converts-to-a-number
prog<<END
function p(q) { return +q }
function np(q) { return +q * 2 }
{ k[NR] = $1 }
END {
	s = "10"; print (s < 9), (+s < 9); n = +s; print (n < 9)
	print +"3abc", +"007", +"", +" 12 ", -+"5x", +-"5x", +"1e3", +(-0)
	print p("7z"), (p("12") < 9), np(4) + 0, (+$0 == 0)
	for (i = 1; i <= 3; i++) for (j = i + 1; j <= 3; j++)
		if (+k[j] < +k[i]) { t = k[i]; k[i] = k[j]; k[j] = t }
	print k[1], k[2], k[3], +k[3] + +k[2]
}
END
stdin<<END
10x
2
1
END
out<<END
1 0
0
3 7 0 12 -5 -5 1000 0
7 0 8 1
1 2 10x 12
END

=== compound-assignments
prog: BEGIN { x = 7; x += 3; print x; x -= 4; print x; x *= 2.5; print x; x /= 4; print x; x %= 2; print x; x ^= 2; print x; y ^= 0; print y }
out<<END
10
6
15
3.75
1.75
3.0625
1
END

=== division-by-zero-messages
prog: BEGIN { x = 1; y = 0; print "before"; x /= y }
out: before
err<<END
PROG: division by zero in /=
 source line number 1
END
status: 2

=== mod-assign-by-zero-message
prog: BEGIN { x %= 0 }
err<<END
PROG: division by zero in %=
 source line number 1
END
status: 2

=== divide-by-zero-message
prog: { print $1 / $2 }
stdin: 1 0
err<<END
PROG: division by zero
 input record number 1, file 
 source line number 1
END
status: 2

=== increment-forms
prog: BEGIN { print x++, x; print ++y, y; print z--, --z }
out<<END
0 1
1 1
0 -2
END

=== increment-field
prog: { $2++; print; print $2-- + 0, $2 }
stdin: a 5 c
out<<END
a 6 c
6 5
END

=== assign-field-to-itself-rebuilds-record
prog: BEGIN { OFS = "-" } { $1 = $1; print; print NF }
stdin!:   a  b   c  \n
out<<END
a-b-c
3
END

=== assign-record-to-itself-resplits
prog: BEGIN { OFS = ":" } { $2 = $2; $0 = $0; print $1 }
stdin: a b
out: a:b

=== assign-keeps-string-and-number
prog: { x = $1; print (x == 10), (x < 9), x }
stdin: 10.0
out: 1 0 10.0

=== concat-numbers-convert-by-rule
prog: BEGIN { CONVFMT = "%.2f"; x = 0.1 + 0.2; print 1 2 3 "" x, 2^53 "", 1e6 "" }
out: 1230.30 9007199254740992 1000000

=== convfmt-holding-a-number-converts-itself-plainly
# CONVFMT made a number has no format text: it converts itself with the
# default, and then serves as a format that is not one conversion.
prog: BEGIN { CONVFMT = 0.5; x = 0.25; print CONVFMT, x ""; CONVFMT--; print CONVFMT "" }
out<<END
0.5 0.25
-0.5
END

=== concat-long-chain
prog: BEGIN { for (i = 0; i < 2000; i++) s = s "ab" "c" i; print length(s), substr(s, 1, 10) }
out: 12890 abc0abc1ab

=== logical-short-circuit
prog: BEGIN { if (0 && (x = 1)) ; if (1 || (y = 1)) ; print x + 0, y + 0, !x, !"", !"a", (1 && "0") }
out: 0 0 1 1 0 1

=== ternary-evaluates-one-branch
prog: BEGIN { v = 1 ? (a = "yes") : (b = "no"); print v, a, b "|" }
out: yes yes |

=== field-reference-forms
prog: { print $"3", $"0"; print $0.5; print $(1+1), $NF, $(NF-1) }
stdin: a b c
out<<END
c a b c
a b c
b c b
END

=== field-reference-of-text-is-fatal
prog: { print $"abc" }
stdin: x
err~: ^PROG: illegal field \$\(abc\), name "[^"]*"\n input record number 1, file \n source line number 1\n$
status: 2

=== field-reference-of-empty-variable-is-fatal
prog: { print $x }
stdin: x
err<<END
PROG: illegal field $(), name "x"
 input record number 1, file 
 source line number 1
END
status: 2

=== field-reference-of-nan-is-fatal
prog: BEGIN { n = 2^1024 - 2^1024; print $n }
err~: ^PROG: illegal field \$\(-?nan\), name "n"\n
status: 2

=== nf-reads-current-record
prog: { n = NF; $5 = "e"; print n, NF; NF = 2; print NF }
stdin: a b c
out<<END
3 5
2
END

=== held-element-deleted-by-called-function
prog<<END
function f() { delete a; return "z" }
function g() { split("p q", a); return "z" }
BEGIN {
	a["k"] = "v"; print a["k"] f()
	a["k"] = "v"; print (a["k"] == f())
	a["k"] = "v"; print a["k"] g()
	a["k"] = "v"; b[f()] = a["k"]; print b["z"], ("k" in a)
}
END
out<<END
vz
0
vz
v 0
END

=== held-element-changed-by-called-function-shows-new-value
prog<<END
function f() { a["k"] = "w"; return "z" }
function h() { a["k"] = "w"; return "w" }
BEGIN { a["k"] = "v"; print a["k"] f(); a["k"] = "v"; print (a["k"] == h()) }
END
out<<END
wz
1
END

=== trace-of-record-reference-reads-the-number-then-the-text
# $0 reads its operand's number, then (being 0) its text, then the record.
args: -d
prog: { print }
stdin: a
out~: \ngetfval 0x[0-9a-f]+: 0 = 0, t=17\ngetsval 0x[0-9a-f]+: 0 = "0 \(0x[0-9a-f]+\)", t=17\ngetsval 0x[0-9a-f]+: 0 = "a \(0x[0-9a-f]+\)", t=206\na
