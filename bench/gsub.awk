# gsub on every record: a class with a & replacement, then single letters,
# both rewriting $0 (so the fields are split again when next used).
{
	n += gsub(/[0-9]+/, "<&>")
	n += gsub(/a/, "A")
	m += sub(/e/, "E", $4)
}
END { print n, m }
