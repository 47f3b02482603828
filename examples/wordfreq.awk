# Word frequency: how often each word of the input occurs, the most
# frequent first. A word is a run of letters; case is ignored.
#   krell32 -f wordfreq.awk data/text.txt
# The counts are kept in an array indexed by the word; the order of
# "for (w in count)" is the table's own, so the lines go through sort.
{
	$0 = tolower($0)
	gsub(/[^a-z]+/, " ")      # anything that is not a letter separates
	for (i = 1; i <= NF; i++)
		count[$i]++
}
END {
	sort = "sort -k2,2nr -k1,1"
	for (w in count)
		printf "%-12s %3d\n", w, count[w] | sort
	close(sort)
}
