# An address book in paragraph mode: entries are separated by blank lines,
# and each line of an entry is a field (name, street, city, then "phone"
# and "email" lines in any order). Lists the entries of one city, or all.
#   krell32 -v city=York -f addresses.awk data/addresses.txt
BEGIN { RS = ""; FS = "\n" }
city == "" || $3 == city {
	phone = "-"
	for (i = 4; i <= NF; i++)
		if ($i ~ /^phone /)
			phone = substr($i, 7)
	printf "%-14s %-7s %s\n", $1, $3, phone
	n++
}
END { print n + 0, "entries" }
