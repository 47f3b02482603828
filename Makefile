# The user's entry: `make` builds build/krell32 and build/krell (and
# build/krell-dospipes, krell with its pipes emulated); `make test` builds
# and runs every test against them; `make check-asan` runs them all
# under AddressSanitizer and UndefinedBehaviorSanitizer; `make bench` checks
# and times the benchmarks against yardsticks (bench/bench.py); `make
# install` copies the two programs and the manual page under PREFIX (inside
# DESTDIR when given; BUILD names the build directory), `make uninstall`
# removes them.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
PREFIX ?= /usr/local
BUILD ?= build
bindir = $(DESTDIR)$(PREFIX)/bin
man1dir = $(DESTDIR)$(PREFIX)/share/man/man1

all: build/krell32

tools:
	@sh scripts/need-tools.sh

build/Makefile: CMakeLists.txt | tools
	cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

build/krell32: tools build/Makefile FORCE
	cmake --build build -j $(JOBS)

test: build/krell32
	sh scripts/runtests.sh build

build-asan/Makefile: CMakeLists.txt | tools
	cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DKRELL_SANITIZE=ON >/dev/null

check-asan: tools build-asan/Makefile
	cmake --build build-asan -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 sh scripts/runtests.sh build-asan

# BENCH_TASKS=name,... runs a subset, BENCH_SCALE=0.1 a tenth of the data.
check-valgrind: build/krell32
	@sh scripts/need-tools.sh valgrind
	sh scripts/check-valgrind.sh build $(E2E)

FUZZ_SECONDS ?= 60
fuzz: build/krell32
	sh fuzz/run.sh $(FUZZ_SECONDS)

bench: build/krell32
	python3 bench/bench.py

# The page serves both names: krell32.1 is a copy, so `man krell32` works
# wherever man pages are read.
install: $(BUILD)/krell32
	install -d $(bindir) $(man1dir)
	install -m 755 $(BUILD)/krell32 $(BUILD)/krell $(bindir)/
	install -m 644 docs/krell.1 $(man1dir)/krell.1
	install -m 644 docs/krell.1 $(man1dir)/krell32.1

uninstall:
	rm -f $(bindir)/krell32 $(bindir)/krell $(man1dir)/krell.1 $(man1dir)/krell32.1

clean:
	rm -rf build build-asan build-fuzz

.PHONY: all tools test check-asan fuzz check-valgrind bench install uninstall clean FORCE
