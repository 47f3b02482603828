#!/bin/sh
# The scale-out example: examples/scaleout/run.sh, which splits a file
# with GNU parallel and merges the mappers' results with krell32, must give
# what one krell32 gives over the whole file, for word counts and for sums,
# with many blocks, through --sshlogin, and must fail when a mapper fails.
#   sh tests/sh/scaleout.sh [BUILD-DIR]
cd "$(dirname "$0")/../.." || exit 2
. tests/sh/lib.sh
about="the scale-out example"
dir=${1:-build}
needtool parallel || { finish; exit; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
krell32=$(cd "$dir" && pwd)/krell32
ex=examples/scaleout
export PARALLEL_HOME="$tmp/parallel"   # parallel's own files, not in $HOME

# Each run of the program is counted, to see that the file was cut up.
cat >"$tmp/krell32" <<END
#!/bin/sh
echo run >>"$tmp/runs"
exec "$krell32" "\$@"
END
chmod +x "$tmp/krell32"

"$krell32" -v kind=words -v lines=40000 -f $ex/gendata.awk >"$tmp/words.txt"
"$krell32" -v kind=sums -v lines=60000 -f $ex/gendata.awk >"$tmp/sums.txt"

# same KIND MAPPER [parallel options]: run.sh against one process.
same() {
	kind=$1 map=$2
	shift 2
	: >"$tmp/runs"
	BLOCK=128k KRELL32="$tmp/krell32" sh $ex/run.sh "$kind" "$tmp/$kind.txt" "$@" \
		>"$tmp/par" 2>"$tmp/err" || { sed 's/^/    /' "$tmp/err"; return 1; }
	"$krell32" -f $ex/$map "$tmp/$kind.txt" | LC_ALL=C sort >"$tmp/one"
	runs=$(wc -l <"$tmp/runs")
	[ "$runs" -ge 5 ] || { echo "    only $runs runs of krell32: the file was not cut up"; return 1; }
	[ "$(wc -l <"$tmp/one")" -ge 50 ] || { echo "    too few keys: the data is wrong"; return 1; }
	diff "$tmp/one" "$tmp/par" >"$tmp/diff" || { head -20 "$tmp/diff" | sed 's/^/    /'; return 1; }
}
check "word counts: merged blocks equal one process" same words wordmap.awk
check "sums by key: merged blocks equal one process" same sums sumby.awk
check "sums by key through --sshlogin" same sums sumby.awk -S 2/:

failing() {
	! BLOCK=128k KRELL32=false sh $ex/run.sh sums "$tmp/sums.txt" >"$tmp/par" 2>/dev/null
}
check "a failed mapper fails the run" failing

finish
