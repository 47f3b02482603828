# Shared by the shell tests: counting, reporting, and the rule for the
# tools that only some tests use. A test sources this file, sets `about`
# to what its checks are of, runs `check` for each thing it verifies, and
# ends with `finish`, whose line says what it counted:
# "shell test NAME.sh, ABOUT: N passed, N failed".
passed=0
failed=0
skipped=0
name=${0##*/}
name=${name%.sh}
about=checks

fail() {
	failed=$((failed + 1))
	echo "FAIL $name: $*"
}

# check WHAT COMMAND...: the command's success is the check's.
check() {
	what=$1
	shift
	if "$@"; then passed=$((passed + 1)); else fail "$what"; fi
}

# needtool TOOL: succeeds when TOOL is on the PATH. A root user on Debian
# has it installed by the build (scripts/need-tools.sh), so there its
# absence is a failure; anyone else is told the tests that need it skip.
needtool() {
	command -v "$1" >/dev/null 2>&1 && return 0
	if [ "$(id -u)" = 0 ] && command -v apt-get >/dev/null 2>&1; then
		fail "$1 is missing although scripts/need-tools.sh installs it for root"
	else
		skipped=$((skipped + 1))
		echo "shell test $name.sh: skipping what needs $1: it is not installed (install it, or run make as root)"
	fi
	return 1
}

finish() {
	if [ $skipped -gt 0 ]; then
		echo "shell test $name.sh, $about: $passed passed, $failed failed, $skipped skipped"
	else
		echo "shell test $name.sh, $about: $passed passed, $failed failed"
	fi
	[ $failed -eq 0 ]
}
