// The developer switches the live game reads from its environment, each in one place. All are
// off by default: without them nothing is counted, written or fixed.
#pragma once

#include <cstdint>
#include <string>

namespace frontend {

// BRAWLBO2_COMPUTER_SEED=N: the computer players' seed, so that a fight against the computer
// can be played again; without it the seed comes from the clock at start.
std::int64_t computer_seed_switch();
// BRAWLBO2_RECORD=FILE: where the play is recorded as a scenario script; empty for nowhere.
std::string record_switch();
// BRAWLBO2_CLOCK_LOG=FILE: where a line is written at every paint of a game window; empty for
// nowhere.
std::string clock_log_switch();

}  // namespace frontend
