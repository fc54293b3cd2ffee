# The whole set-up on a fresh Debian 12 machine: `make run` or `make test`.
BUILD    ?= build
TYPE     ?= RelWithDebInfo
JOBS     ?= $(shell nproc)
CMAKEOPT ?=

.PHONY: deps deps-run configure build run test bench clean

# Everything: the program's packages and those of the tests, benchmarks and fuzz targets.
deps:
	@./tools/install-deps.sh

# Only what building and running the program needs.
deps-run:
	@./tools/install-deps.sh run

# The tests and benchmarks are switched on here because `make run` switches them off in the same
# build folder; CMAKEOPT comes last, so that it can switch them off again (.ci/run does).
configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=$(TYPE) -DGRIDWELL_TESTS=ON -DGRIDWELL_BENCH=ON $(CMAKEOPT) > /dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# The program alone: configured without tests and benchmarks (so none of their packages is
# needed) and built as the one target gridwell.
run: deps-run
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=$(TYPE) -DGRIDWELL_TESTS=OFF -DGRIDWELL_BENCH=OFF $(CMAKEOPT) > /dev/null
	@cmake --build $(BUILD) --target gridwell -j $(JOBS)
	$(BUILD)/gridwell

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# Only the benchmark programs: the build folder also holds bench_*_autogen folders.
bench: build
	@set -e; for b in $(BUILD)/bench/bench_*; do \
	  if [ -f "$$b" ] && [ -x "$$b" ]; then echo "== $$b"; "$$b"; fi; \
	done

clean:
	rm -rf $(BUILD)
