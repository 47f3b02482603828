# 200 colon-separated fields a line; counts them and reads the last.
# options: -F:
# data: wide
{ n += NF; last = $NF }
END { print n, last }
