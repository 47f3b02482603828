# Group-by sum: the total of the second column for each value of the first,
# "key<TAB>total", in no particular order. It is the mapper of the sums
# and the merging step of both jobs: totals of totals are totals.
{ sum[$1] += $2 }
END {
	for (k in sum)
		print k "\t" sum[k]
}
