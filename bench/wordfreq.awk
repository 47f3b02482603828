# Word frequency over a large text: one array access per word (the
# subscript is the field's own string, used in place), then a for-in over
# the table of counts.
# data: text
{ for (i = 1; i <= NF; i++) count[$i]++ }
END {
	for (w in count) {
		n++
		if (count[w] > max) { max = count[w]; top = w }
	}
	print n, "distinct words;", "most frequent:", top, max
}
