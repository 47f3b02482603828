# The user's entry: `make` builds build/krell32 and build/krell; `make test`
# builds and runs every test against both; `make check-asan` runs them all
# under AddressSanitizer and UndefinedBehaviorSanitizer; `make bench` checks
# and times the benchmarks against yardsticks (bench/bench.py).
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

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
bench: build/krell32
	python3 bench/bench.py

clean:
	rm -rf build build-asan

.PHONY: all tools test check-asan bench clean FORCE
