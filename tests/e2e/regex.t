# The regular-expression engine seen from programs: syntax of literals,
# anchors, errors of dynamic expressions, hostile expression texts, the
# run-time cache and automata that outgrow their state slots.

# a{2} is an interval (deliberate: braces used to be ordinary characters).
=== regex-literal-syntax
prog<<END
BEGIN {
  print ("a{2}" ~ /a{2}/), ("aa" ~ /a{2}/), ("A" ~ /\x41/), ("A" ~ /\101/)
  print ("]" ~ /[]a]/), ("b" ~ /[^]a]/), ("a]" ~ /^[a]]$/), ("x" ~ /^[^]a]$/)
  print ("-" ~ /^[z-a-c]$/), ("c" ~ /^[z-a-c]$/), ("b" ~ /^[z-a-c]$/), ("z" ~ /^[z-a-c]$/)
  print ("x" ~ /()/), ("ab" ~ /a()b/), ("a" ~ /a$b/), ("xa" ~ /x(^a)/)
  print ("ab" ~ /a|^b/), ("ba" ~ /a|^b/), ("xb" ~ /^(a|^b)/), ("b" ~ /^(a|^b)/)
}
END
out<<END
0 1 1 1
1 1 1 1
1 1 0 0
1 1 0 0
1 1 0 0
END

=== regex-leftmost-longest-through-match
prog<<END
BEGIN {
  print match("xab", /a|ab/), RLENGTH
  print match("abbbc", /b+/), RLENGTH
  print match("abc", /$/), RLENGTH
  print match("abc", /x*/), RLENGTH
}
END
out<<END
2 2
2 3
4 0
1 0
END

=== regex-dynamic-syntax-error-stops-the-run
prog: BEGIN { r = "a)"; print "x" ~ r }
err<<END
PROG: syntax error in regular expression a) at 
 source line number 1
END
status: 2

=== regex-dynamic-illegal-primary
prog: BEGIN { r = "(|a)"; print "x" ~ r }
err~: ^PROG: illegal primary in regular expression \(\|a\) at a\)\n
status: 2

=== regex-dynamic-unterminated-class
prog: BEGIN { r = "x[ab"; print "x" ~ r }
err~: ^PROG: nonterminated character class x\[ab\n
status: 2

=== regex-literal-error-while-parsing
prog: BEGIN { print "x" ~ /a(/ }
err~: ^PROG: illegal primary in regular expression a\( at \n
status: 2

=== regex-deep-nesting-of-a-dynamic-expression
prog<<END
BEGIN {
  l = "("; for (i = 0; i < 13; i++) l = l l
  rr = l; gsub(/\(/, ")", rr)
  r = l "ab" rr
  print length(r), ("xab" ~ r), ("xa" ~ r)
  print "x" ~ (l "a")
}
END
out: 16386 1 0
err~: ^PROG: syntax error in regular expression \(+\.\.\. at \n
status: 2

=== regex-hundred-thousand-parentheses
builds: krell32
prog<<END
BEGIN {
  l = "("; for (i = 0; i < 17; i++) l = l l
  rr = l; gsub(/\(/, ")", rr)
  r = l "ab" rr
  print length(r), ("xab" ~ r), ("xa" ~ r)
}
END
out: 262146 1 0

=== regex-megabyte-field-as-expression-is-too-big
builds: krell32
prog<<END
BEGIN { r = "a"; for (i = 0; i < 20; i++) r = r r; print length(r); print "x" ~ r }
END
out: 1048576
err~: ^PROG: regular expression too big: a{30}\.\.\.\n
status: 2

=== regex-many-dynamic-expressions-share-the-cache
prog<<END
BEGIN {
  for (k = 0; k < 3; k++)
    for (i = 0; i < 50; i++) {
      if (("x" i "y") ~ ("^x" i "y$")) n++
      if (("x" i "y") ~ ("^x" (i + 1) "y$")) bad++
    }
  print n, bad + 0
}
END
out: 150 0

=== regex-gsub-expression-survives-replacement-compiling-others
prog<<END
function f(j) { for (j = 0; j < 30; j++) if (("q" j) ~ ("q" j "$")) m++; return "Z" }
BEGIN { s = "abcabc"; r = "b"; print gsub(r, f(), s), s, m }
END
out: 2 aZcaZc 30

=== regex-field-separator-anchor-matches-once
prog: BEGIN { FS = "^a|,+" } { print NF, $1 "|" $2 "|" $3 }
stdin: aab,,c
out: 3 |ab|c

=== regex-automaton-outgrowing-its-states
prog<<END
{
  print ($0 ~ /a[ab][ab][ab][ab][ab][ab]c/), match($0, /a[ab][ab][ab][ab][ab][ab]c/), RLENGTH
  n = split($0, parts, /[ab][ab]*a[ab][ab][ab][ab][ab][ab]c/)
  print n, length(parts[1])
}
END
stdin<<END
abbabaabbbaababbabaaabbbbabababbbaabababaaabbbbababaabababbbaaababbbabababaaabbbab
abbabaabbbaababbabaaabbbbabababbbaabababaaabbbbababaabababbbaaababbbabababaaabbbabcab
END
out<<END
0 0 -1
1 82
1 76 8
2 0
END

# An expression without operators is searched for as a plain substring;
# every matcher must still give the automaton's answers.
=== literal-expression-in-every-matcher
prog<<END
{
	print ($0 ~ /an/), ($0 ~ "a}n"), ($0 ~ /zz/), match($0, /an/), RSTART, RLENGTH
	print match($0, "zz"), RSTART, RLENGTH, match($0, "a a}"), RSTART, RLENGTH
	s = $0; n = gsub(/an/, "<&>", s); print n, s
	s = $0; n = sub("a}n", "X", s); print n, s
	n = split($0, a, "an"); print n, a[1], a[n]
	n = split($0, a, /an/); print n, a[1] "|" a[2] "|" a[3]
}
END
stdin: banana a}n ]an
out<<END
1 1 0 2 2 2
0 0 -1 6 6 4
3 b<an><an>a a}n ]<an>
1 banana X ]an
4 b 
4 b||a a}n ]
END

