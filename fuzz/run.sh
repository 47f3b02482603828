#!/bin/sh
# Builds the fuzz targets (clang, in build-fuzz/), makes their seed corpora
# from the end-to-end cases, and runs each target for SECONDS (default 60)
# on its corpus: the kept inputs of earlier findings (fuzz/regress/) and
# the corpus kept in the repository (fuzz/corpus/, minimised from long
# runs), then new ones, added to build-fuzz/corpus/. Stops at the first
# finding, which is left in build-fuzz/findings/ (see fuzz/README).
# Usage: fuzz/run.sh [SECONDS [TARGET...]]
set -e
cd "$(dirname "$0")/.."
seconds=${1:-60}
[ $# -gt 0 ] && shift
targets=${*:-parse regex format numscan program}
out=build-fuzz
sh scripts/need-tools.sh fuzz
if [ ! -f $out/Makefile ]; then
	CC=clang CXX=clang++ cmake -S . -B $out -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKRELL_FUZZ=ON >/dev/null
fi
for t in $targets; do
	cmake --build $out -j 2 --target fuzz_$t
done
# The seeds are written by krell32 itself (the plain build).
cmake --build build -j 2 --target krell32 >/dev/null 2>&1 ||
	{ cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null && cmake --build build -j 2 --target krell32; }
mkdir -p $out/seeds $out/findings
for t in parse program regex format numscan; do
	rm -rf "$out/seeds/$t"
	mkdir -p "$out/seeds/$t" "$out/corpus/$t"
done
build/krell32 -v out=$out/seeds -f fuzz/seeds.awk tests/e2e/*.t
status=0
for t in $targets; do
	echo "fuzz_$t: ${seconds}s"
	regress=""
	[ -d fuzz/regress/$t ] && regress=fuzz/regress/$t
	[ -d fuzz/corpus/$t ] && regress="$regress fuzz/corpus/$t"
	nice -n 19 $out/fuzz_$t -max_total_time="$seconds" -timeout=60 -rss_limit_mb=2048 \
		-max_len=8192 -close_fd_mask=2 -print_final_stats=1 \
		-artifact_prefix=$out/findings/$t- \
		$out/corpus/$t $out/seeds/$t $regress 2>$out/fuzz_$t.log || status=1
	grep -E "^(stat::number_of_executed_units|stat::peak_rss_mb)|^(==[0-9]+==|SUMMARY)" \
		$out/fuzz_$t.log || true
	if [ $status != 0 ]; then
		tail -40 $out/fuzz_$t.log
		echo "fuzz_$t: finding in $out/findings (log $out/fuzz_$t.log)"
		exit 1
	fi
done
echo "fuzz: every target ran ${seconds}s without a finding"
