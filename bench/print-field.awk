# One field of every record: the blank splitter on each line.
{ print $3 }
