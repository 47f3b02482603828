#!/bin/sh
# Builds the Debian package of a build directory with CPack (its contents
# are CMakeLists.txt's install rules, under /usr) and names the file made.
#   sh scripts/deb.sh [BUILD-DIR]
dir=${1:-build}
log=$(mktemp)
trap 'rm -f "$log"' EXIT
(cd "$dir" && cpack -G DEB) >"$log" 2>&1 || { cat "$log"; echo "make deb failed" >&2; exit 1; }
deb=$(sed -n 's/^CPack: - package: \(.*\.deb\) generated\.$/\1/p' "$log")
[ -n "$deb" ] || { cat "$log"; echo "make deb: cpack named no package" >&2; exit 1; }
echo "built $deb"
