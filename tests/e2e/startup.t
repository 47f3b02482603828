# The command line, the start-up sequence and the reports of errors.

=== no-arguments-prints-usage
err: Usage: PROG [-f programfile | 'program'] [-Ffieldsep] [-v var=value] [files]
status: 1

# The version comes from the build; tests/sh/version.sh checks that -d,
# --version and the manual give the same one.
=== debug-alone-prints-version
args: -d
out~: ^krell [0-9]+\.[0-9]+ \([0-9]{4}-[0-9]{2}-[0-9]{2}\)\n$

# --- --version and --help: on standard output, status 0, the rest of the
# command line unread.
=== version-names-the-build
args: --version
out~@krell32: ^krell [0-9]+\.[0-9]+ \([-0-9]+\)\nbuild: krell32, the native build \(32-bit int, 64-bit long\)\n$
out~@krell: ^krell [0-9]+\.[0-9]+ \([-0-9]+\)\nbuild: krell, the 16-bit build \(16-bit int, 32-bit long\)\n$
out~@dospipes: ^krell [0-9]+\.[0-9]+ \([-0-9]+\)\nbuild: krell, the 16-bit build \(16-bit int, 32-bit long\)\npipes: emulated with temporary files \(krell-dospipes\)\n$

=== V-is-version-and-ends-the-options
args: -F: -V -x
prog: BEGIN { print "ran" }
out~@krell32: ^krell [0-9.]+ \([-0-9]+\)\nbuild: krell32, [^\n]*\n$
out~@krell: ^krell [0-9.]+ \([-0-9]+\)\nbuild: krell, [^\n]*\n(pipes: [^\n]*\n)?$

# Every option in the usage, and the two forms of each of the new ones.
=== help-lists-every-option
args: --help
out~<<END
^Usage: PROG \[-safe\] \[-d\[N\]\] \[-F fs\] \[-v var=value\] \[-mf N\] \[-mr N\] \[--\]
           'program' \[file \| var=value \.\.\.\]
       PROG \[options\] -f progfile \[-f progfile \.\.\.\] \[file \| var=value \.\.\.\]
Options:
  -f progfile (.*\n)+  -F fs (.*\n)+  -v var=value (.*\n)+  -safe (.*\n)+  -d\[N\] (.*\n)+  -mf N (.*\n)+  -mr N (.*\n)+  -- (.*\n)+  -h, --help (.*\n)+  -V, --version .*
END

=== h-is-help-and-ends-the-options
args: -v x=1 -h -x
prog: BEGIN { print "ran" }
out~: ^Usage: PROG \[-safe\]

=== help-after-the-program-is-an-operand
prog: BEGIN { print ARGV[1], ARGV[2] }
operands: --help --version
out: --help --version

=== help-and-version-lookalikes-warn-as-unknown
args: -help -Vx --versions --foo
prog: BEGIN { print "ran" }
out: ran
err<<END
PROG: unknown option -help ignored
PROG: unknown option -Vx ignored
PROG: unknown option --versions ignored
PROG: unknown option --foo ignored
END

=== no-program-given
args: -v x=1
err: PROG: no program given
status: 2

=== f-without-name
args: -f
err: PROG: no program filename
status: 2

=== m-with-other-letter-is-fatal-after-its-number
args: -mx5
prog: BEGIN { print 1 }
err!: PROG: unknown option -mx5\n\n
status: 2

=== m-alone-is-fatal
args: -m
prog: BEGIN { print 1 }
err!: PROG: unknown option -m\n\n
status: 2

=== mf-and-mr-values-are-accepted
args: -mf 5 -mr10
prog: { print $7, NF }
stdin: a b c d e f g h
out: g 8

=== mr-zero-and-missing-keep-the-defaults
args: -mr 0 -mf x
prog: BEGIN { print "ok" }
out: ok

=== unknown-option-warns-and-goes-on
args: -x
prog: BEGIN { print "ran" }
out: ran
err: PROG: unknown option -x ignored

=== s-options-other-than-safe-are-ignored
args: -sane
prog: BEGIN { print "ran" }
out: ran

=== v-assigns-before-begin
args: -v x=1 -v 'y=a\tb\101\q'
prog: BEGIN { print x + 1; print y }
out!: 2\na\tbAq\n

=== v-attached-does-nothing
args: -vx=1
prog: BEGIN { print "[" x "]" }
out: []

=== v-last-argument-is-ignored
args: -f p.awk -v
file p.awk: BEGIN { print ARGC }
out: 1

=== v-fs-survives-builtin-creation
args: -v FS=:
prog: BEGIN { print FS } { print $2 }
stdin: a:b:c
out<<END
:
b
END

=== F-overrides-v-FS
args: -F: -v FS=,
prog: { print $2 }
stdin: a,b:c
out: c

=== F-t-means-tab
args: -F t
prog: { print $2 }
stdin!: a b\tc d\n
out: c d

=== Ft-attached-means-tab
args: -Ft
prog: { print $2 }
stdin!: a b\tc d\n
out: c d

=== F-escaped-tab
args: -F '\t'
prog: { print $2 }
stdin!: x\ty\n
out: y

=== F-two-characters-is-a-regular-expression
args: -Fta
prog: { print $2 }
stdin: 1ta2ta3
out: 2

