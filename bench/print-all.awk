# Reads every record and writes it back: the reader and the output path.
{ print }
