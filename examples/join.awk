# Joins two files on a key: every order (id, customer, amount) is printed
# with the name and city of its customer, read from a second file with
# getline before the first order; then each customer's total.
#   krell32 -v customers=data/customers.txt -f join.awk data/orders.txt
BEGIN {
	while ((got = (getline line < customers)) > 0) {
		split(line, f)                # id name city
		name[f[1]] = f[2]
		city[f[1]] = f[3]
		ids[++ncust] = f[1]
	}
	if (got < 0) {                    # -1: the file cannot be read
		print "join: cannot read " customers > "/dev/stderr"
		exit 2                        # END still runs, so it checks
	}
	close(customers)
}
$2 in name {
	printf "%s %-6s %-7s %7.2f\n", $1, name[$2], city[$2], $3
	spent[$2] += $3
	next
}
{ print "join: order " $1 " has no customer " $2 > "/dev/stderr" }
END {
	if (got < 0)
		exit
	for (i = 1; i <= ncust; i++)
		printf "%-6s %7.2f\n", name[ids[i]], spent[ids[i]]
}
