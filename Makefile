# The README's commands: `make run` plays the game, `make test` runs the whole suite.
# Every target installs the Debian packages it lacks and configures its own build folder.

DEBIAN_PACKAGES := build-essential cmake libcjson-dev libsqlite3-dev libgtest-dev libgmock-dev \
	libbenchmark-dev openjdk-17-jdk-headless libbox2d-dev clang libclang-rt-14-dev clang-format

JOBS ?= $(shell nproc)
JAVA_HOME ?= $(firstword $(wildcard /usr/lib/jvm/java-17-openjdk-*))
CMAKE_FLAGS := -DJAVA_HOME=$(JAVA_HOME)

.PHONY: build run test test-sanitize test-tsan fuzz bench format deps

deps:
	@missing=""; for p in $(DEBIAN_PACKAGES); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q "ok installed" || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  if [ "$$(id -u)" = 0 ]; then \
	    echo "Installing:$$missing"; \
	    apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $$missing; \
	  else \
	    echo "Missing packages. Run: sudo apt-get install -y$$missing"; exit 1; \
	  fi; \
	fi

build: deps
	cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)
	cmake --build build -j $(JOBS)

# A fresh data folder per run, so `make run` always starts as a new install.
ARGS ?= --autoplay 3

run: build
	data=$$(mktemp -d) && ./build/bin/mahjong --data-dir "$$data" $(ARGS); \
	  rc=$$?; rm -rf "$$data"; exit $$rc

test: build
	cd build && ctest --output-on-failure -j $(JOBS)

SANITIZE_CONFIGURE = CC=clang CXX=clang++ cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug \
	  -DMAHJONG_SANITIZE=ON -DMAHJONG_FUZZ=ON $(CMAKE_FLAGS)

# The fuzz targets run side by side, 30 s each.
test-sanitize: deps
	$(SANITIZE_CONFIGURE) -DMAHJONG_FUZZ_SECONDS=30
	cmake --build build-sanitize -j $(JOBS)
	cd build-sanitize && UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --output-on-failure -j $(JOBS) -LE fuzz
	cd build-sanitize && ctest --output-on-failure -j $(JOBS) -L fuzz

# A long campaign: every target for FUZZ_SECONDS, its corpus kept in build-sanitize/fuzz/corpus.
FUZZ_SECONDS ?= 3600
fuzz: deps
	$(SANITIZE_CONFIGURE) -DMAHJONG_FUZZ_SECONDS=$(FUZZ_SECONDS)
	cmake --build build-sanitize -j $(JOBS)
	cd build-sanitize && ctest --output-on-failure -j $(JOBS) -L fuzz

test-tsan: deps
	CC=clang CXX=clang++ cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=Debug \
	  -DMAHJONG_TSAN=ON $(CMAKE_FLAGS)
	cmake --build build-tsan -j $(JOBS)
	cd build-tsan && ctest --output-on-failure -j $(JOBS) -R 'Threads\.'

bench: deps
	cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DMAHJONG_BENCH=ON $(CMAKE_FLAGS)
	cmake --build build-bench -j $(JOBS)
	for b in build-bench/bin/bench_*; do $$b --benchmark_repetitions=5 \
	  --benchmark_report_aggregates_only=true; done

format:
	find engine platform foundation board scenes villa merge events game tools host tests bench fuzz \
	  \( -name '*.h' -o -name '*.cpp' \) -print0 | xargs -0 -r clang-format -i
