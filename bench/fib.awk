# A recursive function: fib(27) makes 635 621 calls, each pushing a
# frame, copying its argument and returning a value. Reads no input.
# data: text
function fib(n) { return n < 2 ? n : fib(n - 1) + fib(n - 2) }
BEGIN { print fib(27) }
