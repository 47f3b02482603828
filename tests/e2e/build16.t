# The 16-bit build's own limits and counters, beside what krell32 does
# with the same program. A text there holds at most 32767 bytes with its
# NUL: every text made or taken stops there with a fatal error (status 2,
# nothing written after it), so no length, position or field number wraps.
# Cases that need a text longer than the 16-bit build can make run it from
# krell32, the next program in the same directory.

=== texts-at-the-limit-from-options-environment-and-operands
builds: krell32
prog<<END
function run(c,  l) {
	c = c " 2>&1; echo status $?"
	while ((c | getline l) > 0) {
		sub(/^[^ ]*\//, "", l)
		print substr(l, 1, 44)
	}
	close(c)
}
BEGIN {
	"readlink /proc/$PPID/exe" | getline exe
	k16 = exe; sub(/krell32$/, "krell", k16)
	u = sprintf("%32766s", ""); gsub(/ /, "x", u); o = u "x"
	for (i = 1; i <= 2; i++) {
		k = i == 1 ? exe : k16
		run(k " -v v=" u " 'BEGIN { print length(v) }'")
		run(k " -v v=" o " 'BEGIN { print length(v); print \"after\" }'")
		run("X=" u " " k " 'BEGIN { print length(ENVIRON[\"X\"]) }'")
		run("X=" o " " k " 'BEGIN { print length(ENVIRON[\"X\"]); print \"after\" }'")
		run(k " 'BEGIN { print length(ARGV[1]) }' " u)
		run(k " 'BEGIN { print length(ARGV[1]); print \"after\" }' " o)
	}
}
END
out<<END
32766
status 0
32767
after
status 0
32766
status 0
32767
after
status 0
32766
status 0
32767
after
status 0
32766
status 0
krell: out of space in qstring(xxxxxxxxxxxxx
status 2
32766
status 0
krell: out of space in tostring on xxxxxxxxx
 source line number 1
 context is
	 >>>  <<< 
status 2
32766
status 0
krell: out of space in tostring on xxxxxxxxx
 source line number 1
 context is
	 >>>  <<< 
status 2
END

=== case-functions-and-record-at-the-limit
# toupper of the longest text; $0 of that length splits into its fields.
prog<<END
{
	s = sprintf("%16383s", ""); gsub(/ /, "a ", s)
	t = toupper(s); print length(t), substr(t, 32765)
	$0 = s; print NF, $NF, length($0)
}
END
stdin: go
out<<END
32766 A 
16383 a 32766
END

=== subscript-at-the-limit
prog: BEGIN { s = sprintf("%32765s", ""); a[s] = 1; for (k in a) print length(k); a[s, "x"] = 2; print "after" }
out<<END
32765
after
END
out@krell: 32765
err~@krell: ^krell: out of memory for a\[ {40,}
status@krell: 2

=== most-fields-a-record-can-hold
# 32766 commas: 32767 fields, the most a record of the 16-bit build holds.
prog: BEGIN { FS = ","; s = sprintf("%32766s", ""); gsub(/ /, ",", s); print s > "f"; close("f"); getline < "f"; print NF, length($0), $NF "|" }
out: 32767 32766 |

=== record-read-over-the-limit
prog: BEGIN { printf "%32765s\n", "a" > "f"; printf "%32765s", "b" > "f"; print "cd" > "f"; close("f"); while ((getline l < "f") > 0) print length(l); print "after" }
out<<END
32765
32767
after
END
out@krell: 32765
err@krell<<END
krell: out of memory in readrec 1
 source line number 1
END
status@krell: 2

# --- counters of the front end: 16-bit ints in krell

=== source-line-past-32767
# The program's 40001st line divides by zero.
builds: krell32
prog<<END
BEGIN {
	"readlink /proc/$PPID/exe" | getline exe
	k16 = exe; sub(/krell32$/, "krell", k16)
	for (i = 1; i <= 40000; i++) print "" > "p.awk"
	print "BEGIN { n = 0; print 1 / n }" > "p.awk"; close("p.awk")
	for (i = 1; i <= 2; i++) {
		c = (i == 1 ? exe : k16) " -f p.awk 2>&1"
		while ((c | getline l) > 0) { sub(/^[^ ]*\//, "", l); print l }
		close(c)
	}
}
END
out<<END
krell32: division by zero
 source line number 40001
krell: division by zero
 source line number -25535
END

=== bracket-counters-past-32767
# 40000 unclosed parentheses: the 16-bit counter has wrapped.
builds: krell32
prog<<END
BEGIN {
	"readlink /proc/$PPID/exe" | getline exe
	k16 = exe; sub(/krell32$/, "krell", k16)
	s = sprintf("%40000s", ""); gsub(/ /, "(", s)
	print "BEGIN { x = " s > "p.awk"; close("p.awk")
	for (i = 1; i <= 2; i++) {
		c = (i == 1 ? exe : k16) " -f p.awk 2>&1"
		while ((c | getline l) > 0) if (l ~ /missing|extra/) print l
		close(c)
	}
}
END
out<<END
	missing }
	40000 missing )'s
	missing }
	25536 extra )'s
END

# --- both builds

=== field-assigned-after-nf-raised-is-kept
prog<<END
NR == 1 { NF = 3; $3 = "x"; $5 = "y"; print }
NR == 2 { NF++; $NF = 100; $4 = "x"; print }
END
stdin<<END
a
a b
END
out<<END
a  x  y
a b 100 x
END

=== illegal-field-name-of-a-temporary
prog: BEGIN { print $("a" "b") }
err<<END
PROG: illegal field $(ab), name "(null)"
 source line number 1
END
status: 2
