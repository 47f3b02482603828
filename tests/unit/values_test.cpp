// Cells, conversions, hashing and buffer growth: the conversions decide
// what every program prints, the hash decides for-in order.
#include <gtest/gtest.h>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <algorithm>
#include <vector>
#include "base/growbuf.h"
#include "base/platform.h"
#include "values/cell.h"

namespace {

struct HashCase { const char *name; int size; unsigned b32, b16; };

TEST(Symtab, HashPlacesNamesInTheirBuckets)
{
	// Expected buckets worked out by hand from h = c + 31*h over signed
	// bytes, in unsigned 32-bit (krell32) or 16-bit (krell) arithmetic.
	const HashCase cases[] = {
		{"NR", 50, 0, 0}, {"FS", 50, 3, 3}, {"abc", 50, 4, 18},
		{"NR", 200, 100, 100}, {"FS", 200, 53, 53}, {"abc", 200, 154, 18},
		{"abcdefgh", 50, 32, 26}, {"\xe9t\xe9", 50, 16, 6},
	};
	for (const auto &c : cases)
		EXPECT_EQ(strhash(c.name, c.size), plat::is16 ? c.b16 : c.b32) << c.name << "/" << c.size;
}

TEST(Symtab, GrowsFourfoldAndKeepsEveryCell)
{
	Symtab *tp = makesymtab(NSYMTAB);
	for (int i = 0; i < 101; i++)
		setsymtab(std::to_string(i).c_str(), "v", i, F_STR | F_NUM, tp);
	EXPECT_EQ(tp->size, 200);
	EXPECT_EQ(tp->count, 101);
	for (int i = 0; i < 101; i++)
		ASSERT_NE(findsym(std::to_string(i).c_str(), tp), nullptr) << i;
	Cell arr{};
	arr.flags = F_ARRAY;
	arr.tab = tp;
	freeentry(&arr, "7");
	freeentry(&arr, "no such");
	EXPECT_EQ(findsym("7", tp), nullptr);
	EXPECT_EQ(tp->count, 100);
	freetable(&arr);
}

// The table's rules, written plainly: buckets of names newest first,
// fourfold growth past two names a bucket (the 16-bit build stops at
// 12800 buckets).
struct ModelTable {
	std::vector<std::vector<std::string>> b = std::vector<std::vector<std::string>>(NSYMTAB);
	size_t count = 0;
	std::vector<std::string> *chain(const std::string &k) { return &b[strhash(k.c_str(), (int)b.size())]; }
	bool has(const std::string &k)
	{
		auto *c = chain(k);
		return std::find(c->begin(), c->end(), k) != c->end();
	}
	void add(const std::string &k)
	{
		if (has(k))
			return;
		if (++count > 2 * b.size() && plat::tablegrows((int)b.size())) {
			std::vector<std::vector<std::string>> nb(4 * b.size());
			for (auto &c : b)
				for (auto &n : c)
					nb[strhash(n.c_str(), (int)nb.size())].insert(nb[strhash(n.c_str(), (int)nb.size())].begin(), n);
			b.swap(nb);
		}
		chain(k)->insert(chain(k)->begin(), k);
	}
	void del(const std::string &k)
	{
		auto *c = chain(k);
		auto it = std::find(c->begin(), c->end(), k);
		if (it != c->end()) {
			c->erase(it);
			count--;
		}
	}
	std::vector<std::string> order()
	{
		std::vector<std::string> v;
		for (auto &c : b)
			v.insert(v.end(), c.begin(), c.end());
		return v;
	}
};

static std::vector<std::string> tableorder(Symtab *tp)
{
	std::vector<std::string> v;
	for (int i = 0; i < tp->size; i++)
		for (Cell *c = tp->buckets[i]; c; c = c->next)
			v.push_back(c->name);
	return v;
}

// Names of one hash: ten blocks of "Aa" or "BB", after the bits of i.
static std::string collide(unsigned i)
{
	std::string k;
	for (int b = 0; b < 10; b++, i /= 2)
		k += i % 2 ? "BB" : "Aa";
	return k;
}

// Names of one hash fill one chain; the index
// that finds them must leave the table's order exactly as the plain table
// has it, through insertions and deletions at the head, the middle and
// the tail of the long chain.
TEST(Symtab, CollidingNamesKeepTheOrderThroughTheIndex)
{
	Symtab *tp = makesymtab(NSYMTAB);
	Cell arr{};
	arr.flags = F_ARRAY;
	arr.tab = tp;
	ModelTable m;
	uint32_t r = 12345;
	for (int step = 0; step < 6000; step++) {
		r = r * 1103515245u + 12345u;
		unsigned x = (r >> 8) % 1024;
		std::string k = (r >> 30) == 0 ? std::to_string(x) : collide(x);
		if ((r >> 4) % 3 == 0) {
			freeentry(&arr, k.c_str());
			m.del(k);
		} else {
			setsymtab(k.c_str(), "", 0, F_STR, tp);
			m.add(k);
		}
		ASSERT_EQ(findsym(k.c_str(), tp) != nullptr, m.has(k)) << step << " " << k;
	}
	EXPECT_NE(tp->index, nullptr);
	EXPECT_EQ((size_t)tp->count, m.count);
	EXPECT_EQ(tableorder(tp), m.order());
	for (unsigned i = 0; i < 1024; i++)
		ASSERT_EQ(findsym(collide(i).c_str(), tp) != nullptr, m.has(collide(i))) << i;
	freetable(&arr);
}

// The 16-bit build's table stops growing at 12800 buckets, and past four
// names a bucket an index finds them, placed by the names' full hashes;
// names of one hash arriving later crowd it and it is keyed instead.
// Through both, with deletions among them, the order is the plain
// table's and every name is found.
TEST(Symtab, ManyNamesThenCollidingNamesKeepTheOrder)
{
	auto plain = [](int i) { return i % 5 ? "w" + std::to_string(i) : std::to_string(i); };
	Symtab *tp = makesymtab(NSYMTAB);
	Cell arr{};
	arr.flags = F_ARRAY;
	arr.tab = tp;
	ModelTable m;
	const int n = 60000;
	for (int i = 0; i < n; i++) {
		setsymtab(plain(i).c_str(), "", 0, F_STR, tp);
		m.add(plain(i));
	}
	if (plat::is16) {
		ASSERT_NE(tp->index, nullptr);
		EXPECT_FALSE(tp->keyed);
	}
	for (unsigned i = 0; i < 1024; i++) {
		setsymtab(collide(i).c_str(), "", 0, F_STR, tp);
		m.add(collide(i));
		freeentry(&arr, plain((int)i * 37).c_str());
		m.del(plain((int)i * 37));
	}
	if (plat::is16) {
		EXPECT_TRUE(tp->keyed);
	}
	EXPECT_EQ((size_t)tp->count, m.count);
	EXPECT_EQ(tableorder(tp), m.order());
	for (int i = 0; i < n; i++)
		ASSERT_EQ(findsym(plain(i).c_str(), tp) != nullptr, m.has(plain(i))) << i;
	for (unsigned i = 0; i < 1024; i++)
		ASSERT_NE(findsym(collide(i).c_str(), tp), nullptr) << i;
	freetable(&arr);
}

TEST(Symtab, SetsymtabReturnsTheExistingCellUnchanged)
{
	Symtab *tp = makesymtab(NSYMTAB);
	Cell *a = setsymtab("x", "1", 1, F_STR | F_NUM, tp);
	Cell *b = setsymtab("x", "other", 7, F_STR, tp);
	EXPECT_EQ(a, b);
	EXPECT_STREQ(b->str, "1");
	EXPECT_EQ(b->num, 1);
}

struct NumCase { const char *text; bool numeric; double value; };

TEST(Conversion, LooksnumericTakesOnlyDecimalForms)
{
	const NumCase cases[] = {
		{" 12 ", true, 12}, {"12abc", false, 12}, {"1e5", true, 1e5}, {"-.5", true, -0.5},
		{"+3.", true, 3}, {"0x1A", false, 0}, {"inf", false, 0}, {"nan", false, 0},
		{"-infinity", false, 0}, {"1e", false, 1}, {".", false, 0}, {"+", false, 0},
		{"", false, 0}, {"  \t", false, 0}, {"1e+", false, 1}, {"2E-2", true, 0.02},
		{"1e5000", false, INFINITY}, {"12\n", true, 12}, {"12\r", false, 12},
		{"1.2.3", false, 1.2}, {"007", true, 7}, {"123456789012345678901234567890", true, 1.2345678901234568e29},
	};
	for (const auto &c : cases) {
		EXPECT_EQ(looksnumeric(c.text), c.numeric) << '"' << c.text << '"';
		EXPECT_EQ(numprefix(c.text, nullptr), c.value) << '"' << c.text << '"';
	}
}

struct StrCase { double d; const char *fmt; const char *text; };

TEST(Conversion, NumbersBecomeTextByTheCellRules)
{
	const StrCase cases[] = {
		{0.1 + 0.2, "%.6g", "0.3"}, {2147483648.0, "%.6g", "2147483648"},
		{9007199254740992.0, "%.6g", "9007199254740992"}, {1e6, "%.6g", "1000000"},
		// -0 is written as 0 (deliberately: it was "-0")
		{1e30, "%.6g", "1.00000000000000001988462483866e+30"}, {-0.0, "%.6g", "0"},
		{-42, "%.6g", "-42"}, {3.14159, "%.2f", "3.14"}, {3.7, "%d", "3"},
		{-3.7, "%i", "-3"}, {3.5, "%x", "3"}, {65.5, "%c", "A"},
		// Anything but one plain conversion falls back to %.6g.
		{3.14159, "%s", "3.14159"}, {3.14159, "%n", "3.14159"}, {3.14159, "%d%d", "3.14159"},
		{3.14159, "%*d", "3.14159"}, {3.14159, "%1$d", "3.14159"}, {3.14159, "%ld", "3.14159"},
		{3.14159, "abc", "3.14159"}, {3.14159, "%", "3.14159"}, {3.14159, "%% %.1f", "% 3.1"},
		{INFINITY, "%.6g", "inf"}, {-INFINITY, "%.6g", "-inf"},
	};
	for (const auto &c : cases) {
		char *s = numtostr(c.d, c.fmt);
		EXPECT_STREQ(s, c.text) << c.fmt;
		free(s);
	}
	char *wide = numtostr(0.5, "%300.3f");
	EXPECT_EQ(strlen(wide), 300u);   // never cut at a fixed size
	free(wide);
}

TEST(Conversion, QstringProcessesEscapes)
{
	char *s = qstring("a\\tb\\101\\q\\\\", '\0');
	EXPECT_STREQ(s, "a\tbAq\\");
	free(s);
	s = qstring("ends\\", '\0');   // a final backslash stays and nothing past it is read
	EXPECT_STREQ(s, "ends\\");
	free(s);
	s = qstring("ab:cd", ':');
	EXPECT_STREQ(s, "ab");
	free(s);
}

TEST(Conversion, IsassignWantsANameAndOneEquals)
{
	const std::pair<const char *, bool> cases[] = {
		{"x=1", true}, {"_a1=", true}, {"1x=2", false}, {"x==1", false},
		{"x", false}, {"=1", false}, {"a-b=1", false}, {"\xe9=1", false},
	};
	for (const auto &[text, ok] : cases)
		EXPECT_EQ(isassign(text), ok) << text;
}

struct GrowCase { int size; long needed; int quantum; int expect; };

TEST(Growbuf, RoundsToTheQuantumAndKeepsThePosition)
{
	const GrowCase cases[] = {
		{8192, 20000, 8192, plat::is16 ? 24576 : 24576}, {8192, 16384, 8192, 16384},
		{8192, 8000, 8192, 8192}, {100, 1234, 0, 1234},
	};
	for (const auto &c : cases) {
		if (plat::is16 && c.expect > 32767)
			continue;
		int size = c.size;
		char *buf = (char *)malloc((size_t)size);
		char *pos = buf + 10;
		buf[10] = 'x';
		ASSERT_EQ(growbuf(&buf, &size, c.needed, c.quantum, &pos, "test"), 1);
		EXPECT_EQ(size, c.expect);
		EXPECT_EQ(pos, buf + 10);
		EXPECT_EQ(*pos, 'x');
		free(buf);
	}
}

TEST(Growbuf, AFailureLeavesTheBufferAsItWas)
{
	int size = 16;
	char *buf = (char *)malloc(16);
	char *keep = buf;
	EXPECT_EQ(growbuf(&buf, &size, (long)1 << 40, 0, nullptr, nullptr), 0);
	EXPECT_EQ(buf, keep);
	EXPECT_EQ(size, 16);
	free(buf);
}

TEST(Platform, IntegerConversionsNeverOverflow)
{
	EXPECT_EQ(plat::toint(NAN), 0);
	EXPECT_EQ(plat::toint(3.99), 3);
	EXPECT_EQ(plat::toint(-3.99), -3);
	EXPECT_EQ(plat::tolong(1e300), plat::is16 ? INT32_MAX : INT64_MAX);
	EXPECT_EQ(plat::tolong(-1e300), plat::is16 ? INT32_MIN : INT64_MIN);
	EXPECT_EQ(plat::toint(65536), plat::is16 ? 0 : 65536);
	EXPECT_EQ(plat::toint(1e10), plat::is16 ? -1 : INT32_MAX);
	EXPECT_EQ(plat::tobits(-1) & 0xffff, 0xffffu);
	EXPECT_EQ(plat::tobits(65536), plat::is16 ? 0u : 65536u);
}

} // namespace
