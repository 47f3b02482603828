#!/bin/sh
# Runs every test of one build directory: the unit tests of both builds,
# the shell tests (manual page, version and help texts, install and
# package, scale-out example, and random programs run through the lean and
# the general evaluators, which must agree), then the end-to-end cases
# against both programs and against krell with its pipes emulated, once
# more against krell32 with its general evaluators only (KRELL_GENERAL),
# which must give the same results as the lean ones, and once more against
# both with their stores of calls and temporaries started at their least
# (KRELL_SMALLSTACKS), so that every case makes them grow. Each suite ends
# with a line that says what it counted.
set -e
dir=${1:-build}
"$dir/unittests32" --gtest_brief=1 --gtest_shuffle
"$dir/unittests16" --gtest_brief=1 --gtest_shuffle
for t in man about install scaleout leangeneral; do
	sh "tests/sh/$t.sh" "$dir"
done
"$dir/e2erun" --krell32 "$dir/krell32" --krell "$dir/krell" --dospipes "$dir/krell-dospipes" tests/e2e/*.t
KRELL_GENERAL=1 "$dir/e2erun" --krell32 "$dir/krell32" tests/e2e/*.t
KRELL_SMALLSTACKS=1 "$dir/e2erun" --krell32 "$dir/krell32" --krell "$dir/krell" tests/e2e/*.t
