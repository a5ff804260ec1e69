# The two commands a newcomer needs: `make play` and `make test`. Both install what is missing.
JOBS ?= $(shell nproc)
HOST ?= 127.0.0.1
PORT ?= 8080
.PHONY: deps configure build play test bench bench-floor debug asan asan-clang fuzz format tidy web serve web-test clean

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
	@if command -v emcc >/dev/null; then $(MAKE) --no-print-directory web-test; \
	 else echo "emcc not found: the WebAssembly and browser tests are skipped (scripts/install-deps.sh installs emscripten)"; fi

# The game in the browser: build-web/site holds the page; `make serve` serves it on HOST:PORT
# (HOST=0.0.0.0 lets a phone on the same network open it).
web: deps
	@cmake --preset web >/dev/null
	@cmake --build build-web -j $(JOBS) --target blockpark_web

serve: web
	node scripts/serve-web.mjs build-web/site --host $(HOST) --port $(PORT)

# The engine, framework, game and app test programs as WebAssembly under Node, and the page in
# headless Chromium.
web-test: web
	@cmake --build build-web -j $(JOBS)
	ctest --test-dir build-web --output-on-failure -j $(JOBS) --timeout 600

bench: build
	./build/bin/blockpark_bench
	@$(MAKE) --no-print-directory bench-floor

# The game beside bare GL programs doing the least its frames need, alternately in one run:
# idle and busy CPU, the first frame, and the page's frame rate and size when it is built
# (`make web` first; the floor page is built with it).
bench-floor: build
	python3 scripts/bench-floor.py --build build

# Unoptimised, with debug information, in build-debug/: for a debugger.
debug: deps
	@cmake --preset debug >/dev/null
	cmake --build build-debug -j $(JOBS)
	ctest --test-dir build-debug --output-on-failure -j $(JOBS) --timeout 600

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
	cmake --build build-fuzz -j $(JOBS) --target fuzz_layout fuzz_load_stage fuzz_level_table fuzz_attributes fuzz_sim_script fuzz_remote_values fuzz_ads_settings fuzz_shop_rewards
	cd build-fuzz && ctest --output-on-failure -j $(JOBS) -R '^fuzz\.' --timeout $$(( $(FUZZ_SECONDS) + 120 ))

# Rewrites every C++ file in the project's format (`make test` checks it).
format:
	git ls-files -z -- '*.cpp' '*.h' | xargs -0 clang-format -i

# clang-tidy over the whole tree (`make test` checks only the files changed since main).
tidy: configure
	BLOCKPARK_TIDY_JOBS=$(JOBS) scripts/check-tidy.sh build --all

clean:
	rm -rf build build-debug build-asan build-asan-clang build-fuzz build-web
