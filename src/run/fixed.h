// The digits of a number in fixed notation (what %.Nf shows), made
// exactly without the C formatter for the common case.
#pragma once

// The digits of |v| rounded to prec decimals (halves to even, on the
// exact binary value, as the C formatter rounds), with a '.' before the
// decimals when prec > 0 or point, into out (at least 64 bytes); no sign.
// Returns the length, or -1 when v is not finite, 2^64 or more, or prec
// is above 17: the C formatter then does it.
int fixeddigits(double v, int prec, bool point, char *out);
