#!/bin/sh
# Scale-out with GNU parallel: the file is cut into blocks at line ends
# (--pipepart --block), one krell32 runs the mapper on each block, on this
# machine or on others, and one more krell32 merges the partial results.
#   sh run.sh words FILE [parallel options]    word counts
#   sh run.sh sums FILE [parallel options]     total of column 2 by column 1
# Options after FILE go to parallel: -j 8 for more jobs, or -S host1,host2
# to spread the blocks over machines that have krell32 on their PATH (the
# mapper is copied to them with --basefile). BLOCK sets the block size
# (default 10M), KRELL32 the program.
set -e
here=$(cd "$(dirname "$0")" && pwd)
[ $# -ge 2 ] || { echo "usage: sh run.sh words|sums FILE [parallel options]" >&2; exit 1; }
mode=$1
file=$2
shift 2
case $mode in
words) map=$here/wordmap.awk ;;
sums) map=$here/sumby.awk ;;
*) echo "run.sh: words or sums, not $mode" >&2; exit 1 ;;
esac
for a in "$@"; do
	case $a in
	-S* | --sshlogin* | --slf*) set -- --basefile "$map" "$@"; break ;;
	esac
done
krell=${KRELL32:-krell32}
# The partial results go through a file, so that a failed job (parallel's
# status counts them) stops the run instead of leaving a total short.
parts=$(mktemp)
trap 'rm -f "$parts" "$parts.sum"' EXIT
parallel --pipepart -a "$file" --block "${BLOCK:-10M}" "$@" "$krell" -f "$map" >"$parts"
"$krell" -f "$here/sumby.awk" "$parts" >"$parts.sum"
LC_ALL=C sort "$parts.sum"
