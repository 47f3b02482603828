#!/bin/sh
# Runs every test of one build directory: the unit tests of both builds,
# then the end-to-end cases against both programs and against krell with
# its pipes emulated.
set -e
dir=${1:-build}
"$dir/unittests32" --gtest_brief=1 --gtest_shuffle
"$dir/unittests16" --gtest_brief=1 --gtest_shuffle
"$dir/e2erun" --krell32 "$dir/krell32" --krell "$dir/krell" --dospipes "$dir/krell-dospipes" tests/e2e/*.t
