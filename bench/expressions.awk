# The operators in a loop without input: arithmetic, comparisons,
# concatenation assigned to a variable, increments and a range of integer
# to text conversions; 5 million iterations.
# data: text
BEGIN {
	for (i = 0; i < 5000000; i++) {
		s += i * 2 - i / 4 + i % 7
		x = i " " (i + 1)
		if (x == "42 43" || i < 0) n++
		k = i ""
		if (k > "9") m++
	}
	print s, n, m
}
