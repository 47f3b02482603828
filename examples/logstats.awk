# Log analysis: what went wrong while the backup ran (a range pattern),
# then messages per level, requests and bytes per host, status classes and
# requests per hour (arrays).
#   krell32 -f logstats.awk data/server.log
# A line is: date time host level message; a request's message is
# method path status bytes.

# From the line that starts the backup to the one that ends it.
/backup started/, /backup finished/ {
	if ($4 != "INFO")
		print "during backup:", $2, $3, $4
}

{ level[$4]++ }

$5 == "GET" || $5 == "POST" {
	hits[$3]++
	bytes[$3] += $8
	class[substr($7, 1, 1) "xx"]++
	hour[substr($2, 1, 2)]++
}

END {
	n = split("ERROR WARN INFO", names)
	for (i = 1; i <= n; i++)
		printf "%-5s %d\n", names[i], level[names[i]]
	for (h in hits)
		printf "%-5s %d requests, %d bytes\n", h, hits[h], bytes[h] | "sort"
	close("sort")
	for (c = 1; c <= 5; c++)
		if ((c "xx") in class)
			printf "%dxx %d\n", c, class[c "xx"]
	for (h = 0; h < 24; h++) {
		k = sprintf("%02d", h)
		if (k in hour)
			printf "%s:00 %d\n", k, hour[k]
	}
}
