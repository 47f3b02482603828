# Assigns a field and prints $0: splitting and rebuilding with OFS.
{ $2 = "x"; print }
