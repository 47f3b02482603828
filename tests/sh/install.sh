#!/bin/sh
# make install and make uninstall, into a temporary DESTDIR, and make deb,
# unpacked into a temporary root: the three programs, stripped, and both
# names of the manual page land under the prefix and nothing else does,
# the installed programs run (and are the different builds), man finds the
# page, uninstall leaves no file behind, and the package names itself
# with the programs' version.
#   sh tests/sh/install.sh [BUILD-DIR]
cd "$(dirname "$0")/../.." || exit 2
. tests/sh/lib.sh
about="make install, uninstall and deb"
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

# installed ROOT PREFIX: exactly the files wanted, the programs stripped.
installed() {
	p=$1$2
	(cd "$1" && find . ! -type d | sort) >"$tmp/files"
	printf '.%s\n' "$2/bin/krell" "$2/bin/krell-dospipes" "$2/bin/krell32" \
		"$2/share/man/man1/krell.1" "$2/share/man/man1/krell32.1" >"$tmp/want"
	diff "$tmp/want" "$tmp/files" >"$tmp/diff" || { sed 's/^/    /' "$tmp/diff"; return 1; }
	for f in krell32 krell krell-dospipes; do
		[ -x "$p/bin/$f" ] || { echo "    $p/bin/$f is not executable"; return 1; }
		strip -o "$tmp/stripped" "$dir/$f" && cmp -s "$tmp/stripped" "$p/bin/$f" ||
			{ echo "    $p/bin/$f is not $dir/$f stripped"; return 1; }
	done
	for m in krell krell32; do
		cmp -s docs/krell.1 "$p/share/man/man1/$m.1" ||
			{ echo "    $p/share/man/man1/$m.1 is not docs/krell.1"; return 1; }
	done
}

# runs ROOT PREFIX: the 16-bit build writes 65536 in hexadecimal as 0, so
# the programs installed are the builds, not one copied twice;
# krell-dospipes says it emulates pipes.
runs() {
	p=$1$2/bin
	out=$("$p/krell32" 'BEGIN { printf "%s %x\n", ARGV[0], 65536 }')
	[ "$out" = "$p/krell32 10000" ] || { echo "    krell32 printed: $out"; return 1; }
	out=$(echo 'a b c' | "$p/krell" '{ printf "%s %x\n", $2, 65536 }')
	[ "$out" = "b 0" ] || { echo "    krell printed: $out"; return 1; }
	out=$("$p/krell-dospipes" --version | tail -n 1)
	[ "$out" = "pipes: emulated with temporary files (krell-dospipes)" ] ||
		{ echo "    krell-dospipes --version ends: $out"; return 1; }
}

manfinds() {
	MANPATH= MANWIDTH=80 man -M "$1$2/share/man" krell32 2>/dev/null | grep -q 'krell32, krell'
}

nothingleft() {
	left=$(find "$tmp/root" ! -type d)
	[ -z "$left" ] || { echo "    left behind:"; echo "$left" | sed 's/^/      /'; false; }
}

for prefix in /usr/local /opt/krell-test; do
	check "make install PREFIX=$prefix" inst "$prefix" install &&
		check "the files under $prefix" installed "$tmp/root" "$prefix" &&
		check "the installed programs under $prefix run" runs "$tmp/root" "$prefix"
	command -v man >/dev/null 2>&1 && check "man finds krell32 under $prefix" manfinds "$tmp/root" "$prefix"
	check "make uninstall PREFIX=$prefix" inst "$prefix" uninstall &&
		check "uninstall under $prefix leaves no file" nothingleft
done
check "make uninstall with nothing installed" inst /usr/local uninstall

# The package, unpacked as dpkg would install it, without touching the
# system.
deb() {
	make -s deb BUILD="$dir" >"$tmp/log" 2>&1 || { sed 's/^/    /' "$tmp/log"; return 1; }
	pkg=$(sed -n 's/^built \(.*\.deb\)$/\1/p' "$tmp/log")
	[ -f "$pkg" ] || { echo "    make deb named no package:"; sed 's/^/    /' "$tmp/log"; return 1; }
	rm -rf "$tmp/deb"
	dpkg-deb -x "$pkg" "$tmp/deb"
}
# Package krell, Version the programs', for this machine, needing the C
# and C++ runtimes just when the programs are linked to them shared (a
# static build needs neither).
control() {
	version=$("$dir/krell32" --version | sed -n '1s/^krell \([^ ]*\) .*/\1/p')
	for f in "Package krell" "Version $version" "Architecture $(dpkg --print-architecture)"; do
		got=$(dpkg-deb -f "$pkg" "${f%% *}")
		[ "$got" = "${f#* }" ] || { echo "    ${f%% *}: $got, not ${f#* }"; return 1; }
	done
	depends=$(dpkg-deb -f "$pkg" Depends)
	needed=$(readelf -d "$dir/krell32" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' | tr '\n' ' ')
	for lib in libc.so.6:libc6 libstdc++.so.6:libstdc++6; do
		case " $needed" in *" ${lib%%:*} "*) want=yes ;; *) want=no ;; esac
		case $depends in *"${lib#*:}"*) got=yes ;; *) got=no ;; esac
		[ $want = $got ] ||
			{ echo "    Depends: $depends; but the programs need: ${needed:-no shared library}"; return 1; }
	done
}
if needtool dpkg-deb && needtool cpack; then
	check "make deb" deb &&
		check "the package's fields" control &&
		check "the files the package installs under /usr" installed "$tmp/deb" /usr &&
		check "the programs the package installs run" runs "$tmp/deb" /usr
	command -v man >/dev/null 2>&1 && check "man finds krell32 in the package" manfinds "$tmp/deb" /usr
fi

finish
