#!/bin/sh
# Configures a build directory when it has no build system yet, then builds
# a target of it with a short progress display: on a terminal one line that
# counts up, elsewhere nothing but the result. The compiler's own messages,
# warnings and errors, are shown in full.
#   sh scripts/build.sh DIR TARGET [cmake options for a first configure]
# JOBS sets the parallel jobs (default: the number of processors).
dir=$1
target=$2
shift 2
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
term=""
[ -t 1 ] && term=1

# The test programs need GoogleTest, which `make test` may have installed
# since the first configure: look for it again then.
# A directory configured by an older tree may not know the target at all.
reconf=""
[ "$target" = testprograms ] && [ -f "$dir/Makefile" ] && ! grep -q '^unittests32:' "$dir/Makefile" && reconf=1
[ -f "$dir/Makefile" ] && ! grep -q "^$target:" "$dir/Makefile" && reconf=1
if [ ! -f "$dir/Makefile" ] || [ -n "$reconf" ]; then
	cmake -S . -B "$dir" "$@" >"$tmp/log" 2>&1 || { cat "$tmp/log"; exit 1; }
fi

what="building $target in $dir"
[ "$target" = all ] && what="building krell32, krell and krell-dospipes in $dir"
[ -n "$term" ] && printf '%s' "$what"
# Progress lines are "[ 42%] ..."; cmake's own status lines begin "-- ".
{
	cmake --build "$dir" -j "$jobs" --target "$target" -- --no-print-directory 2>&1
	echo $? >"$tmp/status"
} | while IFS= read -r line; do
	case $line in
	"["*"%]"* | "-- "* | "Re-run"*)
		pct=${line#\[}
		pct=${pct%%\]*}
		case $pct in
		*%) [ -n "$term" ] && printf '\r%s: %s' "$what" "$pct" ;;
		esac
		;;
	*)
		[ -n "$term" ] && printf '\r\033[K'
		printf '%s\n' "$line"
		;;
	esac
done
status=$(cat "$tmp/status")
[ -n "$term" ] && printf '\r\033[K'
if [ "$status" = 0 ]; then
	[ "$target" = all ] && echo "built $dir/krell32, $dir/krell and $dir/krell-dospipes"
	exit 0
fi
echo "$what failed" >&2
exit 1
