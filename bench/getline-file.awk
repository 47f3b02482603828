# Reads the input file line by line with getline var < file: the redirected
# reader and the line buffer kept between calls.
BEGIN { f = ARGV[1]; while ((getline line < f) > 0) n += length(line); print n }
