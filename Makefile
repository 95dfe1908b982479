# Two commands for a fresh Debian machine; each installs what it needs first.
#   make play   builds and starts the game
#   make test   builds and runs every test
# More: make asan (tests under AddressSanitizer and UBSan), make soak, make fuzz, make bench.

PRESET ?= release
BUILD := build/$(PRESET)

.PHONY: play test build deps asan soak fuzz bench clean

deps:
	@scripts/install-deps

build: deps
	@cmake --preset $(PRESET) >/dev/null
	@cmake --build --preset $(PRESET)

play: build
	@$(BUILD)/bin/brawlbo2

test: build
	@ctest --preset $(PRESET)

asan: deps
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan
	@ctest --preset asan

# Random play with every rule checked after every simulated millisecond: SOAK_HOURS simulated
# hours (100 by default) over eight seeds from SEED, on both cores. A fault leaves its play as
# a scenario script in build/release/soak-faults/.
SOAK_HOURS ?= 100
SEED ?= 1
soak: build
	@tests/reliability/soak $(BUILD) $(SOAK_HOURS) 8 $(SEED)

# The libFuzzer target under ASan and UBSan for FUZZ_SECONDS (60 by default); its corpus
# grows in build/fuzz/fuzz-corpus from run to run.
FUZZ_SECONDS ?= 60
fuzz: deps
	@cmake --preset fuzz >/dev/null
	@cmake --build --preset fuzz --target brawlbo2-fuzz-input
	@tests/fuzz/run build/fuzz $(FUZZ_SECONDS)

# Speed and memory: builds the release, runs the benchmarks and the measuring scripts under
# a private Xvfb, and prints one table of figures and goals.
bench:
	@scripts/install-deps --bench
	@cmake --preset $(PRESET) >/dev/null
	@cmake --build --preset $(PRESET)
	@tools/measure/report $(BUILD)

clean:
	rm -rf build
