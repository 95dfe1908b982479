// The developer switches the live game reads from its environment, each through the one
// checked reader (outside/switches.h) in one place. All are off by default: without them
// nothing is counted, written or fixed.
#pragma once

#include <cstdint>

namespace frontend {

// BRAWLBO2_COMPUTER_SEED=N: the computer players' seed, so that a fight against the computer
// can be played again; without it (or with a value that is no whole number of 64 bits, which
// is said on stderr) the seed comes from the clock at start.
std::int64_t computer_seed_switch();

}  // namespace frontend
