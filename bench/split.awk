# split into arrays on every record: the default blank mode, one character,
# and a regular expression; each call empties the array it fills.
{
	n += split($0, a)
	n += split($3, b, ".")
	n += split($0, c, /[ae]+/)
}
END { print n, a[1], b[2], c[3] }
