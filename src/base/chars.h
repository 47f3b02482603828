// Character questions shared by the program-text lexer and the regular
// expression parser: both read escapes the same way.
#pragma once

// The value of a hexadecimal digit, or -1.
inline int hexval(int c)
{
	if (c >= '0' && c <= '9')
		return c - '0';
	if (c >= 'a' && c <= 'f')
		return c - 'a' + 10;
	if (c >= 'A' && c <= 'F')
		return c - 'A' + 10;
	return -1;
}
