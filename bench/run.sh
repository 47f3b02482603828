#!/bin/sh
# Times krell32 on its per-record paths. Every bench/*.awk is one program;
# a line "# options: ..." gives its command-line options and "# data: NAME"
# the generated input it reads (default "records"). The data, a few hundred
# megabytes, is generated once into $KRELL_BENCH_DIR (default /tmp/krell-bench).
# Usage: sh bench/run.sh [program.awk ...]   (KRELL= another binary, RUNS= repeats)
set -e
root=$(cd "$(dirname "$0")/.." && pwd)
krell=${KRELL:-$root/build/krell32}
dir=${KRELL_BENCH_DIR:-/tmp/krell-bench}
runs=${RUNS:-3}
mkdir -p "$dir"

# records: 5 million lines of 10 blank-separated fields (words, integers,
# decimals), about 350 MB.
gen_records() {
	seq 1 5000000 | sed 's/.*/& alpha& &.25 beta gamma& 42 delta epsilon zeta -7/'
}

# wide: 200 000 lines of 200 colon-separated fields, about 200 MB.
gen_wide() {
	line=$(seq 1 200 | sed 's/.*/f&x/' | tr '\n' ':' | sed 's/:$//')
	seq 1 200000 | sed "s/.*/&:$line/"
}

# text: 4 million lines of words from a vocabulary of about 6000 (digits
# spelt as letters: 1000 three-letter words, the rest longer), about 150 MB.
gen_text() {
	seq 1 4000000 | sed 's/\(.*\)\(...\)$/\2 the \1 of and \2x a \1 to in/' | tr '0-9' 'a-j'
}

data() {
	f="$dir/$1.txt"
	if [ ! -s "$f" ]; then
		echo "generating $f" >&2
		"gen_$1" > "$f.tmp" && mv "$f.tmp" "$f"
	fi
	echo "$f"
}

now() { date +%s%N; }
# "12.08" seconds as 1208 hundredths.
centi() { w=${1%.*}; f=${1#*.}; f=${f#0}; echo $((w * 100 + ${f:-0})); }

[ -x "$krell" ] || { echo "no $krell: build it first" >&2; exit 1; }
[ $# -gt 0 ] || set -- "$root"/bench/*.awk
# Wall time on a shared machine is noisy: CPU time (user + system) is the
# steadier figure; both are the best of the runs.
printf '%-22s %9s %9s %8s %11s\n' program "wall s" "cpu s" "MB/s" "max RSS KB"
for prog in "$@"; do
	name=$(basename "$prog" .awk)
	opts=$(sed -n 's/^# options: //p' "$prog")
	kind=$(sed -n 's/^# data: //p' "$prog")
	input=$(data "${kind:-records}")
	size=$(wc -c < "$input")
	best=
	bestcpu=
	rss=0
	i=0
	while [ $i -lt "$runs" ]; do
		t0=$(now)
		# shellcheck disable=SC2086
		/usr/bin/time -f '%U %S %M' -o "$dir/rss" "$krell" $opts -f "$prog" "$input" > /dev/null
		t=$(( ($(now) - t0) / 1000000 ))
		[ -z "$best" ] || [ "$t" -lt "$best" ] && best=$t
		tail -n 1 "$dir/rss" > "$dir/rss.last"
		read -r u s m < "$dir/rss.last"
		cpu=$(( ($(centi "$u") + $(centi "$s")) * 10 ))
		[ -z "$bestcpu" ] || [ "$cpu" -lt "$bestcpu" ] && bestcpu=$cpu
		[ "$m" -gt "$rss" ] && rss=$m
		i=$((i + 1))
	done
	mbs=$(( size * 1000 / (bestcpu > 0 ? bestcpu : 1) / 1048576 ))
	printf '%-22s %5d.%03d %5d.%03d %8d %11d\n' "$name" $((best / 1000)) $((best % 1000)) \
		$((bestcpu / 1000)) $((bestcpu % 1000)) "$mbs" "$rss"
done
