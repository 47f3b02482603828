# Checks of the runner itself, with /bin/sh standing in for every build:
#   e2erun --krell32 /bin/sh --krell /bin/sh --dospipes /bin/sh tests/runner/selftest.t
# Every case passes; a runner fault shows as a failure here.

=== argv0-is-the-build-name
args: -c
prog: echo "$0"
out: PROG

=== stdin-served-while-output-flows
args: -c
prog: cat; cat >&2 </dev/null
stdin<<END
line1
line2
END
out<<END
line1
line2
END

=== exact-bytes-nul-and-no-newline
args: -c
prog: printf 'a\tb\0c\\'
out!: a\tb\0c\\

=== large-outputs-on-both-streams-do-not-deadlock
args: -c
prog: head -c 3000000 /dev/zero | tr '\0' x; head -c 3000000 /dev/zero | tr '\0' y >&2
out~: ^xxxxxxxxxx
err~: ^yyyyyyyyyy

=== large-stdin-child-stops-reading
args: -c
prog: head -c 10
stdin<<END
0123456789abcdefghijklmnopqrstuvwxyz0123456789abcdefghijklmnopqrstuvwxyz0123456789abcdefghijklmnopqrstuvwxyz
END
out!: 0123456789

=== death-by-signal
args: -c
prog: kill -SEGV $$
signal: 11

=== exit-status
args: -c
prog: exit 3
status: 3

=== files-expected-files-and-environment
args: -c
prog: cat in.txt > sub/out.txt; case $HOME in "$PWD") echo home;; esac; env | grep -v '^PWD=\|^HOME=\|^SHLVL=\|^_=' | sort
file in.txt: hello
file sub/x: 
expect sub/out.txt: hello
env: FOO=bar
env@krell: FOO=baz
out@krell32<<END
home
FOO=bar
LC_ALL=C
PATH=/usr/local/bin:/usr/bin:/bin
END
out~@krell: FOO=baz

=== only-one-build
builds: krell32
args: -c
prog: echo "$0"
out: krell32

=== operand-quoting
args: -c
prog: printf '[%s]' "$@"
operands: zero '' "a b" c\ d 'e'"f" "x\"y\\"
out!: [][a b][c d][ef][x"y\\]

=== time-limit-is-generous-enough
args: -c
prog: sleep 0.2; echo ok
timeout: 2
out: ok

=== dospipes-runs-as-krell-with-krells-cases-and-expectations
builds: krell
args: -c
prog: echo "$0 $FOO $BAR"
env: FOO=common
env@krell: BAR=k
env@dospipes: FOO=d
out: krell common k
out@dospipes: krell d k

=== dospipes-alone
builds: dospipes
args: -c
prog: echo "$0"
out: PROG

=== own-exact-expectation-replaces-a-common-pattern
args: -c
prog: echo "$0" >&2
err~: ^no build writes this$
err@krell32: krell32
err@krell: krell

=== copy-takes-a-file-beside-the-case-file
args: -c
prog: head -1 header.h
copy header.h: e2e.h
out: // End-to-end runner: the types shared by its parts. A .t file is parsed into
