# printf and sprintf: cutting conversions, the value each conversion
# takes, %c, unknown conversions, missing and surplus arguments, widths of
# any size, and the conversions the C formatter must never see.

# --- conversions

=== d-and-i-truncate-toward-zero
prog: BEGIN { printf("%d %i|%5.1f|%-4s|\n", 3.99, -3.99, 2.5, "ab") }
out: 3 -3|  2.5|ab  |

=== flags-widths-and-precisions
prog<<END
BEGIN {
	printf("%05d|%+d|% d|%-5d|%.3d|\n", 42, 42, 42, 42, 7)
	printf("%x %X %o %u %#x %#o\n", 255, 255, 8, 3, 255, 8)
	printf("%.2e %g %G %.3E %5.2f%%\n", 12345, 0.0001, 1e-10, 5, 99.555)
	printf("%.3s|%5s|%-5s|%s %s\n", "abcdef", "ab", "ab", 0.1 + 0.2, 1e6)
	printf("100%%|%d|%s\n", "abc", "")
}
END
out<<END
00042|+42| 42|42   |007|
ff FF 10 3 0xff 010
1.23e+04 0.0001 1E-10 5.000E+00 99.56%
abc|   ab|ab   |0.3 1000000
100%|0|
END

=== star-takes-width-and-precision-from-arguments
prog<<END
BEGIN {
	printf("%*d|%-*d|%*d|\n", 5, 42, 4, 7, -4, 7)
	printf("%.*f|%*.*d|%.*f|\n", 2, 3.14159, 6, 3, 7, -1, 3.5)
}
END
out<<END
   42|7   |7   |
3.14|   007|3.500000|
END

# A '*' stands for the digits of its value in the conversion text, so digits
# written next to it join them: %5*d with 3 is %53d, %*5d is %35d.
=== star-digits-join-the-written-digits
prog: BEGIN { printf("%5*d|%*5d|%**d|%-*3d|%.1*f|\n", 3, 1, 3, 2, 1, 2, 3, 1, 2, 3, 1.5) }
out:                                                     1|                                  2|           3|2            |1.5000000000000|

=== integers-keep-the-low-bits-of-the-build
prog: BEGIN { printf("%x %x %x %u %lx\n", 65536, -1, 4294967295, -1, 4294967296) }
out: 10000 ffffffff ffffffff 4294967295 100000000
out@krell: 0 ffff ffff 65535 7fffffff

=== d-takes-the-long-of-the-build
prog: BEGIN { printf("%d %d %i\n", 2^53, -1e30, 70000) }
out: 9007199254740992 -9223372036854775808 70000
out@krell: 2147483647 -2147483648 70000

# --- %c

=== c-of-numbers-and-strings
prog: BEGIN { printf("%c%c%c|%c%c%c|%3c|\n", 65, "hello", "", 65.9, 321, "66", "") }
out: Ah|AA6|  |

=== c-of-a-numeric-field-is-its-character
prog: { printf("%c%c\n", $1, $2) }
stdin: 66 x7
out: Bx

=== c-of-zero-is-one-nul-byte
prog: BEGIN { printf("a%cb|%5c|", 0, 0); printf("%d\n", length(sprintf("a%cb", 0))) }
out!: a\0b|\0|1\n

=== c-of-a-zero-code-prints-only-the-padding
prog: BEGIN { printf("%3c|%3c|%-3c|\n", 0.5, 256, 256) }
out:   |  ||

=== sprintf-ends-at-the-first-nul
prog: BEGIN { s = sprintf("a%cb", 0); print s, length(s) }
out: a 1

# --- unknown conversions and missing arguments

=== unknown-conversion-warns-and-prints-its-text
prog: BEGIN { printf("%z|%5n|\n", "x", "y") }
out: %zx|%5ny|
err<<END
PROG: weird printf conversion %z
 source line number 1
PROG: weird printf conversion %5n
 source line number 1
END

=== unknown-conversion-shows-star-values
prog: BEGIN { printf("%*k|\n", 7, "v") }
out: %7kv|
err<<END
PROG: weird printf conversion %7k
 source line number 1
END

=== format-ending-in-percent-takes-one-argument-and-stops
prog: BEGIN { printf("50%", "x", y++); print ""; print y }
out<<END
50%x
1
END
err<<END
PROG: weird printf conversion %
 source line number 1
END

=== missing-argument-is-fatal
prog: BEGIN { printf("a%db") }
status: 2
err<<END
PROG: not enough args in printf(a%db)
 source line number 1
END

