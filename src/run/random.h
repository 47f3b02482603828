// The random generator behind rand() and srand(). Each build has its own
// recurrence (krell32: 31-bit results; krell: 15-bit results).
#pragma once
#include <cstdint>

// The largest value randnext can return, and the divisor rand() uses.
uint32_t randmax();
// The next raw value of the sequence, 0 to randmax().
uint32_t randnext();
// Restart the sequence from an integer seed (already truncated to an int).
void randseed(int seed);
// The sequence as at start-up.
void resetrandom();
