// The one list of the battle screen's timers, with their intervals and whether they run
// from the moment the screen is loaded, and the order in which timers due in the same
// millisecond tick.
#pragma once

#include <array>
#include <string_view>

#include "fighters/roster.h"
#include "fighters/rules.h"

namespace fighters {

struct TimerEntry {
    std::string_view name;
    int interval_ms;
    bool enabled_at_load;
};

// clang-format off
inline constexpr std::array<TimerEntry, 32> kBattleTimers = {{
    {"P1Fall", kFallFrameMs, false},          {"P2Fall", kFallFrameMs, false},
    {"P1Block", kBlockMs, false},             {"P2Block", kBlockMs, false},
    {"HealthBarUpdater", kHealthBarTickMs, true},
    {"P1HighHurt", kHurtMs, false},           {"P2HighHurt", kHurtMs, false},
    {"P1LowHurt", kHurtMs, false},            {"P2LowHurt", kHurtMs, false},
    // The attack timers get the chosen characters' intervals at every fight setup.
    {"P1Punch", 0, false}, {"P1Kick", 0, false}, {"P2Punch", 0, false}, {"P2Kick", 0, false},
    {"P1WalkLeft", kWalkTickMs, false},       {"P1WalkRight", kWalkTickMs, false},
    {"P2WalkLeft", kWalkTickMs, false},       {"P2WalkRight", kWalkTickMs, false},
    {"ManHobble", kRoster[0].idle_interval_ms, true},   {"ManHobble2", kRoster[0].idle_interval_ms, true},
    {"GirlHobble", kRoster[1].idle_interval_ms, true},  {"GirlHobble2", kRoster[1].idle_interval_ms, true},
    {"RoxHobble", kRoster[2].idle_interval_ms, true},   {"RoxHobble2", kRoster[2].idle_interval_ms, true},
    {"ItHobble", kRoster[3].idle_interval_ms, true},    {"ItHobble2", kRoster[3].idle_interval_ms, true},
    {"SlimeHobble", kRoster[4].idle_interval_ms, true}, {"SlimeHobble2", kRoster[4].idle_interval_ms, true},
    {"Player1DirectionCheck", kDirectionCheckMs, true}, {"Player2DirectionCheck", kDirectionCheckMs, true},
    {"Player1StandCheck", kStandCheckMs, true},         {"Player2StandCheck", kStandCheckMs, true},
    {"testtimer", kStandCheckMs, true},
}};
// clang-format on

// Tie order within one millisecond: the two standing checks first, then the two facing
// checks, then every other timer in the order of the list above. With the list order alone a
// facing check could read a standing flag one millisecond stale and turn a fighter that has
// just raised its guard or shown an attack frame, which then never finds its own frame
// again and is stuck. Fresh flags make that impossible.
inline constexpr std::array<std::string_view, 4> kFirstInTies = {
    "Player1StandCheck", "Player2StandCheck", "Player1DirectionCheck", "Player2DirectionCheck"};

constexpr int tie_rank(std::string_view timer) {
    for (std::size_t i = 0; i < kFirstInTies.size(); ++i)
        if (kFirstInTies[i] == timer) return int(i);
    int rank = int(kFirstInTies.size());
    for (const TimerEntry& entry : kBattleTimers) {
        bool first = false;
        for (auto f : kFirstInTies) first = first || f == entry.name;
        if (entry.name == timer) return rank;
        if (!first) ++rank;
    }
    return -1;
}

// The select screen's one timer ticks after every timer of the battle screen.
inline constexpr int kReadyCheckRank = int(kBattleTimers.size());

static_assert(tie_rank("Player1StandCheck") == 0 && tie_rank("Player2DirectionCheck") == 3);
static_assert(tie_rank("P1Fall") == 4 && tie_rank("testtimer") == 31);

}  // namespace fighters
