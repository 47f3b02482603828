# The programs of examples/, run on their sample data as a user would run
# them; the expected outputs are worked out from the data by hand.

=== example-wordfreq
copy wordfreq.awk: ../../examples/wordfreq.awk
copy text.txt: ../../examples/data/text.txt
args: -f wordfreq.awk
operands: text.txt
out<<END
the           14
and            4
in             4
is             4
it             3
river          3
a              2
book           2
bridge         2
mill           2
of             2
that           2
town           2
above          1
at             1
below          1
brown          1
but            1
children       1
cross          1
day            1
each           1
everybody      1
height         1
hills          1
keeps          1
kept           1
knows          1
morning        1
narrow         1
night          1
nobody         1
older          1
on             1
reads          1
record         1
rises          1
runs           1
spring         1
stones         1
summer         1
than           1
water          1
wide           1
written        1
END

=== example-report
copy report.awk: ../../examples/report.awk
copy sales.csv: ../../examples/data/sales.csv
args: -f report.awk
operands: sales.csv
out<<END
North  kettle     12 x  24.50 =   294.00
South  toaster     5 x  31.00 =   155.00
North  toaster     3 x  31.00 =    93.00
East   kettle      7 x  24.50 =   171.50
South  kettle     10 x  24.50 =   245.00
East   blender     2 x  89.90 =   179.80
North  blender     1 x  89.90 =    89.90

region         units              amount
North             16              476.90
South             15              400.00
East               9              351.30
total             40             1228.20
END

=== example-logstats
copy logstats.awk: ../../examples/logstats.awk
copy server.log: ../../examples/data/server.log
args: -f logstats.awk
operands: server.log
out<<END
during backup: 10:01:20 web1 ERROR
during backup: 10:01:42 db1 WARN
ERROR 2
WARN  3
INFO  8
web1  5 requests, 10240 bytes
web2  5 requests, 8928 bytes
2xx 6
3xx 1
4xx 1
5xx 2
09:00 2
10:00 6
11:00 2
END

=== example-join
copy join.awk: ../../examples/join.awk
copy customers.txt: ../../examples/data/customers.txt
copy orders.txt: ../../examples/data/orders.txt
args: -v customers=customers.txt -f join.awk
operands: orders.txt
out<<END
o1001 Brian  Leeds     12.50
o1002 Ada    London     7.25
o1004 Brian  Leeds     20.00
o1005 Chen   York       4.75
Ada       7.25
Brian    32.50
Chen      4.75
END
err: join: order o1003 has no customer c09

=== example-join-without-its-second-file
copy join.awk: ../../examples/join.awk
copy orders.txt: ../../examples/data/orders.txt
args: -v customers=nosuch -f join.awk
operands: orders.txt
err: join: cannot read nosuch
status: 2

=== example-function-library
copy lib.awk: ../../examples/lib.awk
copy libdemo.awk: ../../examples/libdemo.awk
copy scores.txt: ../../examples/data/scores.txt
args: -f lib.awk -f libdemo.awk
operands: scores.txt
out<<END
Ada, Dev, Kofi, Lin, Maria, Owen
7 45 64 78 91 100
median 71
END

# The library's functions one by one, on the edges: an empty and an
# all-blank text, a one-element join, sorts of sorted, reversed, equal and
# mixed-length numbers.
=== example-function-library-edges
copy lib.awk: ../../examples/lib.awk
file t.awk<<END
function show(a, n) { qsort(a, 1, n); print join(a, n, ",") }
BEGIN {
	print "<" trim("") "><" trim(" \t ") "><" trim("a b") "><" trim("\t x  ") ">"
	a[1] = "only"; print join(a, 1, "-")
	n = split("1 2 3 4 5", s); show(s, n)
	n = split("5 4 3 2 1", s); show(s, n)
	n = split("7 7 7", s); show(s, n)
	n = split("10 9 100 -1 0.5", s); show(s, n)
	n = split("pear Apple apple fig", s); show(s, n)
}
END
args: -f lib.awk -f t.awk
out<<END
<><><a b><x>
only
1,2,3,4,5
1,2,3,4,5
7,7,7
-1,0.5,9,10,100
Apple,apple,fig,pear
END

=== example-addresses-all
copy addresses.awk: ../../examples/addresses.awk
copy addresses.txt: ../../examples/data/addresses.txt
args: -f addresses.awk
operands: addresses.txt
out<<END
Ada Lovelace   London  020 7946 0001
Chen Wei       York    01904 555 0192
Brian Hollis   Leeds   -
Rosa Marsh     York    01904 555 0147
4 entries
END

=== example-addresses-one-city
copy addresses.awk: ../../examples/addresses.awk
copy addresses.txt: ../../examples/data/addresses.txt
args: -v city=York -f addresses.awk
operands: addresses.txt
out<<END
Chen Wei       York    01904 555 0192
Rosa Marsh     York    01904 555 0147
2 entries
END
