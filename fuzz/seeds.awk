# Seed corpora for the fuzz targets, made from the end-to-end cases:
#   krell32 -v out=DIR -f fuzz/seeds.awk tests/e2e/*.t
# writes DIR/parse (programs), DIR/program (program, NUL, standard input),
# DIR/regex (each regular-expression literal of the programs, NUL, a line
# of input), DIR/format (each printf format, NUL, typed arguments) and
# DIR/numscan (the input's words). C-escaped values (key!) are skipped.
function emit(dir, text) {
	file = out "/" dir "/" FILENAME_BASE "-" (++count[dir])
	printf "%s", text > file
	close(file)
}
# The n parts of a seed (p[1..n]), a NUL between each two.
function emitnul(dir, n, p,   i) {
	file = out "/" dir "/" FILENAME_BASE "-" (++count[dir])
	printf "%s", p[1] > file
	for (i = 2; i <= n; i++)
		printf "%c%s", 0, p[i] > file
	close(file)
}
function endcase(   t, s, n, i, w, line, p) {
	if (prog == "")
		return
	emit("parse", prog)
	p[1] = prog; p[2] = input
	emitnul("program", 2, p)
	line = input
	sub(/\n.*/, "", line)
	t = prog
	while (match(t, /\/([^\/\\\n]|\\.)+\//)) {
		p[1] = substr(t, RSTART + 1, RLENGTH - 2); p[2] = line
		emitnul("regex", 2, p)
		t = substr(t, RSTART + RLENGTH)
	}
	t = prog
	while (match(t, /printf[ (]*"([^"\\\n]|\\.)*"/)) {
		s = substr(t, RSTART, RLENGTH)
		sub(/^printf[ (]*"/, "", s)
		gsub(/\\n/, "\n", s)
		p[1] = substr(s, 1, length(s) - 1); p[2] = "n42"; p[3] = "s" line
		p[4] = "u-3.5e2"; p[5] = "h7"
		emitnul("format", 5, p)
		t = substr(t, RSTART + RLENGTH)
	}
	n = split(input, w)
	for (i = 1; i <= n && i <= 4; i++)
		emit("numscan", w[i])
	prog = input = ""
}
FNR == 1 {
	endcase()
	FILENAME_BASE = FILENAME
	sub(/.*\//, "", FILENAME_BASE)
	sub(/\.t$/, "", FILENAME_BASE)
}
# The resource-bound cases run big on purpose (gigabytes of churn under the
# sanitizers): the end-to-end suite runs them, the fuzzers do not start there.
FILENAME_BASE == "limits" { next }
inblock {
	if ($0 == endword) {
		inblock = 0
		if (key == "prog") prog = val
		else if (key == "stdin") input = val
		next
	}
	val = val $0 "\n"
	next
}
/^=== / { endcase(); next }
/^(prog|stdin)<</ {
	key = $0
	sub(/<<.*/, "", key)
	endword = $0
	sub(/^[a-z]*<</, "", endword)
	inblock = 1
	val = ""
	next
}
/^prog: / { prog = substr($0, 7); next }
/^stdin: / { input = substr($0, 8) "\n"; next }
END { endcase() }
