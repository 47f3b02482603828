# Command pipes as krell-dospipes emulates them with temporary files: an
# input command has finished before the first record is read, an output
# command runs only when its stream is closed (by close or at the end of
# the run) and reads everything written at once. The temporary is made in
# TMP when a file can be made there, else in ".", with mode 0600, and is
# unlinked as soon as it exists: it never shows in a directory listing,
# only through the descriptors /proc shows. Cases without `builds` hold
# for real pipes too.

=== input-command-has-finished-before-the-first-record
builds: dospipes
prog: BEGIN { c = "echo first; sleep 0.2; echo done > f"; c | getline x; r = (getline y < "f"); print x, r, y }
out: first 1 done

=== output-command-runs-at-close-on-a-file-holding-all-the-output
# Before close nothing has run (o does not exist); the command's input is
# a regular file with both lines in it.
builds: dospipes
prog<<END
BEGIN {
	c = "stat -L -c '%F %s' /proc/self/fd/0; cat > o"
	print "one" | c; print "two" | c
	r = (getline l < "o")
	close(c)
	while ((getline l < "o") > 0) print "o:", l
	print r
}
END
out<<END
regular file 8
o: one
o: two
-1
END

=== output-commands-left-open-run-at-the-end-in-order
builds: dospipes
prog: BEGIN { print "b" | "cat"; print "a" | "sort"; print "c"; exit 3 }
out<<END
c
b
a
END
status: 3

=== output-command-at-the-end-follows-everything-printed
prog: { print | "sort" } END { print "end"; printf "no newline" }
stdin<<END
2
1
END
out<<END
end
no newline1
2
END

=== temporaries-live-in-tmp-with-mode-0600-and-no-name
# Each command sees its temporary through its own descriptor: created in
# TMP, mode 0600, already unlinked; the directory never lists it.
builds: dospipes
env: TMP=t
file t/keep:
prog<<END
BEGIN {
	c = "readlink /proc/self/fd/1; stat -L -c %a /proc/self/fd/1"
	c | getline path; c | getline mode; print "in", path, mode
	d = "echo out $(readlink /proc/self/fd/0) $(stat -L -c %a /proc/self/fd/0)"
	print "x" | d
	system("ls -A t")
	close(d); close(c)
	system("ls -A t")
}
END
out~: ^in /.+/t/pip[0-9a-z]{6} \(deleted\) 600\nkeep\nout /.+/t/pip[0-9a-z]{6} \(deleted\) 600\nkeep\n$

=== unusable-tmp-means-the-current-directory
# TMP missing, a plain file, empty, or longer than a path can be.
builds: dospipes
file probe.awk<<END
BEGIN { c = "pwd -P; readlink /proc/self/fd/1"; c | getline d; c | getline p; print (index(p, d "/pip") == 1), substr(p, length(d) + 2) }
END
file f: not a directory
prog<<END
BEGIN {
	"readlink /proc/$PPID/exe" | getline exe
	cmd = "for t in nosuch f '' $(printf %05000d 0); do TMP=$t " exe " -f probe.awk; done"
	while ((cmd | getline l) > 0) print l
}
END
out~: ^(1 pip[0-9a-z]{6} \(deleted\)\n){4}$

=== no-directory-for-the-temporary-is-no-stream
# Neither TMP nor the current directory (removed) can hold the file:
# getline yields -1 and print cannot open its destination.
builds: dospipes
prog<<END
BEGIN {
	"readlink /proc/$PPID/exe" | getline exe
	cmd = "mkdir gone && cd gone && rmdir ../gone && TMP=nosuch " exe " 'BEGIN { print (\"echo x\" | getline l); print \"y\" | \"cat\" }' 2>&1; echo status $?"
	while ((cmd | getline l) > 0) print l
}
END
out~: ^-1\n.*: can't open file cat\n source line number 1\nstatus 2\n$

=== temporaries-are-gone-after-a-fatal-error-and-an-abort
# The pending output command runs after a fatal error, as real pipes would
# have delivered its data (x; it once ran in neither case: deliberate),
# and not after an abort (-d2).
builds: dospipes
file t/keep:
prog<<END
BEGIN {
	"readlink /proc/$PPID/exe" | getline exe
	p = "'BEGIN { print \"x\" | \"cat\"; \"echo y\" | getline; system(\"ls -A t\"); n = 1; print 1 / (n - 1) }'"
	cmd = "TMP=t " exe " " p " 2>&1; echo status $?; TMP=t " exe " -d2 " p " >/dev/null 2>&1; echo status $?; ls -A t"
	while ((cmd | getline l) > 0) print l
}
END
out~: ^keep\n.*: division by zero\n source line number 1\nx\nstatus 2\nstatus 134\nkeep\n$

=== missing-command-is-its-status-not-a-failure
# sh reports the missing command and exits 127: both directions open and
# close quietly.
builds: dospipes
prog<<END
BEGIN {
	r = ("nosuchcmd-xyz" | getline x); print r, "[" x "]"
	print "a" | "nosuchcmd-xyz"; close("nosuchcmd-xyz")
	print "after"
}
END
out<<END
0 []
after
END
err~: ^sh: .*nosuchcmd-xyz: not found\nsh: .*nosuchcmd-xyz: not found\n$

=== command-that-cannot-start-is-a-failure
# A command line longer than the system passes to a program (256K blanks
# after "true") cannot start: getline yields -1, and the output pipe's open
# fails. The 16-bit build cannot make such a text: its concatenation stops
# at 32767 bytes (the emulation's failure to start is a unit test).
prog<<END
BEGIN {
	s = " "; for (i = 0; i < 18; i++) s = s s; c = "true" s
	print (c | getline x)
	print "x" | c; close(c)
	print "after"
}
END
out: -1
err~: ^PROG: can't open file true {200,}\n source line number 4\n$
status: 2
out@krell!:
err~@krell: ^krell: out of space concatenating {16}\.\.\. and {16}\.\.\.\n source line number 2\n$

# A fatal error: what was printed to a command reaches it, with real pipes
# and emulated ones alike; the file a command made before is there too.
=== fatal-error-delivers-output-to-pending-commands
prog: BEGIN { print "data" | "cat > o1"; print "more" | "cat > o2"; close("cat > o2"); print "late" | "cat > o2"; $(-1) = 1 }
err<<END
PROG: trying to access field -1
 source line number 1
END
status: 2
expect o1: data
expect o2: late

=== two-pipes-each-way-open-together
# An output and an input pipe under one name are two streams, each with
# its own temporary; close of the name closes both.
builds: dospipes
prog<<END
BEGIN {
	print "b\na" | "sort"; print "x" | "cat"
	"echo in" | getline l
	print "c" | "sort"
	"cat" | getline s
	close("sort"); print l, s; close("cat")
	r = ("cat" | getline t); print r, "[" t "]"
}
END
stdin: from stdin
out<<END
a
b
c
in from stdin
x
0 []
END

=== close-of-either-direction-waits-and-starts-the-command-again
# A command's exit status is not a failure of close: nothing is reported.
prog<<END
BEGIN {
	c = "echo $$; exit 3"
	c | getline a; close(c); c | getline b; print (a != b)
	d = "cat; exit 4"
	print "x" | d; close(d); print "y" | d; close(d); print "z"
}
END
out<<END
1
x
y
z
END
