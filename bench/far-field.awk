# A field far beyond the last one read on every record: costs no more than a
# near one, however large the field table has grown.
{ if ($1000000 != "") n++ }
END { print n + 0 }
