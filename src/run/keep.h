// Strings held across the evaluation of other operands by the regular-
// expression functions. A string that another operand may change or free
// is copied, to the stack when it is short, so the common line-sized case
// costs no allocation.
#pragma once
#include <cstdlib>
#include <cstring>
#include "main/diag.h"

struct Keep {
	const char *s;
	char local[256];
	char *heap = nullptr;
	bool own = false;

	Keep(const char *str, bool copy) : s(str)
	{
		if (copy)
			take();
	}
	~Keep() { free(heap); }
	Keep(const Keep &) = delete;
	Keep &operator=(const Keep &) = delete;

	// Make s our own copy (once).
	void take()
	{
		if (own)
			return;
		size_t n = strlen(s) + 1;
		char *d = local;
		if (n > sizeof local && (d = heap = (char *)malloc(n)) == nullptr)
			fatal("out of memory holding a string of %zu bytes", n);
		memcpy(d, s, n);
		s = d;
		own = true;
	}
};
