// Matching speed: a few typical expressions over about 4 MB of generated
// text, line by line, with each of the three matchers (the continuation
// loop is the one split and gsub run). Prints MB/s per case.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>
#include "main/startup.h"
#include "regex/fa.h"
#include "regex/regex.h"

static std::vector<std::string> makelines(size_t bytes)
{
	static const char *words[] = {"alpha", "beta", "gamma", "delta", "foo", "bar", "baz",
				      "Error", "warning", "12.5", "3", "x=4", "(ok)", "abcde", "cdab"};
	std::mt19937 rng(1);
	std::vector<std::string> lines;
	size_t total = 0;
	while (total < bytes) {
		std::string l;
		int n = 3 + rng() % 12;
		for (int i = 0; i < n; i++) {
			if (i)
				l += rng() % 4 ? " " : "\t ";
			l += words[rng() % (sizeof words / sizeof *words)];
		}
		total += l.size() + 1;
		lines.push_back(l);
	}
	return lines;
}

// Every non-empty match in a subject, as field splitting finds them.
static int allmatches(fa *f, const char *s)
{
	int n = 0;
	int saved = -1;
	while (*s && nonemptymatch(f, s)) {
		n++;
		if (saved < 0) {
			saved = getstartstate(f);
			setstartstate(f, 2);
		}
		s = matchstart + matchlen;
	}
	if (saved >= 0)
		setstartstate(f, saved);
	return n;
}

int main()
{
	phase = 0;
	std::vector<std::string> lines = makelines(4 << 20);
	double mb = 0;
	for (auto &l : lines)
		mb += l.size() + 1;
	mb /= 1 << 20;
	struct {
		const char *re;
		char matcher;
	} cases[] = {
		{"[0-9]+\\.[0-9]+", 'R'}, {"foo|bar|baz", 'R'}, {"^[A-Z][a-z]+", 'R'},
		{"(ab|cd)*e$", 'R'}, {"zzz", 'R'}, {"[a-z]+=[0-9]", 'P'}, {"gamma|delta", 'P'},
		{"[ \t]+", 'N'}, {",", 'N'},
	};
	for (auto &c : cases) {
		fa *f = makedfa(c.re, c.matcher == 'R' ? 0 : 1);
		long hits = 0;
		auto t0 = std::chrono::steady_clock::now();
		for (int rep = 0; rep < 3; rep++)
			for (auto &l : lines) {
				const char *s = l.c_str();
				switch (c.matcher) {
				case 'R': hits += rematch(f, s); break;
				case 'P': hits += pmatch(f, s); break;
				default: hits += allmatches(f, s); break;
				}
			}
		double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
		printf("%c /%s/: %.0f MB/s (%ld matches)\n", c.matcher, c.re, 3 * mb / secs, hits);
	}
	return 0;
}
