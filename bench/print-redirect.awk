# Writes a field of every record to a named stream: the stream lookup by
# name and the flush that follows every redirected print.
{ print $2 > "/dev/null" }
