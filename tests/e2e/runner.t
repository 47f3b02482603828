# The case format itself. The usage cases need only start-up; the others
# need a running interpreter and show each key doing what README.md says.

=== format-usage-exact-with-prog-name
err: Usage: PROG [-f programfile | 'program'] [-Ffieldsep] [-v var=value] [files]
status: 1

=== format-usage-regex-searched
err~: ^Usage: PROG \[-f programfile \| 'program'\]
status: 1

=== format-usage-escaped-exact-bytes
err!: Usage: PROG [-f programfile | 'program'] [-Ffieldsep] [-v var=value] [files]\n
status: 1

=== format-per-build-expectation
err@krell32: Usage: krell32 [-f programfile | 'program'] [-Ffieldsep] [-v var=value] [files]
err@krell: Usage: krell [-f programfile | 'program'] [-Ffieldsep] [-v var=value] [files]
status: 1

=== format-one-build-only
builds: krell
err~: ^Usage: krell \[
status: 1

=== format-multiline-prog-and-out
prog<<END
BEGIN {
    print "a"; print "b"
}
END
out<<END
a
b
END

=== format-stdin-without-newline
prog: { print length($0) ":" $0 }
stdin!: a\tb
out!: 3:a\tb\n

=== format-files-and-quoted-operands
prog: { print FILENAME ": " $0 }
operands: data 'two words'
file data: one
file two words: two
out<<END
data: one
two words: two
END

=== format-quoted-args
args: -v 'x=a b' -v "y=c\"d"
prog: BEGIN { print x; print y }
out<<END
a b
c"d
END

=== format-expected-file
prog: BEGIN { print "hi" > "o.txt"; printf "x" > "p.txt" }
expect o.txt: hi
expect p.txt!: x

=== format-clean-environment
prog: BEGIN { print ENVIRON["LC_ALL"], ENVIRON["FOO"], ENVIRON["PATH"], ("USER" in ENVIRON), ("TERM" in ENVIRON) }
env: FOO=bar
env@krell: FOO=baz
out@krell32: C bar /usr/local/bin:/usr/bin:/bin 0 0
out@krell: C baz /usr/local/bin:/usr/bin:/bin 0 0

=== format-nonzero-status
prog: BEGIN { exit 3 }
status: 3