=== literal-field-separator
args: -F ab
prog: { print NF, $1, $2, $NF }
stdin: xabyabab
out: 4 x y 

# A newline inside the brackets of a dynamic expression is a member
# (deliberate: it used to stop the run with "newline in character class").
# A literal in the program text still ends at a newline.
=== regex-newline-in-brackets-of-dynamic-expression
prog<<END
BEGIN {
  print ("\n" ~ "[\n]"), ("x" ~ "[\n]"), ("\n" ~ "[^\n]"), ("a\nb" ~ "^a[\n]b$")
  s = "one\n  two\n\tthree"
  n = gsub("\n" "[ \t\n\r]+", " ", s); print n, s
  n = split("a\nb,c", p, "[\n,]"); print n, p[1], p[2], p[3]
  print match("ab\n\ncd", "[\n]+"), RSTART, RLENGTH
}
END
out<<END
1 0 0 1
2 one two three
3 a b c
3 3 2
END

=== regex-literal-still-ends-at-a-newline
prog<<END
BEGIN { print ("x" ~ /[a
b]/) }
END
err~: ^PROG: newline in regular expression \[a\.\.\. at source line 2\n
status: 2

# Named classes of the C locale, alone, mixed with ranges and members,
# negated, in literals, dynamic expressions, FS, split, sub, gsub and match
# (deliberate: [[:alpha:]] used to be the class of "[:alph" and a "]").
=== regex-named-classes-everywhere
prog<<END
BEGIN {
  print ("a" ~ /^[[:alpha:]]$/), ("a]" ~ /^[[:alpha:]]$/), ("7" ~ "^[[:digit:]]$"), ("!" ~ /^[^[:alnum:]_]$/)
  print ("[" ~ /^[[:space:][]$/), ("\t" ~ /^[[:space:][]$/), ("x" ~ /^[[:space:][]$/), ("-" ~ /^[[:digit:]-]$/)
  s = "Hello, World 42!"
  t = s; print gsub(/[[:upper:]]/, "U", t), t
  t = s; print gsub("[^[:alpha:][:space:]]+", "", t), t
  t = s; print sub(/[[:punct:]]/, ";", t), t
  print match(s, /[[:digit:]]+/), RSTART, RLENGTH
  print split("a1b22c", p, /[[:digit:]]+/), p[1], p[2], p[3]
  print match("xyz\tBEEF", /[[:xdigit:]]+/), RLENGTH, match("a b", /[[:blank:]]/)
  print ("\177" ~ /[[:cntrl:]]/), (" " ~ /[[:graph:]]/), (" " ~ /[[:print:]]/), ("q" ~ /[[:lower:]]/)
}
END
out<<END
1 0 1 1
1 1 0 1
2 Uello, Uorld 42!
2 Hello World 
1 Hello; World 42!
14 14 2
3 a b c
5 4 2
1 0 1 1
END

=== regex-named-class-as-field-separator
prog: BEGIN { FS = "[[:space:],]+" } { print NF, $1, $2, $3 }
stdin!: a ,\tb,,  c
out: 3 a b c

=== regex-unknown-named-class-in-a-literal
prog: BEGIN { print "x" ~ /[[:foo:]]/ }
err~: ^PROG: unknown character class \[:foo:\] in regular expression \[\[:foo:\]\]\n source line number 1\n
status: 2

=== regex-unknown-named-class-in-a-dynamic-expression
prog: BEGIN { r = "[[:digit:][:Digit:]]"; print "x" ~ r }
err<<END
PROG: unknown character class [:Digit:] in regular expression [[:digit:][:Digit:]]
 source line number 1
END
status: 2

# Intervals {n}, {n,} and {n,m} after any operand (deliberate: braces used
# to be ordinary characters).
=== regex-interval-expressions
prog<<END
BEGIN {
  print ("aa" ~ /^a{2}$/), ("aaa" ~ /^a{2}$/), ("a" ~ /^a{2,}$/), ("aaaaa" ~ /^a{2,}$/)
  print ("abab" ~ /^(ab){2}$/), ("ab" ~ /^(ab){0,1}$/), ("" ~ /^(ab){0,1}$/), ("y" ~ /^x{0}y$/)
  print match("tel 555-1234.", /[0-9]{3}-[0-9]{4}/), RSTART, RLENGTH
  print match("baaaaab", /a{2,3}/), RLENGTH, match("b", /a{0,3}/), RLENGTH
  s = "aaaaaaa"; print gsub(/a{3}/, "X", s), s
  print split("1aa2aaa3a4", p, /a{2,}/), p[1], p[2], p[3]
  r = "^[[:alpha:]_][[:alnum:]_]{0,7}$"
  print ("x_1" ~ r), ("abcdefgh" ~ r), ("abcdefghi" ~ r), ("1x" ~ r)
  print ("a{2}" ~ "a\\{2}"), ("aaa" ~ /a{1}{3}/), ("abb" ~ /^ab*{2}$/)
}
END
out<<END
1 0 0 1
1 1 1 1
5 5 8
2 3 1 0
2 XXa
3 1 2 3a4
1 1 0 0
1 1 1
END

=== regex-braces-that-begin-no-interval-stay-characters
prog<<END
BEGIN {
  print ("{" ~ /{/), ("}" ~ /}/), ("a{" ~ /a{/), ("x{y}" ~ /^x{y}$/)
  print ("{2}" ~ /^{2}$/), ("a|{1}" ~ /a|{1}/), ("a{,2}" ~ /^a{,2}$/), ("a{1" ~ /^a{1$/)
  print ("a{ 2}" ~ /^a{ 2}$/), ("x{1,2" ~ /x{1,2$/), ("f() {" ~ /\) {$/), ("}" ~ /^}$/)
}
{ if (/^[a-z]+\(.*\) *{$/) print "function:", $0 }
/^}/ { print "end" }
END
stdin<<END
main() {
	int a[] = {1, 2};
}
END
out<<END
1 1 1 1
1 1 1 1
1 1 1 1
function: main() {
end
END

=== regex-interval-with-reversed-counts
prog: BEGIN { r = "a{3,2}"; print "x" ~ r }
err<<END
PROG: syntax error in regular expression a{3,2} at {3,2}
 source line number 1
END
status: 2

=== regex-interval-count-above-255-is-too-big
prog: BEGIN { print "x" ~ /a{256}/ }
err~: ^PROG: regular expression too big: a\{256\}\.\.\.\n
status: 2

# Nested intervals multiply: the automaton's limit stops them at once.
=== regex-nested-intervals-are-too-big
prog: BEGIN { r = "((x{255}){255}){255}"; print "x" ~ r }
err<<END
PROG: regular expression too big: ((x{255}){255}){255}...
 source line number 1
END
status: 2

=== regex-nested-optional-intervals-are-too-big
prog: BEGIN { r = "(.{0,255}){0,255}x"; print "x" ~ r }
err~@krell32: ^PROG: regular expression too big: out of space building follow s\.\.\.\n
err~@krell: ^PROG: regular expression too big: \(\.\{0,255\}\)\{0,255\}x\.\.\.\n
status: 2

# The 16-bit build holds fewer positions in one expression.
=== regex-interval-within-the-limit-of-krell32-only
prog: BEGIN { r = "^((abcdefghij){25}){24}$"; s = "abcdefghij"; for (i = 1; i < 600; i++) t = t s; print (t ~ r), (t s ~ r) }
out: 0 1
out!@krell:
err@krell<<END
PROG: regular expression too big: ^((abcdefghij){25}){24}$...
 source line number 1
END
status@krell: 2
