#!/bin/sh
# The lean evaluators against the general ones on random programs: each
# program that randprog writes runs in krell32 and krell as they are and
# again with KRELL_GENERAL set, and the two runs must give the same output,
# messages and exit status, byte for byte. A mismatch shows the program,
# its input, both results and their differences. A program that runs out
# of time or dies of a signal fails too: the programs are written to end
# at once, with a status below 128.
#   sh tests/sh/leangeneral.sh [BUILD-DIR]
# KRELL_RANDSEED (default 1) and KRELL_RANDCOUNT (default 500) choose the
# batch; a longer one by hand, e.g.
#   KRELL_RANDSEED=7 KRELL_RANDCOUNT=20000 sh tests/sh/leangeneral.sh
# KRELL_RANDBUILDS (default "krell32 krell") names the programs compared.
# Program N of a seed is written again by `BUILD-DIR/randprog SEED N+1 DIR`
# (as DIR/pN.awk, its input DIR/pN.txt), to be run from DIR as run() does.
cd "$(dirname "$0")/../.." || exit 2
. tests/sh/lib.sh
about="random programs run lean and general, one check a program and build"
dir=$(cd "${1:-build}" && pwd) || exit 2
seed=${KRELL_RANDSEED:-1}
count=${KRELL_RANDCOUNT:-500}
builds=${KRELL_RANDBUILDS:-krell32 krell}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export LC_ALL=C
unset KRELL_GENERAL KRELL_SMALLSTACKS
for b in $builds; do
	[ -x "$dir/$b" ] || { echo "leangeneral: no program $dir/$b"; exit 2; }
done

"$dir/randprog" "$seed" "$count" "$tmp" || exit 2
cd "$tmp" || exit 2

# run PROG N OUT [COMMAND...]: program N through PROG (under COMMAND, such
# as env), its results in OUT.out, OUT.err and the variable OUT. vv and cv
# bring values that come from the command line.
run() {
	prog=$1 n=$2 out=$3
	shift 3
	"$@" timeout 5 "$dir/$prog" -v 'vv= 12 ' -f "p$n.awk" "p$n.txt" cv=0x1A \
		</dev/null >"$out.out" 2>"$out.err"
	eval "$out=\$?"
}

# show FILE [LINES]: a file, or its first LINES lines, indented.
show() {
	head -n "${2:-1000000}" "$1" | sed 's/^/    /'
	echo
}

# same PROG N: lean and general agree on program N. Every other program
# runs its lean side with the stores of calls started at their least.
same() {
	if [ $(($2 % 2)) = 1 ]; then
		run "$1" "$2" lean env KRELL_SMALLSTACKS=1
	else
		run "$1" "$2" lean
	fi
	run "$1" "$2" general env KRELL_GENERAL=1
	for w in $lean $general; do
		[ $w = 124 ] && echo "    p$2.awk did not end within 5 seconds"
		[ $w -gt 128 ] && echo "    p$2.awk died of signal $((w - 128))"
		[ $w = 124 ] || [ $w -gt 128 ] || continue
		show "p$2.awk"
		return 1
	done
	for f in out err status; do
		if [ $f = status ]; then [ $lean = $general ]; else cmp -s "lean.$f" "general.$f"; fi && continue
		echo "    seed $seed, program $2: the $f differs"
		echo "  program:"; show "p$2.awk"
		echo "  input:"; show "p$2.txt"
		for w in lean general; do
			eval "echo \"  $w: status \$$w\""
			echo "  $w stdout:"; show "$w.out" 200
			echo "  $w stderr:"; show "$w.err" 50
		done
		if [ $f != status ]; then
			echo "  diff lean.$f general.$f:"
			diff "lean.$f" "general.$f" >diff.out
			show diff.out 40
		fi
		return 1
	done
}

# KRELL_SHOWLEAN lists the form each node was given: lean ones as a rule,
# the general ones alone when KRELL_GENERAL is set or the run is traced,
# since one switch turns every shortcut off.
showlean() {
	printf 'function f(n) { return n < 2 ? n : f(n - 1) + 1 }\nBEGIN { x = 1; y = x + 2; print f(3) }\n' >sl.awk
	"$dir/krell32" -f sl.awk >/dev/null 2>lean.err &&
		env KRELL_GENERAL=1 "$dir/krell32" -f sl.awk >/dev/null 2>general.err &&
		"$dir/krell32" -d -f sl.awk >/dev/null 2>traced.err || return 1
	grep -q '^line 2 ADD: arithcell, number arithleaves$' lean.err &&
		grep -q '^line 1 CALL: calllean, number callnum (on doubles)$' lean.err &&
		grep -q '^line 2 ADD: general, number general$' general.err &&
		! grep -v ': general, number general$' general.err | grep -qv ': handler, number general$' &&
		cmp -s general.err traced.err
}
export KRELL_SHOWLEAN=1
check "KRELL_SHOWLEAN lists the lean forms, or the general ones alone" showlean
unset KRELL_SHOWLEAN

n=0
while [ $n -lt "$count" ]; do
	for b in $builds; do
		check "$b, seed $seed, program $n" same "$b" $n
	done
	n=$((n + 1))
done
finish
