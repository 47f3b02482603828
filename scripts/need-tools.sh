#!/bin/sh
# Makes sure the tools are here; installs the missing ones when we are root
# on a Debian machine, otherwise says exactly what to install. The programs
# need only a compiler, CMake and bison. `need-tools.sh test` adds what the
# tests use: GoogleTest for the unit tests (required), and mandoc for the
# manual's lint and GNU parallel for the scale-out example, which are
# installed for root like the rest and otherwise leave their tests
# skipping. `need-tools.sh fuzz` adds clang with libFuzzer (make fuzz),
# `need-tools.sh valgrind` valgrind.
missing=""
optional=""
case "$1" in
test)
	[ -f /usr/include/gtest/gtest.h ] || missing="$missing libgtest-dev"
	command -v mandoc >/dev/null 2>&1 || optional="$optional mandoc"
	command -v parallel >/dev/null 2>&1 || optional="$optional parallel"
	;;
fuzz)
	command -v clang++ >/dev/null 2>&1 || missing="$missing clang"
	ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1 ||
		missing="$missing libclang-rt-dev"
	;;
valgrind)
	command -v valgrind >/dev/null 2>&1 || missing="$missing valgrind"
	;;
esac
command -v cmake >/dev/null 2>&1 || missing="$missing cmake"
command -v g++ >/dev/null 2>&1 || missing="$missing g++"
command -v bison >/dev/null 2>&1 || missing="$missing bison"
if [ "$(id -u)" = 0 ] && command -v apt-get >/dev/null 2>&1; then
	[ -z "$missing$optional" ] && exit 0
	echo "installing:$missing$optional"
	apt-get update -qq >/dev/null 2>&1
	DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $missing $optional >/dev/null || exit 1
	exit 0
fi
[ -z "$missing" ] && exit 0
echo "krell needs:$missing" >&2
echo "install them with: sudo apt-get install$missing" >&2
exit 1
