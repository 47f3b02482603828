// Direct access to the bytes a stdio input stream has buffered, so that the
// record reader can search them with memchr instead of a call per byte while
// every other user of the same FILE (getline, ungetc, fclose) stays in step.
// Where the C library gives no such access the span is always empty and the
// reader falls back to one getc per byte.
#pragma once
#include <cstdio>
#include <cstddef>
#include <cstring>

namespace inbuf {

#if defined(__GLIBC__)
constexpr bool direct = true;
// The bytes read from the file but not yet consumed.
inline const char *begin(FILE *fh) { return fh->_IO_read_ptr; }
inline const char *end(FILE *fh) { return fh->_IO_read_end; }
inline void consume(FILE *fh, size_t n) { fh->_IO_read_ptr += n; }
// Has the stream a buffer yet? Until then no byte was read through it.
inline bool unbuffered(FILE *fh) { return fh->_IO_buf_base == nullptr; }
// The last byte c among the n at p, or null.
inline const char *lastof(const char *p, size_t n, int c)
{
	return (const char *)memrchr(p, c, n);
}
#else
constexpr bool direct = false;
inline const char *begin(FILE *) { return nullptr; }
inline const char *end(FILE *) { return nullptr; }
inline void consume(FILE *, size_t) {}
inline bool unbuffered(FILE *) { return false; }
inline const char *lastof(const char *, size_t, int) { return nullptr; }
#endif

// Refill: the next byte (consumed) or EOF.
inline int fill(FILE *fh) { return getc_unlocked(fh); }

} // namespace inbuf
