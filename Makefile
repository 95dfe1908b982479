# Two commands for a fresh Debian machine; each installs what it needs first.
#   make play   builds and starts the game
#   make test   builds and runs every test
# More: make asan (tests under AddressSanitizer and UBSan), make soak, make live-soak, make fuzz,
# make bench,
# make package (the .deb), make package-check, make animation (the README's).

PRESET ?= release
BUILD := build/$(PRESET)
# SKIP_DEPS=1 leaves the installing of packages to you (on a system without apt-get).
INSTALL_DEPS := $(if $(SKIP_DEPS),@true,@scripts/install-deps)

.PHONY: play test build deps asan soak live-soak fuzz bench package package-check animation clean

deps:
	$(INSTALL_DEPS)

build: deps
	@cmake --preset $(PRESET) >/dev/null
	@cmake --build --preset $(PRESET)

play: build
	$(INSTALL_DEPS) --play
	@$(BUILD)/bin/brawlbo2

test: build
	@ctest --preset $(PRESET)

asan:
	$(INSTALL_DEPS) --asan
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan
	@ctest --preset asan

# Random play with every rule checked after every simulated millisecond: SOAK_HOURS simulated
# hours (100 by default) over eight seeds from SEED, on both cores, and a tenth of that again
# for the rollback check (the game going back to a snapshot every few milliseconds, its whole
# state compared with the first time's). A fault leaves its play as a scenario script in
# build/release/soak-faults/.
SOAK_HOURS ?= 100
SEED ?= 1
soak: build
	$(INSTALL_DEPS) --soak
	@tests/reliability/soak $(BUILD) $(SOAK_HOURS) 8 $(SEED)

# Random play through the real windows (offscreen), each seed's recording played again by the
# scenario runner: LIVE_SEEDS seeds (8 by default) from SEED, LIVE_MINUTES simulated minutes
# each (30). make test plays four seeds of fifteen, make asan four of four. A recording that does not
# replay is left in build/PRESET/tests/frontend/live-play-seed-N.scn.
LIVE_SEEDS ?= 8
LIVE_MINUTES ?= 30
live-soak: build
	@cd $(BUILD)/tests/frontend && QT_QPA_PLATFORM=offscreen BRAWLBO2_LIVE_SEEDS=$(LIVE_SEEDS) \
	  BRAWLBO2_LIVE_FIRST_SEED=$(SEED) BRAWLBO2_LIVE_MINUTES=$(LIVE_MINUTES) \
	  ../../bin/brawlbo2_frontend_tests --gtest_filter='LiveRandomPlay.*'

# The libFuzzer targets under ASan and UBSan, FUZZ_SECONDS each (60 by default): the game's
# input, scenario scripts and an online game's packets; their corpora grow in build/fuzz/ from
# run to run.
FUZZ_SECONDS ?= 60
fuzz:
	$(INSTALL_DEPS) --fuzz
	@cmake --preset fuzz >/dev/null
	@cmake --build --preset fuzz --target brawlbo2-fuzz-input brawlbo2-fuzz-script \
	  brawlbo2-fuzz-packet
	@tests/fuzz/run build/fuzz $(FUZZ_SECONDS)

# Speed and memory: builds the release, runs the benchmarks and the measuring scripts under
# a private Xvfb, and prints one table of figures and goals.
bench:
	$(INSTALL_DEPS) --bench
	@cmake --preset $(PRESET) >/dev/null
	@cmake --build --preset $(PRESET) --target all benchmarks
	@tools/measure/report $(BUILD)

# The Debian package, build/package/brawlbo2_VERSION_ARCH.deb: a build of its own with
# Debian's compiler and linker flags (hardened), made into a .deb by CPack. packaging/ holds
# its menu entry, metadata, manual page, changelog and copyright.
package:
	$(INSTALL_DEPS) --package
	@export DEB_BUILD_MAINT_OPTIONS=hardening=+all && \
	 cmake --preset package >/dev/null \
	   -DCMAKE_CXX_FLAGS="$$(dpkg-buildflags --get CXXFLAGS) $$(dpkg-buildflags --get CPPFLAGS)" \
	   -DCMAKE_EXE_LINKER_FLAGS="$$(dpkg-buildflags --get LDFLAGS)"
	@cmake --build --preset package
	@cpack --preset package

# The package as Debian and the desktops read it: its metadata, lintian, and the installed
# game started headless and ended by SIGTERM (packaging/check).
package-check: package
	$(INSTALL_DEPS) --package-check
	@packaging/check build/package

# The fight at the top of the README, played by the scenario runner from
# tools/readme-animation/fight.scn and assembled into docs/images/fight.png.
animation: build
	$(INSTALL_DEPS) --animation
	@tools/readme-animation/render $(BUILD) docs/images/fight.png

clean:
	rm -rf build
