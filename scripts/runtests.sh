#!/bin/sh
# Runs every test of one build directory: the unit tests of both builds,
# the shell tests (manual page, install, scale-out example), then the
# end-to-end cases against both programs.
set -e
dir=${1:-build}
"$dir/unittests32" --gtest_brief=1
"$dir/unittests16" --gtest_brief=1
for t in man install scaleout; do
	sh "tests/sh/$t.sh" "$dir"
done
"$dir/e2erun" --krell32 "$dir/krell32" --krell "$dir/krell" tests/e2e/*.t
