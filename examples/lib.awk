# A small function library, loaded before the program that uses it:
#   krell32 -f lib.awk -f libdemo.awk data/scores.txt
# Parameters after the ones a caller passes are the function's locals.

# s without the blanks and tabs at either end.
function trim(s) {
	sub(/^[ \t]+/, "", s)
	sub(/[ \t]+$/, "", s)
	return s
}

# a[1] to a[n] joined into one text with sep between them.
function join(a, n, sep,   i, s) {
	s = a[1]
	for (i = 2; i <= n; i++)
		s = s sep a[i]
	return s
}

# Sorts a[lo] to a[hi] in place. Two numbers compare as numbers, anything
# else as texts: store x + 0 for a numeric sort, x "" for a textual one.
function qsort(a, lo, hi,   i, last) {
	if (lo >= hi)
		return
	swap(a, lo, int((lo + hi) / 2))   # the middle element as the pivot
	last = lo
	for (i = lo + 1; i <= hi; i++)
		if (a[i] < a[lo])
			swap(a, ++last, i)
	swap(a, lo, last)
	qsort(a, lo, last - 1)
	qsort(a, last + 1, hi)
}

function swap(a, i, j,   t) {
	t = a[i]; a[i] = a[j]; a[j] = t
}
