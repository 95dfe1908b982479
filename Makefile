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
	@$(BUILD)/shell/qt/brawlbo2

test: build
	@ctest --preset $(PRESET)

asan: deps
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan
	@ctest --preset asan

clean:
	rm -rf build
