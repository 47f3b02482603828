#!/bin/sh
# make install and make uninstall, into a temporary DESTDIR: the programs
# and both names of the manual page land under PREFIX, the installed
# programs run (and are the two different builds), man finds the page, and
# uninstall leaves no file behind.
#   sh tests/sh/install.sh [BUILD-DIR]
cd "$(dirname "$0")/../.." || exit 2
. tests/sh/lib.sh
dir=${1:-build}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
# This runs inside make test: the outer make's flags are not for these.
unset MAKEFLAGS MFLAGS MAKELEVEL

# inst PREFIX TARGET: make TARGET with DESTDIR and PREFIX, quietly.
inst() {
	make -s "$2" BUILD="$dir" DESTDIR="$tmp/root" PREFIX="$1" >"$tmp/log" 2>&1 ||
		{ sed 's/^/    /' "$tmp/log"; false; }
}

installed() {
	p=$tmp/root$1
	for f in bin/krell32 bin/krell; do
		[ -x "$p/$f" ] || { echo "    $p/$f is not an executable file"; return 1; }
	done
	cmp -s "$dir/krell32" "$p/bin/krell32" && cmp -s "$dir/krell" "$p/bin/krell" ||
		{ echo "    the installed programs differ from $dir's"; return 1; }
	for m in krell krell32; do
		cmp -s docs/krell.1 "$p/share/man/man1/$m.1" ||
			{ echo "    $p/share/man/man1/$m.1 is not docs/krell.1"; return 1; }
	done
}

# The 16-bit build writes 65536 in hexadecimal as 0: the two programs
# installed are the two builds, not one copied twice.
runs() {
	p=$tmp/root$1/bin
	out=$("$p/krell32" 'BEGIN { printf "%s %x\n", ARGV[0], 65536 }')
	[ "$out" = "$p/krell32 10000" ] || { echo "    krell32 printed: $out"; return 1; }
	out=$(echo 'a b c' | "$p/krell" '{ printf "%s %x\n", $2, 65536 }')
	[ "$out" = "b 0" ] || { echo "    krell printed: $out"; return 1; }
}

manfinds() {
	MANPATH= MANWIDTH=80 man -M "$tmp/root$1/share/man" krell32 2>/dev/null | grep -q 'krell32, krell'
}

nothingleft() {
	left=$(find "$tmp/root" ! -type d)
	[ -z "$left" ] || { echo "    left behind:"; echo "$left" | sed 's/^/      /'; false; }
}

for prefix in /usr/local /opt/krell-test; do
	check "make install PREFIX=$prefix" inst "$prefix" install &&
		check "the files under $prefix" installed "$prefix" &&
		check "the installed programs under $prefix run" runs "$prefix"
	command -v man >/dev/null 2>&1 && check "man finds krell32 under $prefix" manfinds "$prefix"
	check "make uninstall PREFIX=$prefix" inst "$prefix" uninstall &&
		check "uninstall under $prefix leaves no file" nothingleft
done
check "make uninstall with nothing installed" inst /usr/local uninstall

finish
