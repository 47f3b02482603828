# The regular-expression engine seen from programs: syntax of literals,
# anchors, errors of dynamic expressions, hostile expression texts, the
# run-time cache and automata that outgrow their state slots.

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
1 0 1 1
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
