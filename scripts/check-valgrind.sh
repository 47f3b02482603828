#!/bin/sh
# The end-to-end cases with every program run under valgrind's memcheck:
# any invalid read or write or use of an uninitialised value makes the
# program exit 125 and its case fail with valgrind's report on stderr.
# Leaks are not reported (a program exits without freeing). Usage:
#   check-valgrind.sh BUILD-DIR [CASE-FILES...]
# The default case files are all but limits.t, whose gigabyte-scale cases
# take hours under valgrind. BUILDS picks among krell32, krell, dospipes
# (default all three).
set -e
dir=${1:-build}
[ $# -gt 0 ] && shift
files=${*:-$(ls tests/e2e/*.t | grep -v '/limits\.t$')}
wrap=$(cd "$dir" && pwd)/valgrind
rm -rf "$wrap"
# Each program is reached through PATH under its own name, so that valgrind
# hands it the argv[0] the cases expect.
for b in krell32:krell32 krell:krell krell-dospipes:krell; do
	exe=${b%%:*}
	name=${b#*:}
	mkdir -p "$wrap/$exe"
	ln -s "$(cd "$dir" && pwd)/$exe" "$wrap/$exe/$name"
	cat >"$wrap/$exe.sh" <<END
#!/bin/sh
PATH="$wrap/$exe:\$PATH" exec valgrind -q --error-exitcode=125 --errors-for-leak-kinds=none \
	--leak-check=no "$name" "\$@"
END
	chmod +x "$wrap/$exe.sh"
done
opts=""
for b in ${BUILDS:-krell32 krell dospipes}; do
	case $b in
	krell32) opts="$opts --krell32 $wrap/krell32.sh" ;;
	krell) opts="$opts --krell $wrap/krell.sh" ;;
	dospipes) opts="$opts --dospipes $wrap/krell-dospipes.sh" ;;
	esac
done
# Left out, as valgrind cannot run them: a command whose arguments are too
# long to start (valgrind dies in the child when execve fails), the cases
# that start the interpreter again through /proc/PID/exe (under valgrind
# that is valgrind's own tool), and the one that prints PATH (the wrapper
# adds to it).
"$dir/e2erun" --timescale 30 --skip command-that-cannot-start \
	--skip stdout-error-seen-only-at-the-end --skip started-without-stdout \
	--skip unusable-tmp-means-the-current --skip no-directory-for-the-temporary \
	--skip temporaries-are-gone-after --skip format-clean-environment \
	--skip texts-at-the-limit-from-options --skip source-line-past-32767 \
	--skip bracket-counters-past-32767 $opts $files
