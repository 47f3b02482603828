# Uses lib.awk on lines of "name, score" with stray blanks: the names in
# order, the scores from lowest to highest and their median.
#   krell32 -f lib.awk -f libdemo.awk data/scores.txt
BEGIN { FS = "," }
NF == 2 {
	n++
	names[n] = trim($1)
	scores[n] = $2 + 0       # a number (blanks and all), so it sorts as one
}
END {
	qsort(names, 1, n)
	qsort(scores, 1, n)
	print join(names, n, ", ")
	print join(scores, n, " ")
	m = int((n + 1) / 2)
	print "median", n % 2 ? scores[m] : (scores[m] + scores[m + 1]) / 2
}