=== F-empty-warns-and-keeps-default
args: -F ''
prog: { print $2 }
stdin: a b
out: b
err: PROG: field separator FS is empty

=== f-attached-text-ignored
args: -fjunk p.awk
file p.awk: BEGIN { print "from file" }
out: from file

=== with-f-first-word-is-an-operand
args: -f p.awk
operands: x y
file p.awk: BEGIN { print ARGC, ARGV[1], ARGV[2] }
out: 3 x y

=== two-f-files-are-one-text
args: -f a.awk -f b.awk
file a.awk!: function f(x) { return x * 2 }\nBEGIN { print f(21) }\nBEGIN { printf "%s", "join" 
file b.awk: "ed" ; print "" }
out<<END
42
joined
END

=== f-dash-reads-program-from-stdin
args: -f -
stdin: BEGIN { print "stdin program" }
out: stdin program

=== f-missing-file
args: -f nofile
err~: ^PROG: can't open file nofile\n
status: 2

=== f-directory-is-not-a-program
args: -f .
err~: ^PROG: can't open file \.\n
status: 2

=== double-dash-ends-options
args: --
prog: -1 { print "neg" }
stdin: a
out: neg

=== argv-zero-is-progname
prog: BEGIN { print ARGV[0], ARGC }
operands: a b=1 -
out: PROG 4

=== argv-elements-that-look-numeric-are-numbers
prog: BEGIN { print (ARGV[1] < ARGV[2]), (ARGV[3] < ARGV[4]) }
operands: 10 9 abc abd
out: 0 1

=== newline-in-v-value-is-a-syntax-error
args!: -v 'x=a\nb'
prog: BEGIN { print "not run" }
err!: PROG: newline in string a\nb... at source line 1\n
status: 2

=== safe-mode-has-no-environ
args: -safe
env: HOME=/h
prog: BEGIN { n = 0; for (k in ENVIRON) n++; print n }
out: 0

=== environ-holds-the-environment
env: KRELLTEST=123
env: KRELLTEXT=a=b
prog: BEGIN { print ENVIRON["KRELLTEST"] + 1, ENVIRON["KRELLTEXT"] }
out: 124 a=b

=== symtab-walks-the-globals
prog: BEGIN { for (k in SYMTAB) if (k == "$zero&null" || k == "0" || k == "FS") n++; print n }
out: 3

=== fatal-reports-record-file-and-line
file a: 1
file b<<END
1
2
3
4
END
prog<<END
{ n++ }
FNR == 4 && FILENAME == "b" { x = 1 / 0 }
END
operands: a b
err<<END
PROG: division by zero
 input record number 4, file b
 source line number 2
END
status: 2

=== fatal-on-stdin-dash-has-no-file-part
prog: { x = 1 / 0 }
operands: -
stdin: a
err<<END
PROG: division by zero
 input record number 1
 source line number 1
END
status: 2

=== fatal-on-implicit-stdin-names-an-empty-file
prog: { x = 1 / 0 }
stdin: a
err<<END
PROG: division by zero
 input record number 1, file 
 source line number 1
END
status: 2

=== fatal-in-begin-has-no-record-part
prog: BEGIN { x = 1 % 0 }
err<<END
PROG: division by zero in mod
 source line number 1
END
status: 2

=== output-before-a-fatal-error-is-kept
prog: BEGIN { print "before"; x = 1 / 0 }
out: before
err~: division by zero
status: 2

=== mathcheck-warning-goes-on-with-one
# Only the 16-bit build's math library reports errors.
builds: krell
prog: BEGIN { x = log(-1); print "x=" x }
out: x=1
err<<END
log: DOMAIN error
PROG: log argument out of domain
 source line number 1
END

=== debug-level-two-aborts-on-fatal
args: -d2
prog: BEGIN { x = 1 / 0 }
out~: krell
err~: division by zero
signal: 6

=== long-file-name-is-cut-to-fit
args: -f aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa
err~: ^PROG: can't open file a{280,299}\n
status: 2

# -F is installed after the parse: a program that made FS an array or a
# function gets the misuse report, never text written over its table.
=== F-over-an-array-FS-is-a-misuse
args: -F:
prog: BEGIN { FS[1] = 1; print "not run" }
err~: ^PROG: can't assign to FS; it's an array name\.\n
status: 2

=== F-over-a-function-FS-is-a-misuse
args: -F:
prog: function FS() { return 1 } BEGIN { print "not run" }
err~: ^PROG: can't assign to FS; it's a function\.\n
status: 2

# Trace lines: a field assignment traces the assignment only, and the
# separators are read directly, without getsval lines of their own.
=== debug-field-assignment-traces-only-the-assignment
args: -d
prog: { $1 = "z" }
stdin: a b
out~: \nstarting setsval 0x[0-9a-f]+: 1 = "z", t=106\nsetting field 1 to z \(0x[0-9a-f]+\)\nsetsval 0x[0-9a-f]+: 1 = "z \(0x[0-9a-f]+\)", t=102\n

=== debug-separators-are-read-without-trace-lines
args: -d
prog: { print; print $1 }
stdin: a b
out~: ^krell [^\n]*\n(?![\s\S]*getsval 0x[0-9a-f]+: (FS|RS|OFS|ORS|SUBSEP|CONVFMT|FILENAME) =)
