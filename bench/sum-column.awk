# Sums a numeric column: splitting plus the number of each field.
{ s += $7 }
END { print s }
