# A report from a comma-separated file: one line per sale with its amount,
# then the units and amount of each region, in the order the regions first
# appear, and a grand total.
#   krell32 -f report.awk data/sales.csv
# The file's first line names the columns: region,product,units,price.
BEGIN { FS = "," }
NR == 1 || NF == 0 { next }          # the header, and blank lines
{
	amount = $3 * $4
	if (!($1 in amt))                 # "in" never creates the element
		order[++nregion] = $1
	units[$1] += $3
	amt[$1] += amount
	printf "%-6s %-8s %4d x %6.2f = %8.2f\n", $1, $2, $3, $4, amount
	totalunits += $3
	total += amount
}
END {
	print ""
	printf "%-6s %13s %19s\n", "region", "units", "amount"
	for (i = 1; i <= nregion; i++) {
		r = order[i]
		printf "%-6s %13d %19.2f\n", r, units[r], amt[r]
	}
	printf "%-6s %13d %19.2f\n", "total", totalunits, total
}
