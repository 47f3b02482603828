# The user's entry: `make` builds build/krell32 and build/krell (and
# build/krell-dospipes, krell with its pipes emulated), needing only a
# compiler, CMake and bison; `make test` builds the tests and runs them
# all against the programs; `make check-asan` runs them under
# AddressSanitizer and UndefinedBehaviorSanitizer; `make bench` checks and
# times the benchmarks against yardsticks (bench/bench.py); `make install`
# installs the three programs, stripped, and the manual page under PREFIX
# (inside DESTDIR when given; BUILD names the build directory), `make
# uninstall` removes them; `make deb` builds a Debian package of the same
# files in BUILD. JOBS sets the parallel jobs (default: every processor).
PREFIX ?= /usr/local
BUILD ?= build
bindir = $(DESTDIR)$(PREFIX)/bin
man1dir = $(DESTDIR)$(PREFIX)/share/man/man1

all:
	@sh scripts/need-tools.sh
	@sh scripts/build.sh $(BUILD) all -DCMAKE_BUILD_TYPE=RelWithDebInfo

test:
	@sh scripts/need-tools.sh test
	@sh scripts/build.sh build testprograms -DCMAKE_BUILD_TYPE=RelWithDebInfo
	@sh scripts/runtests.sh build

check-asan:
	@sh scripts/need-tools.sh test
	@sh scripts/build.sh build-asan testprograms -DCMAKE_BUILD_TYPE=Debug -DKRELL_SANITIZE=ON
	@ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 sh scripts/runtests.sh build-asan

# valgrind follows malloc only in programs linked to the shared C library.
check-valgrind:
	@sh scripts/need-tools.sh valgrind
	@sh scripts/build.sh build-valgrind testprograms -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKRELL_STATIC=OFF
	sh scripts/check-valgrind.sh build-valgrind $(E2E)

FUZZ_SECONDS ?= 60
fuzz: all
	sh fuzz/run.sh $(FUZZ_SECONDS)

# BENCH_TASKS=name,... runs a subset, BENCH_SCALE=0.1 a tenth of the data.
bench: all
	python3 bench/bench.py

# What is installed is listed once, in CMakeLists.txt (install rules, which
# the package uses too); uninstall names the same files, and
# tests/sh/install.sh checks that it leaves none behind.
install: all
	@DESTDIR='$(DESTDIR)' cmake --install $(BUILD) --prefix '$(PREFIX)' --strip

uninstall:
	rm -f $(bindir)/krell32 $(bindir)/krell $(bindir)/krell-dospipes \
		$(man1dir)/krell.1 $(man1dir)/krell32.1

deb: all
	@sh scripts/deb.sh $(BUILD)

clean:
	rm -rf build build-asan build-fuzz build-valgrind

.PHONY: all test check-asan check-valgrind fuzz bench install uninstall deb clean
