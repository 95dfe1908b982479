// The one list of the battle screen's timers: their names, intervals, whether they run from
// the moment the screen is loaded, what each is for and whose it is, and the order in which
// timers due in the same millisecond tick. The screen makes its timers from this list, each
// player's Side takes its timers from it by job, and the handlers are wired by job and player.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "fighters/roster.h"
#include "fighters/rules.h"

namespace fighters {

// What a timer of the battle screen does.
enum class TimerJob : std::uint8_t {
    Fall,
    Block,
    HealthBars,
    HighHurt,
    LowHurt,
    Punch,
    Kick,
    WalkLeft,
    WalkRight,
    Idle,
    DirectionCheck,
    StandCheck,
    Indicators,
};

struct TimerEntry {
    std::string_view name;
    int interval_ms;
    bool enabled_at_load;
    TimerJob job;
    std::optional<PlayerNo> player;        // nullopt: the timer serves both players
    Character character = Character::Man;  // the idle timers' character
};

// clang-format off
inline constexpr PlayerNo kP1 = PlayerNo::One;
inline constexpr PlayerNo kP2 = PlayerNo::Two;

inline constexpr std::array<TimerEntry, 32> kBattleTimers = {{
    {"P1Fall", kFallFrameMs, false, TimerJob::Fall, kP1},
    {"P2Fall", kFallFrameMs, false, TimerJob::Fall, kP2},
    {"P1Block", kBlockMs, false, TimerJob::Block, kP1},
    {"P2Block", kBlockMs, false, TimerJob::Block, kP2},
    {"HealthBarUpdater", kHealthBarTickMs, true, TimerJob::HealthBars, std::nullopt},
    {"P1HighHurt", kHurtMs, false, TimerJob::HighHurt, kP1},
    {"P2HighHurt", kHurtMs, false, TimerJob::HighHurt, kP2},
    {"P1LowHurt", kHurtMs, false, TimerJob::LowHurt, kP1},
    {"P2LowHurt", kHurtMs, false, TimerJob::LowHurt, kP2},
    // The attack timers get the chosen characters' intervals at every fight setup.
    {"P1Punch", 0, false, TimerJob::Punch, kP1},
    {"P1Kick", 0, false, TimerJob::Kick, kP1},
    {"P2Punch", 0, false, TimerJob::Punch, kP2},
    {"P2Kick", 0, false, TimerJob::Kick, kP2},
    {"P1WalkLeft", kWalkTickMs, false, TimerJob::WalkLeft, kP1},
    {"P1WalkRight", kWalkTickMs, false, TimerJob::WalkRight, kP1},
    {"P2WalkLeft", kWalkTickMs, false, TimerJob::WalkLeft, kP2},
    {"P2WalkRight", kWalkTickMs, false, TimerJob::WalkRight, kP2},
    {"ManHobble", kRoster[0].idle_interval_ms, true, TimerJob::Idle, kP1, Character::Man},
    {"ManHobble2", kRoster[0].idle_interval_ms, true, TimerJob::Idle, kP2, Character::Man},
    {"GirlHobble", kRoster[1].idle_interval_ms, true, TimerJob::Idle, kP1, Character::Girl},
    {"GirlHobble2", kRoster[1].idle_interval_ms, true, TimerJob::Idle, kP2, Character::Girl},
    {"RoxHobble", kRoster[2].idle_interval_ms, true, TimerJob::Idle, kP1, Character::Rox},
    {"RoxHobble2", kRoster[2].idle_interval_ms, true, TimerJob::Idle, kP2, Character::Rox},
    {"ItHobble", kRoster[3].idle_interval_ms, true, TimerJob::Idle, kP1, Character::It},
    {"ItHobble2", kRoster[3].idle_interval_ms, true, TimerJob::Idle, kP2, Character::It},
    {"SlimeHobble", kRoster[4].idle_interval_ms, true, TimerJob::Idle, kP1, Character::Slime},
    {"SlimeHobble2", kRoster[4].idle_interval_ms, true, TimerJob::Idle, kP2, Character::Slime},
    {"Player1DirectionCheck", kDirectionCheckMs, true, TimerJob::DirectionCheck, kP1},
    {"Player2DirectionCheck", kDirectionCheckMs, true, TimerJob::DirectionCheck, kP2},
    {"Player1StandCheck", kStandCheckMs, true, TimerJob::StandCheck, kP1},
    {"Player2StandCheck", kStandCheckMs, true, TimerJob::StandCheck, kP2},
    {"testtimer", kStandCheckMs, true, TimerJob::Indicators, std::nullopt},
}};
// clang-format on

// The place in the list of the timer with this job, player and (for the idle timers)
// character; -1 when there is none.
constexpr int timer_index(TimerJob job, std::optional<PlayerNo> player,
                          Character character = Character::Man) {
    for (std::size_t i = 0; i < kBattleTimers.size(); ++i) {
        const TimerEntry& e = kBattleTimers[i];
        if (e.job == job && e.player == player &&
            (job != TimerJob::Idle || e.character == character))
            return int(i);
    }
    return -1;
}

// How long a job's timer runs: an action's from the action's start to its end, an idle timer
// while its fighter stands and sways, and the checks and the bars always, from the moment the
// screen is loaded on.
enum class Runs : std::uint8_t { ForAnAction, WhileIdle, Always };
constexpr Runs runs(TimerJob job) {
    switch (job) {
        case TimerJob::Fall:
        case TimerJob::Block:
        case TimerJob::HighHurt:
        case TimerJob::LowHurt:
        case TimerJob::Punch:
        case TimerJob::Kick:
        case TimerJob::WalkLeft:
        case TimerJob::WalkRight:
            return Runs::ForAnAction;
        case TimerJob::Idle:
            return Runs::WhileIdle;
        case TimerJob::HealthBars:
        case TimerJob::DirectionCheck:
        case TimerJob::StandCheck:
        case TimerJob::Indicators:
            return Runs::Always;
    }
    return Runs::Always;
}

// An action's timer is off until its action starts; the others run from the screen's load.
constexpr bool runs_from_load_as_its_job_says() {
    for (const TimerEntry& e : kBattleTimers)
        if (e.enabled_at_load != (runs(e.job) != Runs::ForAnAction)) return false;
    return true;
}
static_assert(runs_from_load_as_its_job_says());

// Every job has its timer, once: each player's own, and the two that serve both.
constexpr bool every_job_listed_once() {
    int found = 0;
    for (PlayerNo p : {kP1, kP2}) {
        for (TimerJob job : {TimerJob::Fall, TimerJob::Block, TimerJob::HighHurt, TimerJob::LowHurt,
                             TimerJob::Punch, TimerJob::Kick, TimerJob::WalkLeft,
                             TimerJob::WalkRight, TimerJob::DirectionCheck, TimerJob::StandCheck})
            found += timer_index(job, p) >= 0;
        for (Character c : kAllCharacters) found += timer_index(TimerJob::Idle, p, c) >= 0;
    }
    found += timer_index(TimerJob::HealthBars, std::nullopt) >= 0;
    found += timer_index(TimerJob::Indicators, std::nullopt) >= 0;
    return found == int(kBattleTimers.size());
}
static_assert(every_job_listed_once());

// Tie order within one millisecond: the two standing checks first, then the two facing
// checks, then every other timer in the order of the list above. With the list order alone a
// facing check could read a standing flag one millisecond stale and turn a fighter that has
// just raised its guard or shown an attack frame, which then never finds its own frame
// again and is stuck. Fresh flags make that impossible.
constexpr int tie_rank(std::size_t index) {
    const TimerEntry& e = kBattleTimers[index];
    int player = e.player == kP2 ? 1 : 0;
    if (e.job == TimerJob::StandCheck) return player;
    if (e.job == TimerJob::DirectionCheck) return 2 + player;
    int rank = 4;
    for (std::size_t i = 0; i < index; ++i) {
        TimerJob job = kBattleTimers[i].job;
        if (job != TimerJob::StandCheck && job != TimerJob::DirectionCheck) ++rank;
    }
    return rank;
}

// The select screen's one timer ticks after every timer of the battle screen.
inline constexpr int kReadyCheckRank = int(kBattleTimers.size());

static_assert(tie_rank(std::size_t(timer_index(TimerJob::StandCheck, kP1))) == 0);
static_assert(tie_rank(std::size_t(timer_index(TimerJob::DirectionCheck, kP2))) == 3);
static_assert(tie_rank(0) == 4 && tie_rank(kBattleTimers.size() - 1) == 31);

}  // namespace fighters
