# Syntax errors: the reports, the context display, the bracket report,
# recovery, and that a program with any syntax error never runs.

=== end-of-text-inside-an-action
prog: BEGIN { print
err!: PROG: parse error at source line 1\n context is\n\t >>>  <<< \nPROG: illegal statement at source line 1\n\tmissing }\n
status: 2

=== incomplete-expression-recovers-at-the-statement
prog: BEGIN { x = 1 +}
err!: PROG: parse error at source line 1\n context is\n\tBEGIN { x = 1 >>>  +} <<< \nPROG: illegal statement at source line 1\nPROG: illegal statement at source line 1\n
status: 2

=== stray-paren-bails-out-after-the-bracket-report
prog: )
err!: PROG: extra ) at source line 1\n context is\n\t >>> ) <<< \nPROG: parse error at source line 1\n\textra )\nPROG: bailing out at source line 1\n
status: 2

=== assignment-cut-off-bails-out
prog: x =
err!: PROG: parse error at source line 1\n context is\n\t >>>  <<< \nPROG: bailing out at source line 1\n
status: 2

=== five-errors-three-reported
prog<<EOF
BEGIN { break }
BEGIN { break }
BEGIN { break }
BEGIN { break }
BEGIN { break }
EOF
err!: PROG: break illegal outside of loops at source line 1\n context is\n\tBEGIN { break >>>  } <<< \nPROG: break illegal outside of loops at source line 2\nPROG: break illegal outside of loops at source line 3\n
status: 2

=== error-inside-a-function-names-it
prog: function f(a) { return a +; }
err!: PROG: parse error at source line 1 in function f\n context is\n\tfunction f(a) { return a >>>  +; <<< \nPROG: illegal statement at source line 1 in function f\n
status: 2

=== string-cut-off-by-the-end-of-text
prog: BEGIN { print "abc }
err!: PROG: non-terminated string abc }... at source line 1\n context is\n\t >>>  <<< \nPROG: parse error at source line 1\nPROG: illegal statement at source line 1\n\tmissing }\n
status: 2

