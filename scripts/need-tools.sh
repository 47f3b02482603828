#!/bin/sh
# Makes sure the build tools are here; installs the missing ones when we
# are root on a Debian machine, otherwise says exactly what to install.
# The tools that only some tests use (mandoc for the manual's lint, GNU
# parallel for the scale-out example) are installed the same way when we
# are root; otherwise their tests say they skip. `need-tools.sh fuzz` adds
# clang with libFuzzer (make fuzz), `need-tools.sh valgrind` valgrind.
missing=""
case "$1" in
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
[ -f /usr/include/gtest/gtest.h ] || missing="$missing libgtest-dev"
fortests=""
command -v mandoc >/dev/null 2>&1 || fortests="$fortests mandoc"
command -v parallel >/dev/null 2>&1 || fortests="$fortests parallel"
if [ "$(id -u)" = 0 ] && command -v apt-get >/dev/null 2>&1; then
	[ -z "$missing$fortests" ] && exit 0
	echo "installing:$missing$fortests"
	apt-get update -qq >/dev/null 2>&1
	DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $missing $fortests >/dev/null || exit 1
	exit 0
fi
[ -z "$missing" ] && exit 0
echo "krell needs:$missing" >&2
echo "install them with: sudo apt-get install$missing" >&2
exit 1
