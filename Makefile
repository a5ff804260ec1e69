# The two commands a newcomer needs: `make play` and `make test`. Both install what is missing.
JOBS ?= $(shell nproc)
.PHONY: deps configure build play test bench asan asan-clang fuzz clean

deps:
	@bash scripts/install-deps.sh

configure: deps
	@cmake --preset release >/dev/null

build: configure
	@cmake --build build -j $(JOBS)

play: build
	./build/bin/blockpark

test: build
	ctest --test-dir build --output-on-failure -j $(JOBS) --timeout 300

bench: build
	./build/bin/blockpark_bench

asan: deps
	@cmake --preset asan >/dev/null
	cmake --build build-asan -j $(JOBS)
	ctest --test-dir build-asan --output-on-failure -j $(JOBS) --timeout 600

# The same suite built by clang, whose sanitizers catch coroutine-frame faults g++'s miss.
asan-clang: deps
	@cmake --preset asan-clang >/dev/null
	cmake --build build-asan-clang -j $(JOBS)
	ctest --test-dir build-asan-clang --output-on-failure -j $(JOBS) --timeout 600

# Each fuzz target under libFuzzer for FUZZ_SECONDS (60 by default); what it finds stays in
# build-fuzz/corpus/, a crashing input in build-fuzz/ (crash-*), named on the output.
FUZZ_SECONDS ?= 60
fuzz: deps
	@cmake --preset fuzz -DBLOCKPARK_FUZZ_SECONDS=$(FUZZ_SECONDS) >/dev/null
	cmake --build build-fuzz -j $(JOBS) --target fuzz_layout fuzz_load_stage fuzz_level_table fuzz_attributes fuzz_sim_script
	cd build-fuzz && ctest --output-on-failure -j $(JOBS) -R '^fuzz\.' --timeout $$(( $(FUZZ_SECONDS) + 120 ))

clean:
	rm -rf build build-asan build-asan-clang build-fuzz
