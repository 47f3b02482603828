// Searching a subject for a fixed text. strstr looks for the text's first
// bytes, which in ordinary text turn up again and again; instead strchr
// (many bytes per step) finds the byte of the text least likely to occur,
// and only there are the other bytes compared. Subjects end at their NUL,
// and the comparison stops at the first byte that differs, so nothing past
// the subject is read.
#include <cstring>
#include "regex/fa.h"

// A guess at how common a byte is in text that programs search: spaces and
// lower-case letters most, then punctuation and digits, capitals (words,
// names and protocols in logs), the rarest letters, the rest.
static int commonness(unsigned char c)
{
	if (c == ' ')
		return 100;
	if (strchr("etaoinsrhldcu", c))
		return 80;
	if (c >= 'a' && c <= 'z')
		return strchr("vkxjqz", c) ? 30 : 50;
	if (strchr("/.,-\":=_", c))
		return 60;
	if (c >= '0' && c <= '9')
		return 40;
	if (c >= 'A' && c <= 'Z')
		return 35;
	if (c == '\t' || c == '\n')
		return 20;
	return c >= 0x20 && c < 0x7f ? 25 : 0;
}

void litprepare(litsearch *l, const char *text)
{
	l->text = text;
	l->len = text ? (int)strlen(text) : 0;
	l->rare = 0;
	for (int i = 1; i < l->len; i++)
		if (commonness((unsigned char)text[i]) < commonness((unsigned char)text[l->rare]))
			l->rare = i;
}

const char *litfind(const litsearch *l, const char *s)
{
	const char *t = l->text;
	if (l->len <= 1)
		return l->len ? strchr(s, t[0]) : s;
	int k = l->rare;
	for (const char *q = s; (q = strchr(q, t[k])) != nullptr; q++) {
		if (q - s < k)
			continue;
		// Bytes before the rare one lie in the subject, between s and q.
		const char *at = q - k;
		int i = 0;
		while (i < l->len && at[i] == t[i])
			i++;
		if (i == l->len)
			return at;
	}
	return nullptr;
}

const char *litfindspan(const litsearch *l, const char *s, const char *e)
{
	const char *t = l->text;
	long n = l->len, k = l->rare;
	if (e - s < n)
		return nullptr;
	// The rare byte of an occurrence lies between s + k and last.
	const char *last = e - (n - k);
	for (const char *q = s + k; q <= last; q++) {
		q = (const char *)memchr(q, t[k], (size_t)(last - q + 1));
		if (q == nullptr)
			return nullptr;
		// The ends first: most candidates differ there.
		const char *at = q - k;
		if (at[0] == t[0] && at[n - 1] == t[n - 1] && memcmp(at, t, (size_t)n) == 0)
			return at;
	}
	return nullptr;
}
