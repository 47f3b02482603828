// Direct access to the bytes a stdio input stream has buffered, so that the
// record reader can search them with memchr instead of a call per byte while
// every other user of the same FILE (getline, ungetc, fclose) stays in step.
// Where the C library gives no such access the span is always empty and the
// reader falls back to one getc per byte. Bytes handed back to a stream
// (unread) come first, through the same calls: a separator matched across
// two reads can end before bytes already taken.
#pragma once
#include <cstdio>
#include <cstddef>
#include <cstring>

namespace inbuf {

// Bytes handed back to one stream, taken from off on; never empty.
struct held {
	FILE *fh;
	char *p;
	size_t off, len;
};
extern int nheld;   // nearly always 0: the test costs one load
held *heldfor(FILE *fh);
void drop(held *h);
// Hand n bytes back to fh, before any it holds; forget drops them (the
// stream is closed).
void unread(FILE *fh, const char *p, size_t n);
void forget(FILE *fh);

inline held *holding(FILE *fh) { return nheld ? heldfor(fh) : nullptr; }

#if defined(__GLIBC__)
constexpr bool direct = true;
inline const char *ownbegin(FILE *fh) { return fh->_IO_read_ptr; }
inline const char *ownend(FILE *fh) { return fh->_IO_read_end; }
inline void ownconsume(FILE *fh, size_t n) { fh->_IO_read_ptr += n; }
// Has the stream a buffer yet? Until then no byte was read through it.
inline bool unbuffered(FILE *fh) { return fh->_IO_buf_base == nullptr; }
// The last byte c among the n at p, or null.
inline const char *lastof(const char *p, size_t n, int c)
{
	return (const char *)memrchr(p, c, n);
}
#else
constexpr bool direct = false;
inline const char *ownbegin(FILE *) { return nullptr; }
inline const char *ownend(FILE *) { return nullptr; }
inline void ownconsume(FILE *, size_t) {}
inline bool unbuffered(FILE *) { return false; }
inline const char *lastof(const char *, size_t, int) { return nullptr; }
#endif

// The bytes read from the file (or handed back) but not yet consumed.
inline const char *begin(FILE *fh)
{
	held *h = holding(fh);
	return h ? h->p + h->off : ownbegin(fh);
}
inline const char *end(FILE *fh)
{
	held *h = holding(fh);
	return h ? h->p + h->len : ownend(fh);
}
inline void consume(FILE *fh, size_t n)
{
	held *h = holding(fh);
	if (h == nullptr)
		ownconsume(fh, n);
	else if ((h->off += n) == h->len)
		drop(h);
}

// Refill: the next byte (consumed) or EOF.
inline int fill(FILE *fh)
{
	if (held *h = holding(fh)) {
		int c = (unsigned char)h->p[h->off];
		consume(fh, 1);
		return c;
	}
	return getc_unlocked(fh);
}

} // namespace inbuf
