# A printf-heavy report: every record formatted through several
# conversions (strings, padded integers, fixed decimals, hex, %c) and
# sprintf, the way reports are written.
{
	printf "%-12s|%8d|%10.2f|%6x|%c|%s\n", $2, $1, $3, $1, 65 + $1 % 26, $4
	key = sprintf("%s-%05d", $5, $1 % 1000)
	printf "%*s %-*.*s %e\n", 10, key, 8, 3, $8, $1 / 7
}
