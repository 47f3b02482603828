#!/bin/sh
# Makes sure the build tools are here; installs the missing ones when we
# are root on a Debian machine, otherwise says exactly what to install.
missing=""
command -v cmake >/dev/null 2>&1 || missing="$missing cmake"
command -v g++ >/dev/null 2>&1 || missing="$missing g++"
command -v bison >/dev/null 2>&1 || missing="$missing bison"
[ -f /usr/include/gtest/gtest.h ] || missing="$missing libgtest-dev"
[ -z "$missing" ] && exit 0
if [ "$(id -u)" = 0 ] && command -v apt-get >/dev/null 2>&1; then
	echo "installing:$missing"
	apt-get update -qq >/dev/null 2>&1
	DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $missing >/dev/null || exit 1
	exit 0
fi
echo "krell needs:$missing" >&2
echo "install them with: sudo apt-get install$missing" >&2
exit 1