=== two-unclosed-parens
prog: BEGIN { x = ((1 }
err!: PROG: parse error at source line 1\n context is\n\tBEGIN { x = ((1 >>>  } <<< \nPROG: illegal statement at source line 1\nPROG: illegal statement at source line 1\n\t2 missing )'s\n
status: 2

=== context-shows-the-rest-of-the-line
prog<<EOF
BEGIN {
  x = 1 2 +* 3 ; y = 4
  z = 5
}
EOF
err~: ^PROG: parse error at source line 2\n context is\n\t  x = 1 2 >>>  \+\* <<<  3 ; y = 4\n
status: 2

=== text-after-a-dollar-is-read-again-by-the-context
# The token scanned after $ is pushed back: the context display shows it
# as the rest of the line (and counts its brackets), so recovery goes on
# from the next line.
prog<<EOF
BEGIN { split(s, $(1)) }
BEGIN { x = 1 }
EOF
err<<EOF
PROG: parse error at source line 1
 context is
	BEGIN { split(s, >>>  $ <<< (1)) }
PROG: illegal statement at source line 2
PROG: illegal statement at source line 2
EOF
status: 2

=== syntax-error-means-nothing-runs
prog: BEGIN { print "ran" } END { print "end" } { x = }
err~: parse error
status: 2

=== newline-after-range-comma
prog<<EOF
/a/,
/b/
EOF
err!: PROG: parse error at source line 2\n context is\n\t/a/, >>> \n <<< \nPROG: bailing out at source line 3\n
status: 2

=== comparison-chains-are-errors
prog: BEGIN { print (1 < 2 < 3) }
err~: parse error
status: 2

=== print-target-is-an-operand
prog: BEGIN { print > "out" x }
err~: parse error
status: 2

# close( is a function with a value now (it was a statement alone, and
# this a parse error: deliberate); without a parenthesis it is still the
# statement, and so no value.
=== close-has-a-value-but-not-without-parentheses
prog: BEGIN { x = close("f"); print x; y = close "f" }
err~: parse error
status: 2

=== lone-dot-is-an-error-not-the-end
prog: BEGIN { x = 1; . ; print "ran" }
err~: parse error
status: 2

=== high-bit-byte-is-an-error
prog!: BEGIN { x = 1 \xe9 }
err~: parse error
status: 2

=== nul-byte-in-a-program-file-is-an-error
args: -f p.awk
file p.awk!: BEGIN { x = 1 \0 print "ran" }\n
err~: parse error
status: 2

=== extra-close-brace
prog: BEGIN { x = 1 } }
err~: ^PROG: extra \} at source line 1\n
status: 2

=== next-inside-a-function
prog: function f() { next } { f() }
err~: ^PROG: next is illegal inside a function at source line 1 in function f\n
status: 2

=== return-outside-a-function
prog: BEGIN { return 1 }
err~: ^PROG: return not in function at source line 1\n
status: 2

=== nested-function
prog: function f() { function g() { } }
err~: ^PROG: illegal nested function at source line 1 in function f\n
status: 2

=== index-with-a-regex
prog: BEGIN { print index("abc", /b/) }
err~: ^PROG: index\(\) doesn't permit regular expressions at source line 1\n
status: 2

=== array-then-function
prog: BEGIN { a[1] = 1 } function a(x) { return x }
err~: ^PROG: a is an array, not a function at source line 1\n
status: 2

=== function-then-array
prog: function f(x) { return x } BEGIN { f[1] = 2 }
err~: ^PROG: f is a function, not an array at source line 1\n
status: 2

=== function-defined-twice
prog: function f(x) { } function f(y) { }
err~: ^PROG: you can't define function f more than once at source line 1
status: 2

=== duplicate-parameter
prog: function g(a, b, a) { }
err~: ^PROG: duplicate argument a at source line 1
status: 2

=== safe-mode-refuses-output-to-a-file
args: -safe
prog: BEGIN { print "x" > "f" }
err~: ^PROG: print > is unsafe at source line 1\n
status: 2

=== safe-mode-refuses-appending
args: -safe
prog: BEGIN { print "x" >> "f" }
err~: ^PROG: print >> is unsafe at source line 1\n
status: 2

=== safe-mode-refuses-pipes
args: -safe
prog: BEGIN { print "x" | "cat"; "ls" | getline }
err~: ^PROG: print \| is unsafe at source line 1\n(.|\n)*PROG: cmd \| getline is unsafe at source line 1\n
status: 2

=== safe-mode-refuses-system
args: -safe
prog: BEGIN { system("ls") }
err~: ^PROG: system is unsafe at source line 1\n
status: 2

=== debug-traces-tokens-and-definitions
args: -d
prog: function f(a) { return a }
out~: \nlex FUNC\n(setsymtab .*\n)?lex CALL\nlex token 40\n(setsymtab .*\n)?lex VAR\nlex token 41\nlex token 123\nlex RETURN\nlex ARG\nlex token 59\nlex token 125\ndefining func f \(1 args\)\n

# Programs the lexer must not refuse or cut short.

=== long-sum-without-blanks
prog: BEGIN { x=1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1; print x }
out: 200

=== dollar-name-is-one-token
prog: { i = 1; x = $i++; print x, i, $0 }
stdin: 5 6
out: 5 1 6 6

=== dollar-blank-name-increments-the-name
prog: { i = 1; x = $ i++; print x, i }
stdin: 5 6
out: 5 2

=== dollar-parameter-increments-the-parameter
prog: function f(i) { x = $i++; return x " " i } { print f(1) }
stdin: 5 6
out: 5 2

# $f[i] of a global array is the field $(f[i]) as a value and a target, and
# $f[i]++ increments that field as $x++ does (deliberately: a parse error
# before). A parameter's $a[i]++ stays $(a[i]++), as $p++ is $(p++).
=== dollar-global-array-element-is-a-field
prog<<EOF
function g(a) { x = $a[1]++; return x " " a[1] }
function h() { return $f[1] }
{
	f[1] = 2; f["k"] = 3
	print $f[1], $f["k"], $f [1] $f[1], h()
	$f[1] = "x"; print
	$f[1]++; n = $f["k"]++; print n, $0
	$f[1] += 10; print $f[1], NF
	getline $f[1] < "data"; print
	print g(f)
}
EOF
file data: in
stdin: a 5 7
out<<EOF
5 7 55 5
a x 7
7 a 1 8
11 3
a in 8
in 3
EOF

=== dollar-array-element-of-a-scalar-is-an-error
prog: { f = 1; print $f[1] }
stdin: a
err~: ^PROG: can't assign to f; it's an array name\.\n
status: 2

# What precedes /= decides it: after an operand it divides and assigns,
# wherever an operand is expected it begins a regular expression
# (deliberately: /=/ used to be the operator, and a parse error).
=== slash-equals-after-an-operand-divides
prog: { x = 9; x /= 3; a[1] = 8; a[1] /= 4; $NF /= 2; $(1) /= 2; NF /= 1; i = 1; $i /= 1; print x, a[1], $0 }
stdin: 4 6
out: 3 2 2 3

=== slash-equals-elsewhere-begins-a-regex
prog<<EOF
/=1/ { print "pattern", $0 }
$0 ~ /=/ { n = split($0, p, /=/); print n, p[1], p[2] }
!/=/ { print "none", $0 }
{ s = $0; print sub(/=/, ":", s), gsub(/==*/, "-"), match(s, /=|:/), s, $0 }
EOF
stdin<<EOF
k=1
j==2
x
EOF
out<<EOF
pattern k=1
2 k 1
1 1 2 k:1 k-1
3 j 
1 1 2 j:=2 j-2
none x
0 0 0 x x
EOF

=== pattern-on-its-own-line-prints
prog<<EOF
$1 == "b"
{ n++ }
END { print n }
EOF
stdin<<EOF
a
b
EOF
out<<EOF
b
2
EOF

=== string-escapes
prog: BEGIN { printf "%s|\n", "a\tb\101\x41\q\/" }
out!: a\tbAAq/|\n

=== continuation-and-comments
prog<<EOF
BEGIN { x = 1 + \
  2 # a comment (with [ brackets
  print x }
EOF
out: 3
