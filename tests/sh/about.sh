#!/bin/sh
# What the programs say of themselves: the version comes from the build
# alone, so -d's first line, --version's first line and the manual's title
# line (its date and "krell VERSION") and version examples must all agree;
# and --help and --version that cannot be written fail.
#   sh tests/sh/about.sh [BUILD-DIR]
cd "$(dirname "$0")/../.." || exit 2
. tests/sh/lib.sh
about="the version and help texts"
dir=${1:-build}
page=docs/krell.1
line=$("$dir/krell32" --version | head -n 1)

agree() {
	for p in krell32 krell krell-dospipes; do
		v=$("$dir/$p" --version | head -n 1)
		d=$("$dir/$p" -d)
		[ "$v" = "$line" ] && [ "$d" = "$line" ] ||
			{ echo "    $p: --version gives \"$v\", -d \"$d\", krell32 \"$line\""; return 1; }
	done
}
check "-d and --version give one version line in every build" agree

# .TH KRELL 1 DATE "krell VERSION" ...
title() {
	version=${line#krell }
	version=${version%% *}
	date=${line##*(}
	date=${date%)}
	th=$(grep '^\.TH ' "$page")
	[ "$th" = ".TH KRELL 1 $date \"krell $version\" \"User Commands\"" ] ||
		{ echo "    the title line is $th; the program says $line"; return 1; }
}
check "the manual's title line has the program's date and version" title

# The version line quoted in the page (the -d trace example).
examples() {
	quoted=$(grep -o 'krell [0-9][0-9.]* ([0-9\\-]*)' "$page" | sed 's/\\-/-/g')
	[ -n "$quoted" ] || { echo "    the page quotes no version line"; return 1; }
	bad=$(echo "$quoted" | grep -vxF "$line")
	[ -z "$bad" ] || { echo "    the page quotes $bad; the program says $line"; return 1; }
}
check "the version lines quoted in the manual are the program's" examples

# Nothing written is not success.
unwritten() {
	for o in --version --help; do
		"$dir/krell32" $o >/dev/full 2>/dev/null
		s=$?
		[ $s = 2 ] || { echo "    krell32 $o >/dev/full: status $s"; return 1; }
	done
}
[ -w /dev/full ] && check "--version and --help into a full device fail with status 2" unwritten

finish
