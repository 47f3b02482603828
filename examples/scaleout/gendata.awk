# Makes test data: lines=N lines (default 100000) of made-up words
# (kind=words), or of "store amount" pairs in cents (kind=sums).
#   krell32 -v kind=words -v lines=1000000 -f gendata.awk > words.txt
# The same krell32 makes the same file every time: the generator is
# seeded with a fixed value.
BEGIN {
	if (lines == "")
		lines = 100000
	srand(1)
	nsyl = split("ka lo mi ne ru sa ti vo be da fu go hi ja ke li mo nu pe ro", syl)
	for (i = 1; i <= lines; i++)
		print (kind == "sums" ? ledger() : sentence())   # print needs () around a comparison
}

function sentence(   n, s, j) {
	n = 3 + int(10 * rand())
	s = word()
	for (j = 2; j <= n; j++)
		s = s (rand() < 0.1 ? ", " : " ") word()
	return toupper(substr(s, 1, 1)) substr(s, 2) "."
}

# Two or three syllables; the cube makes a few words much more common
# than the rest, as in real text.
function word(   w) {
	w = syl[1 + int(nsyl * rand() ^ 3)] syl[1 + int(nsyl * rand())]
	if (rand() < 0.3)
		w = w syl[1 + int(nsyl * rand())]
	return w
}

function ledger() {
	return sprintf("store-%02d %d", int(60 * rand() ^ 2), int(100000 * rand()))
}
