# The mapper of the word count: the words of its part of the input with
# their counts, "word<TAB>count", in no particular order. The same rule
# as wordfreq.awk: a word is a run of letters, case ignored.
{
	$0 = tolower($0)
	gsub(/[^a-z]+/, " ")
	for (i = 1; i <= NF; i++)
		count[$i]++
}
END {
	for (w in count)
		print w "\t" count[w]
}