=== missing-argument-for-a-star-is-fatal
prog: BEGIN { printf("%*d", 5) }
status: 2
err~: ^PROG: not enough args in printf\(%\*d\)\n

=== surplus-arguments-are-evaluated
prog: BEGIN { printf("%d\n", 1, 2, x++); s = sprintf("", y++); print x, y, "<" s ">" }
out<<END
1
1 1 <>
END

# --- conversions the C formatter must not receive

=== length-modifiers-and-positions-are-dropped
prog: BEGIN { printf("%5$d|%hd|%lld|%'d|%hhd|%ls|%Lf|%lc|%1$s %1$s|%5%d|\n", 1, 2, 3, 4, 5, "str", 1.5, 65, "a", "b", 9) }
out<<END
    1|2|3|4|5|str|1.500000|A|a b|    9|
END

=== percent-n-writes-nothing-anywhere
prog: BEGIN { x = 5; printf("%s%n|%hn|%lln\n", "a", x, x, x); print x }
out<<END
a%n5|%hn5|%lln5
5
END
err~: weird printf conversion %n\n.*\n.*weird printf conversion %hn\n.*\n.*weird printf conversion %lln\n

=== huge-width-is-a-clear-error
prog: BEGIN { printf("%2147483647d", 1) }
status: 2
err<<END
PROG: width or precision too large in printf(%2147483647d)
 source line number 1
END

=== huge-precision-is-a-clear-error
prog: BEGIN { printf("%.99999999999999999999f", 1) }
status: 2
err~: ^PROG: width or precision too large in printf

# Conversions through CONVFMT (a concatenation, a subscript, print) have
# printf's limit and message: without it the text would be made, gigabytes
# of it.
=== convfmt-precision-past-the-limit
prog: BEGIN { CONVFMT = "%.900000000f"; x = 0.5 ""; print "not reached" }
status: 2
err<<END
PROG: width or precision too large in printf(%.900000000f)
 source line number 1
END

=== convfmt-width-past-the-limit-in-a-subscript
prog: BEGIN { CONVFMT = "%99999999999999999999d"; a[0.5] = 1 }
status: 2
err~: ^PROG: width or precision too large in printf\(%99999999999999999999d\)\n

=== convfmt-width-past-the-limit-in-print
prog: BEGIN { CONVFMT = "%16777217.2f"; print 1.5 }
status: 2
err~: ^PROG: width or precision too large in printf\(%16777217.2f\)\n

=== convfmt-width-at-the-limit
builds: krell32
prog: BEGIN { CONVFMT = "%16777216.2f"; x = 0.5 ""; print length(x), substr(x, 16777210) }
out: 16777216    0.50

=== huge-star-width
prog: BEGIN { printf("%*d|\n", 2147483647, 1) }
status: 2
err~: ^PROG: width or precision too large in printf
status@krell: 0
out@krell: 1|
err~@krell: ^$

=== long-conversions-give-their-whole-text
prog<<END
BEGIN {
	print length(sprintf("%#100x", 255)), length(sprintf("%-+80d|", 5)), length(sprintf("%.500f", 1/3))
	print length(sprintf("%f", 1e300)), length(sprintf("%.20000f", 1)), length(sprintf("%20000d", 1))
	s = sprintf("%#100x", 255); print substr(s, 97)
}
END
out<<END
100 81 502
308 20002 20000
0xff
END

=== very-long-conversions-give-their-whole-text
prog<<END
BEGIN {
	print length(sprintf("%100000d", 1)), length(sprintf("%-100000s|", "a"))
	s = sprintf("%.999999f", 2); print length(s), substr(s, 1, 4), substr(s, 999998)
}
END
out<<END
100000 100001
1000001 2.00 0000
END
out!@krell:
status@krell: 2
err~@krell: ^krell: out of memory in format\n

=== long-string-conversion-grows-the-buffer
prog: BEGIN { s = sprintf("%7000s", "x"); t = sprintf("%s%s%s|%-7000s|", s, s, s, "y"); print length(t), substr(t, 21000, 3) substr(t, 28001) }
out: 28002 x|y |

# --- the format and arguments changed while formatting

=== format-assigned-by-its-own-argument
prog: BEGIN { fmt = "%s-%s\n"; printf fmt, fmt = "x", "y"; f = "%d"; s = sprintf(f, f = 7); print s, f }
out<<END
x-y
7 7
END

=== format-in-an-element-deleted-by-an-argument
prog<<END
function f() { delete a; return "v" }
BEGIN { a[1] = "<%s>\n"; printf a[1], f() }
END
out: <v>

