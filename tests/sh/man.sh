#!/bin/sh
# The manual page: lint-clean for mandoc and groff, readable at 80 columns,
# the conventional sections in order, and every reserved word, built-in
# function and built-in variable of the program documented.
#   sh tests/sh/man.sh [BUILD-DIR]
cd "$(dirname "$0")/../.." || exit 2
. tests/sh/lib.sh
about="the manual page"
dir=${1:-build}
page=docs/krell.1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

silent() { [ ! -s "$1" ] || { sed 's/^/    /' "$1"; false; }; }

if needtool mandoc; then
	mandoc -T lint -W all "$page" >"$tmp/lint" 2>&1
	check "mandoc -T lint -W all reports nothing" silent "$tmp/lint"
	bs=$(printf '\b')
	mandoc -T ascii -O width=80 "$page" | sed "s/.$bs//g" >"$tmp/page.txt"
	long() { ! grep -n '.\{81,\}' "$tmp/page.txt"; }
	check "no line of the page rendered at 80 columns is longer" long
fi
# groff comes with man; where it is, it must not warn either, set as man
# sets it for a terminal of 80 columns.
if command -v groff >/dev/null 2>&1; then
	groff -t -man -Tutf8 -rLL=78n -ww -z "$page" >"$tmp/groff" 2>&1
	check "groff -t -man -ww -z at 80 columns reports nothing" silent "$tmp/groff"
fi

sections() {
	grep '^\.SH' "$page" | tr -d '"' >"$tmp/sections"
	printf '.SH %s\n' NAME SYNOPSIS DESCRIPTION OPTIONS "THE LANGUAGE" ENVIRONMENT \
		"EXIT STATUS" DIAGNOSTICS "THE TWO BUILDS" LIMITS CAVEATS EXAMPLES "SEE ALSO" >"$tmp/want"
	diff "$tmp/want" "$tmp/sections"
}
check "the sections, in order" sections

# Reserved words and built-in functions come from the keyword table of the
# sources; each must appear in bold (a <b> element of the HTML rendering).
words() {
	grep -rhoE '^[[:space:]]*\{ "[A-Za-z0-9_]+",' src/ | grep -oE '[A-Za-z0-9_]+' >"$tmp/words"
	[ "$(wc -l <"$tmp/words")" -ge 40 ] || { echo "    the keyword table was not found in src/"; return 1; }
	mandoc -T html "$page" | grep -o '<b>[^<]*</b>' | sed 's/<[^>]*>//g' |
		tr -c 'A-Za-z0-9_\n' '\n' | sort -u >"$tmp/bold"
	missing=""
	for w in $(cat "$tmp/words"); do
		grep -qx "$w" "$tmp/bold" || missing="$missing $w"
	done
	[ -z "$missing" ] || { echo "    not in bold in the page:$missing"; return 1; }
}
command -v mandoc >/dev/null 2>&1 &&
	check "every reserved word and built-in function is in the page" words

# Built-in variables come from the program itself (SYMTAB lists them).
variables() {
	"$dir/krell32" 'BEGIN { for (k in SYMTAB) if (k ~ /^[A-Z]+$/) print k }' >"$tmp/vars"
	[ "$(wc -l <"$tmp/vars")" -ge 15 ] || { echo "    SYMTAB gave too few names"; return 1; }
	missing=""
	for v in $(cat "$tmp/vars"); do
		grep -q "^\\.B $v\$" "$page" || missing="$missing $v"
	done
	[ -z "$missing" ] || { echo "    no entry .B NAME for:$missing"; return 1; }
}
check "every built-in variable has an entry" variables

finish
