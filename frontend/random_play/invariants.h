// The rules that must hold in every state the game can reach, whatever the players do, and
// the promise that the game settles once they stop. A watch is fitted to a program: it
// wraps the standing checks, the bar timer and the fight setup to look at the moments in
// between, and is asked to look again after every millisecond, every input and every quiet
// spell. The program's own behaviour is unchanged.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/computer/computer.h"
#include "frontend/computer/liveliness.h"
#include "frontend/match/match.h"
#include "screens/program.h"

namespace reliability {

// How long the game may take to settle once nobody touches the keyboard or the mouse: every
// action has ended and both fighters stand, so their keys work again.
inline constexpr runtime::Ms kQuietSpellMs = 5000;
// How long a computer's fighter may stand on the battle screen without a step, blow or guard of
// its own.
inline constexpr runtime::Ms kComputerIdleMs = 5000;

// The battle screen's timers that run as `runs` says, in the order of their list: the timers
// of actions run from their action's start to its end and no longer, the checks and the bars
// always.
std::vector<const runtime::Timer*> battle_timers(const fighters::BattleForm& b,
                                                 fighters::Runs runs);

// The bars, precisely: a blow lowers the health at once, but both bars keep their widths
// until the next tick of the bar timer (every 10 ms). So the green bar is held to the health
// as of its last update (that tick, or a fight setup), and the trailing bar to the green bar,
// never to the health itself; the trailing bar only ever drains, and a setup refills both.
enum class Rule : std::uint8_t {
    FlagValue,          // the flags hold -1 or 0
    DirectionValue,     // the directions hold 0 or 1, the characters 0 to 4
    HealthValue,        // health is a multiple of 50 from -150 to 5000
    GreenBar,           // the green bar is max(health, 0) as of the last bar tick or setup
    TrailingBarValue,   // the trailing bar is a multiple of 50 from 0 to 5000
    TrailingBarBehind,  // the trailing bar is never narrower than the green bar
    TrailingBarGrows,   // the trailing bar grows only at a fight setup
    FighterFrame,       // each fighter shows one frame of the five sheets
    StandingFlag,       // the standing flag agrees with the frame when the standing check has run
    Position,           // the fighters stay within reach of the stage and on the ground
    TimerInterval,      // every timer keeps one of the game's intervals
    ChecksRunning,      // the timers that never stop are on
    StandsAgain,        // after a quiet spell on the battle screen each fighter stands
    ActionsEnded,       // after a quiet spell every action timer is off
    BarsCaughtUp,       // after a quiet spell each trailing bar has drained to its green bar
    DoneFollowsPicks,   // after a quiet spell on the select screen, Done is on iff both picked
    ComputerActs,       // a computer's fighter never stands idle for long
    MatchRounds,        // in match mode a round is fought with both healths above 0, and the
                        // score keeps to the first to two
};

std::string_view rule_text(Rule rule);

struct Fault {
    runtime::Ms time = 0;
    Rule rule = Rule::FlagValue;
    std::string detail;  // what was seen, in the game's names

    // "at 1234 ms: the flags hold -1 or 0: P1BlockBool is 3"
    std::string message() const;
};

class Invariants {
public:
    // With `computer`, its players are watched too. (Their keys and clicks are input: a quiet
    // spell is one in which the computer pressed and clicked nothing either.)
    explicit Invariants(screens::Program& program, const computer::Computer* computer = nullptr);
    Invariants(const Invariants&) = delete;
    Invariants& operator=(const Invariants&) = delete;

    // Watches match mode's rounds too; while the match holds the fight, the computer's
    // fighters may stand. `match` must outlive the watch.
    void follow(const match::Match& match) { match_ = &match; }

    // After every simulated millisecond (after all its ticks and the match's look).
    void after_millisecond();
    // After an input: everything but the standing flags, which the next standing check renews.
    void after_input();
    // At the end of a quiet spell of `quiet` ms with no input.
    void after_quiet_spell(runtime::Ms quiet);

    const std::vector<Fault>& faults() const { return faults_; }
    bool ok() const { return faults_.empty(); }
    // How many single rule checks were made (one rule on one fighter, timer or bar).
    std::uint64_t checks() const { return checks_; }

private:
    // The intervals a timer may have: its own, the fall's lying frame, or, for an attack
    // timer, the one the last fight setup gave it.
    struct TimerRule {
        const runtime::Timer* timer;
        int usual;
        int other;
        std::optional<std::pair<fighters::PlayerNo, fighters::Attack>> attack;
    };
    struct BarState {
        int health_at_update = 0;  // health when the bars were last brought up to date
        int trailing_width = 0;    // the trailing bar as last seen, or as the last setup left it
    };

    void learn_timers();
    void check_state();
    void check_flags();
    void check_health_and_bars();
    void check_fighters();
    void check_timers();
    void check_standing_flag(fighters::PlayerNo player);
    void check_computer();
    void check_match();
    // Every action ended, the fighters standing (when the fight is shown), the bars caught up.
    void settled_fight(bool fight_shown);
    void bars_updated();
    void fight_set_up();

    bool shows_standing_frame(fighters::PlayerNo player) const;

    // Counts one check; on a miss records a fault with the detail `describe()` gives.
    template <typename Describe>
    bool expect(bool holds, Rule rule, Describe&& describe) {
        ++checks_;
        if (!holds) faults_.push_back({program_.runtime.now(), rule, describe()});
        return holds;
    }

    screens::Program& program_;
    fighters::BattleForm& battle_;
    const computer::Computer* computer_;
    const match::Match* match_ = nullptr;
    std::optional<computer::Sight> sight_;  // with a computer
    std::array<computer::Liveliness, 2> liveliness_{};
    std::vector<TimerRule> timer_rules_;
    std::vector<const runtime::Timer*> never_stopping_;
    std::vector<const runtime::Timer*> action_timers_;
    std::array<BarState, 2> bars_{};
    std::array<fighters::Character, 2> set_up_characters_{};
    std::vector<Fault> faults_;
    std::uint64_t checks_ = 0;
};

}  // namespace reliability