=== printf-inside-the-arguments-of-printf
prog<<END
function f(n) { printf "in%d;", n; return sprintf("<%c>", 64 + n) }
BEGIN { printf("%s %s\n", f(1), sprintf("%s", f(2))) }
END
out: in1;in2;<A> <B>

# --- redirection

=== printf-to-files-and-pipes
prog<<END
BEGIN {
	printf "a%sb\n", "X" > "f"
	printf "%c", 0 >> "f"
	printf "%d\n", 3 | "cat"
}
END
out: 3
expect f!: aXb\n\0

=== write-error-on-a-redirection
prog: BEGIN { printf "x" > "/dev/full" }
status: 2
err~: ^PROG: write error on /dev/full\n

=== nested-sprintf-buffers-grow-from-small
prog: BEGIN { s = sprintf("%s|%s", sprintf("%300s", "a"), sprintf("x%dy", 42)); print length(s), substr(s, 295) }
out: 305      a|x42y

# %f is made without the C formatter where it can be: the same bytes for
# every flag, width and precision, tiny, halfway, negative-zero and huge values.
=== f-conversion-flags-widths-and-values
prog<<END
BEGIN {
	n = split("%f;%10.2f;%-10.2f|;%+.3f;% .1f;%010.2f;%-010.2f|;%+010.1f;%#.0f;%.0f;% 08.3f;%5.1f;%.17f;%3f", f, ";")
	split("3.14159265 2.5 -0.04 1234.5678 -1.5e-7 0.125 18446744073709549568", v, " ")
	for (i = 1; i <= n; i++)
		for (j = 1; j <= 7; j++)
			printf(f[i] (j < 7 ? " " : "\n"), v[j])
}
END
out<<END
3.141593 2.500000 -0.040000 1234.567800 -0.000000 0.125000 18446744073709549568.000000
      3.14       2.50      -0.04    1234.57      -0.00       0.12 18446744073709549568.00
3.14      | 2.50      | -0.04     | 1234.57   | -0.00     | 0.12      | 18446744073709549568.00|
+3.142 +2.500 -0.040 +1234.568 -0.000 +0.125 +18446744073709549568.000
 3.1  2.5 -0.0  1234.6 -0.0  0.1  18446744073709549568.0
0000003.14 0000002.50 -000000.04 0001234.57 -000000.00 0000000.12 18446744073709549568.00
3.14      | 2.50      | -0.04     | 1234.57   | -0.00     | 0.12      | 18446744073709549568.00|
+0000003.1 +0000002.5 -0000000.0 +0001234.6 -0000000.0 +0000000.1 +18446744073709549568.0
3. 2. -0. 1235. -0. 0. 18446744073709549568.
3 2 -0 1235 -0 0 18446744073709549568
 003.142  002.500 -000.040  1234.568 -000.000  000.125  18446744073709549568.000
  3.1   2.5  -0.0 1234.6  -0.0   0.1 18446744073709549568.0
3.14159265000000021 2.50000000000000000 -0.04000000000000000 1234.56780000000003383 -0.00000015000000000 0.12500000000000000 18446744073709549568.00000000000000000
3.141593 2.500000 -0.040000 1234.567800 -0.000000 0.125000 18446744073709549568.000000
END

=== constant-format-on-every-record-warns-and-converts-each-time
prog: { printf "%s|%d|%%|%-3s|%z|%5.1f|%c|%x|%o|%s\n", $1, $2, $1, $2, $2, $2, $2, $2, $1 }
stdin<<END
ab 65
cd 66
END
out<<END
ab|65|%|ab |%z65| 65.0|A|41|101|ab
cd|66|%|cd |%z66| 66.0|B|42|102|cd
END
err<<END
PROG: weird printf conversion %z
 input record number 1, file 
 source line number 1
PROG: weird printf conversion %z
 input record number 2, file 
 source line number 1
END

=== constant-format-short-of-arguments-on-a-later-call
prog: { if (NR == 2) printf "x%dy|"; else printf "x%dy|", 1 }
stdin<<END
a
b
END
out!: x1y|
status: 2
err<<END
PROG: not enough args in printf(x%dy|)
 input record number 2, file 
 source line number 1
END

=== constant-format-inside-another-constant-formats-arguments
prog: function f(x) { printf "<%s>", x; return x + 1 } BEGIN { for (i = 0; i < 3; i++) { s = sprintf("%d|%s;", f(i), sprintf("[%d]", f(i * 10))); printf "%s\n", s } }
out<<END
<0><0>1|[1];
<1><10>2|[11];
<2><20>3|[21];
END
