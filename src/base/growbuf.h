// Growable byte buffers: every buffer of unbounded text grows through
// growbuf, which rounds the new size up to a multiple of a quantum and
// keeps a working position inside the buffer valid across the move.
#pragma once

// Returns 1 on success, 0 on failure (only when what is null; otherwise a
// failure is the fatal "out of memory in %s").
int growbuf(char **buf, int *size, long needed, int quantum, char **pos, const char *what);
