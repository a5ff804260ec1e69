# The two commands a newcomer needs: `make play` and `make test`. Both install what is missing.
JOBS ?= $(shell nproc)
.PHONY: deps configure build play test bench asan clean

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

clean:
	rm -rf build build-asan
