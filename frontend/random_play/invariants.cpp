/*
 * Checks a running program against the rules named in rule_text and reports each breach through
 * expect with a rule and a lambda that builds the detail. The constructor learns every timer's
 * allowed intervals, then wraps the standing checks, the health-bar timer and the battle form's
 * activation handler so that checks run right behind them, and records the first fight's setup
 * itself. after_millisecond and after_input run check_state (after_millisecond also runs
 * check_computer when a computer plays), and after_quiet_spell runs the settle checks. The
 * per-player BarState holds health as of the last bar update and the last trailing width seen;
 * fight_set_up and bars_updated write it, and check_health_and_bars compares against it and then
 * updates the width.
 */
#include "frontend/random_play/invariants.h"

#include <algorithm>
#include <array>
#include <functional>

#include "fighters/battle_timers.h"
#include "fighters/rules.h"

namespace reliability {

using fighters::Attack;
using fighters::PlayerNo;

namespace {

constexpr std::array<PlayerNo, 2> kPlayers = {PlayerNo::One, PlayerNo::Two};

// A fighter moves left only from above the left limit and right only from below the right
// one; the largest single move is a fall's knock-back.
constexpr int kLowestLeft = fighters::kLeftLimit - fighters::kKnockBack;
constexpr int kHighestLeft = fighters::kRightLimit + fighters::kKnockBack;
// The lowest health: a clean hit on 50.
constexpr int kLowestHealth = 50 - fighters::kCleanHitDamage;
// Health must be a whole number of these steps: 4950 passes, 4975 fails; -100 passes too, as -100
// % 50 is 0 in C++.
constexpr int kHealthStep = 50;
// The only interval check_timers accepts for the select screen's ready check.
constexpr int kReadyCheckMs = 100;

std::string player_name(PlayerNo p) {
    return p == PlayerNo::One ? "Player1" : "Player2";
}
std::string short_name(PlayerNo p) {
    return p == PlayerNo::One ? "P1" : "P2";
}
// -1 stands for true and 0 for false, as in after_quiet_spell's P1Ready == -1 and
// check_standing_flag's -1 for standing.
bool is_flag(int value) {
    return value == -1 || value == 0;
}

// Wraps a handler so that `after` runs right behind it.
void run_after(std::function<void()>& handler, std::function<void()> after) {
    // The old handler is moved into the new one, so repeated calls chain; an empty old handler is
    // skipped and only `after` runs, and `after` always runs second, so it sees what the handler
    // just wrote.
    handler = [inner = std::move(handler), after = std::move(after)] {
        if (inner) inner();
        after();
    };
}

}  // namespace

std::string_view rule_text(Rule rule) {
    // "?" is only reached for a value outside the listed cases.
    switch (rule) {
        case Rule::FlagValue:
            return "flags hold -1 or 0";
        case Rule::DirectionValue:
            return "directions hold 0 or 1 and characters 0 to 4";
        case Rule::HealthValue:
            return "health is a multiple of 50 from -150 to 5000";
        case Rule::GreenBar:
            return "the green bar is max(health, 0) as of the last bar tick or fight setup";
        case Rule::TrailingBarValue:
            return "the trailing bar is a multiple of 50 from 0 to 5000 wide";
        case Rule::TrailingBarBehind:
            return "the trailing bar is never narrower than the green bar";
        case Rule::TrailingBarGrows:
            return "the trailing bar grows only at a fight setup";
        case Rule::FighterFrame:
            return "each fighter shows one frame of the five sheets";
        case Rule::StandingFlag:
            return "the standing flag agrees with the frame once the standing check has run";
        case Rule::Position:
            return "the fighters stay between -900 and 10300 on the ground";
        case Rule::TimerInterval:
            return "every timer keeps one of the game's intervals";
        case Rule::ChecksRunning:
            return "the checks that never stop are on";
        case Rule::StandsAgain:
            return "5 s after the last input each fighter stands again";
        case Rule::ActionsEnded:
            return "5 s after the last input every action has ended";
        case Rule::BarsCaughtUp:
            return "5 s after the last input the trailing bars have caught up";
        case Rule::ComputerActs:
            return "a computer's fighter stands at most 5 s without a step, blow or guard";
        case Rule::MatchRounds:
            return "in match mode a round is fought with both healths above 0, and the first "
                   "to two rounds wins";
        case Rule::DoneFollowsPicks:
            return "5 s after the last input Done is clickable exactly when both players have "
                   "picked";
    }
    return "?";
}

std::string Fault::message() const {
    // Gives lines such as "at 1200 ms: flags hold -1 or 0: P1Stand is 1".
    return "at " + std::to_string(time) + " ms: " + std::string(rule_text(rule)) + ": " + detail;
}

// sight_ is made only when a computer is given, and check_computer, which uses it, runs only then.
// The wrapped handlers capture `this`, so this object must stay alive and in place for as long as
// the program runs those handlers.
Invariants::Invariants(screens::Program& program, const computer::Computer* computer)
    : program_(program), battle_(program.battle), computer_(computer) {
    if (computer) sight_.emplace(program);
    learn_timers();
    // The standing flags are fresh right after their checks; later timers of the same
    // millisecond and the inputs between milliseconds may show another frame before the
    // next check, so this is the moment to compare them.
    for (PlayerNo p : kPlayers)
        run_after(battle_.side(p).stand_check.on_tick, [this, p] { check_standing_flag(p); });
    // The one health-bar timer, with no player; after each of its ticks bars_updated records both
    // healths as the values the green bars must show.
    run_after(battle_.list_timer(fighters::TimerJob::HealthBars, std::nullopt).on_tick,
              [this] { bars_updated(); });
    run_after(battle_.on_activate, [this] { fight_set_up(); });
    fight_set_up();  // the program set up its first fight when it started
}

// Pointers into the battle form, in kBattleTimers order, for the entries whose job runs as `runs`.
std::vector<const runtime::Timer*> battle_timers(const fighters::BattleForm& b,
                                                 fighters::Runs runs) {
    std::vector<const runtime::Timer*> timers;
    for (const fighters::TimerEntry& entry : fighters::kBattleTimers)
        if (fighters::runs(entry.job) == runs)
            timers.push_back(&b.list_timer(entry.job, entry.player, entry.character));
    return timers;
}

// Every timer's allowed intervals, and which timers never stop and which carry actions.
void Invariants::learn_timers() {
    // usual and other both start as the entry's interval; only a fall may also keep the
    // lying-frame interval. Punch and Kick entries get an attack, which check_timers then tests
    // instead of usual and other; these entries must name a player.
    for (const fighters::TimerEntry& entry : fighters::kBattleTimers) {
        TimerRule rule{&battle_.list_timer(entry.job, entry.player, entry.character),
                       entry.interval_ms, entry.interval_ms, std::nullopt};
        if (entry.job == fighters::TimerJob::Fall) rule.other = fighters::kLyingFrameMs;
        if (entry.job == fighters::TimerJob::Punch) rule.attack = {*entry.player, Attack::Punch};
        if (entry.job == fighters::TimerJob::Kick) rule.attack = {*entry.player, Attack::Kick};
        timer_rules_.push_back(rule);
    }
    // The ready-check timer belongs to the select screen, not kBattleTimers, so it is added here
    // and to never_stopping_ by hand.
    timer_rules_.push_back(
        {&program_.select.ReadyCheckTimer, kReadyCheckMs, kReadyCheckMs, std::nullopt});
    never_stopping_ = battle_timers(battle_, fighters::Runs::Always);
    never_stopping_.push_back(&program_.select.ReadyCheckTimer);
    action_timers_ = battle_timers(battle_, fighters::Runs::ForAnAction);
}

void Invariants::after_millisecond() {
    check_state();
    if (computer_) check_computer();
}

// For each player the computer plays, Liveliness tracks how long the fighter has done nothing. It
// is restarted while the player is a person's or while the match holds the fight, so those
// stretches never count as idle time.
void Invariants::check_computer() {
    bool battle = program_.shown_screen() == &battle_;
    runtime::Ms now = program_.runtime.now();
    for (PlayerNo p : kPlayers) {
        computer::Liveliness& watch = liveliness_[std::size_t(p)];
        if (!computer_->plays(p) || (match_ && match_->holds())) {
            watch.restart();
            continue;
        }
        watch.look(now, battle, sight_->look_at(p));
        expect(watch.idle() <= kComputerIdleMs, Rule::ComputerActs, [&] {
            return player_name(p) + ", played by the computer, stood " +
                   std::to_string(watch.idle()) + " ms without a step, blow or guard";
        });
    }
}

void Invariants::after_input() {
    check_state();
}

// Scores stay within 0 to kRoundsToWin, never both at it, the phase is Over exactly when one side
// has it, and the round number covers every round fought: at 1-1 while fighting, round must be at
// least 1 + 1 + 1 = 3.
void Invariants::check_match() {
    if (!match_ || !match_->on()) return;
    const int one = match_->wins(PlayerNo::One), two = match_->wins(PlayerNo::Two);
    const bool decided = one == match::kRoundsToWin || two == match::kRoundsToWin;
    expect(one >= 0 && two >= 0 && one <= match::kRoundsToWin && two <= match::kRoundsToWin &&
               !(one == match::kRoundsToWin && two == match::kRoundsToWin) &&
               decided == (match_->phase() == match::Phase::Over) &&
               match_->round() >= one + two + (match_->phase() == match::Phase::Fighting ? 1 : 0),
           Rule::MatchRounds, [&] {
               return "round " + std::to_string(match_->round()) + ", " +
                      std::string(match::phase_name(match_->phase())) + ", score " +
                      std::to_string(one) + "-" + std::to_string(two);
           });
    // Healths are checked only while a round is fought on the battle screen; once the phase leaves
    // Fighting, a health at or below 0 is not checked here.
    if (program_.shown_screen() != &battle_ || match_->phase() != match::Phase::Fighting) return;
    expect(battle_.P1HealthInt > 0 && battle_.P2HealthInt > 0, Rule::MatchRounds, [&] {
        return "a round goes on with P1HealthInt " + std::to_string(battle_.P1HealthInt) +
               " and P2HealthInt " + std::to_string(battle_.P2HealthInt);
    });
}

void Invariants::check_state() {
    check_flags();
    check_health_and_bars();
    check_fighters();
    check_timers();
    check_match();
}

void Invariants::check_flags() {
    auto& b = battle_;
    auto& s = program_.select;
    // Ten battle and select variables that must each hold a flag value.
    const std::array<std::pair<const char*, const runtime::Variable*>, 10> flags = {
        {{"P1Stand", &b.P1Stand},
         {"P2Stand", &b.P2Stand},
         {"P1BlockBool", &b.P1BlockBool},
         {"P2BlockBool", &b.P2BlockBool},
         {"P1FallBool", &b.P1FallBool},
         {"P2FallBool", &b.P2FallBool},
         {"P1LowBlock", &b.P1LowBlock},
         {"P2LowBlock", &b.P2LowBlock},
         {"P1Ready", &s.P1Ready},
         {"P2Ready", &s.P2Ready}}};
    for (const auto& flag : flags)
        expect(is_flag(flag.second->value()), Rule::FlagValue, [&] {
            return std::string(flag.first) + " is " + std::to_string(flag.second->value());
        });

    for (PlayerNo p : kPlayers) {
        int direction = battle_.side(p).direction;
        int character = battle_.side(p).character;
        expect(direction == 0 || direction == 1, Rule::DirectionValue,
               [&] { return short_name(p) + "Direction is " + std::to_string(direction); });
        expect(fighters::character_from_index(character).has_value(), Rule::DirectionValue,
               [&] { return short_name(p) + "Character is " + std::to_string(character); });
    }
}

// Each pass compares the bars with BarState and then stores the trailing width, so the next pass
// checks that the trailing bar did not grow since this one unless fight_set_up reset the stored
// width in between.
void Invariants::check_health_and_bars() {
    for (PlayerNo p : kPlayers) {
        fighters::Side& side = battle_.side(p);
        BarState& bar = bars_[std::size_t(p)];
        int health = side.health;
        int green = side.health_bar.width();
        int trailing = side.trailing_bar.width();

        expect(
            health % kHealthStep == 0 && health >= kLowestHealth && health <= fighters::kFullHealth,
            Rule::HealthValue,
            [&] { return short_name(p) + "HealthInt is " + std::to_string(health); });
        // Health recorded at the last update of -100 means the green bar must be 0 wide; 3000
        // means 3000.
        int shown_health = std::max(bar.health_at_update, 0);
        expect(green == shown_health, Rule::GreenBar, [&] {
            return side.health_bar.name() + " is " + std::to_string(green) +
                   " wide, but health was " + std::to_string(bar.health_at_update) +
                   " at the last update";
        });
        expect(trailing % kHealthStep == 0 && trailing >= 0 && trailing <= fighters::kFullHealth,
               Rule::TrailingBarValue, [&] {
                   return side.trailing_bar.name() + " is " + std::to_string(trailing) + " wide";
               });
        expect(trailing >= green, Rule::TrailingBarBehind, [&] {
            return side.trailing_bar.name() + " is " + std::to_string(trailing) + " wide, " +
                   side.health_bar.name() + " " + std::to_string(green);
        });
        expect(trailing <= bar.trailing_width, Rule::TrailingBarGrows, [&] {
            return side.trailing_bar.name() + " grew from " + std::to_string(bar.trailing_width) +
                   " to " + std::to_string(trailing) + " with no fight setup";
        });
        // The baseline for the next pass's growth check.
        bar.trailing_width = trailing;
    }
}

void Invariants::check_fighters() {
    for (PlayerNo p : kPlayers) {
        const runtime::Image& fighter = battle_.side(p).fighter;
        // The picture must be one the battle form knows among its five sheets.
        expect(battle_.shown(fighter.picture()).known, Rule::FighterFrame, [&] {
            return player_name(p) + " shows " +
                   program_.runtime.pictures().describe(fighter.picture());
        });
        // The top must equal kFighterTop exactly, so a fighter never leaves the ground.
        expect(fighter.left() >= kLowestLeft && fighter.left() <= kHighestLeft &&
                   fighter.top() == fighters::kFighterTop,
               Rule::Position, [&] {
                   return player_name(p) + " is at " + std::to_string(fighter.left()) + ", " +
                          std::to_string(fighter.top());
               });
    }
}

// An attack timer's allowed interval is recomputed from the character recorded at the last fight
// setup, so a character changed since then counts only from the next setup.
void Invariants::check_timers() {
    for (const TimerRule& rule : timer_rules_) {
        int interval = rule.timer->interval();
        bool allowed = interval == rule.usual || interval == rule.other;
        if (rule.attack) {
            auto [p, a] = *rule.attack;
            allowed =
                interval == fighters::info(set_up_characters_[std::size_t(p)]).attack_ms(a, p);
        }
        expect(allowed, Rule::TimerInterval,
               [&] { return rule.timer->name() + ".Interval is " + std::to_string(interval); });
    }
    for (const runtime::Timer* timer : never_stopping_) {
        // The ready check is not required to run until the select form is loaded.
        if (timer == &program_.select.ReadyCheckTimer && !program_.select.loaded()) continue;
        expect(timer->enabled() && timer->due() != runtime::Timer::kNotDue, Rule::ChecksRunning,
               [&] { return timer->name() + " is off"; });
    }
}

// Runs right behind the player's stand-check tick, as wrapped in the constructor, when the flag is
// fresh.
void Invariants::check_standing_flag(PlayerNo player) {
    int flag = battle_.side(player).stand;
    int standing = shows_standing_frame(player) ? -1 : 0;
    expect(flag == standing, Rule::StandingFlag, [&] {
        const runtime::Image& fighter = battle_.side(player).fighter;
        return short_name(player) + "Stand is " + std::to_string(flag) + " while " +
               player_name(player) + " shows " +
               program_.runtime.pictures().describe(fighter.picture());
    });
}

void Invariants::after_quiet_spell(runtime::Ms quiet) {
    // A spell shorter than kQuietSpellMs checks nothing.
    if (quiet < kQuietSpellMs) return;
    runtime::Screen* shown = program_.shown_screen();
    // Action timers and bars are checked on every screen; standing only when the battle is shown.
    settled_fight(shown == &battle_);
    if (shown == &program_.select) {
        auto& s = program_.select;
        // Both flags at -1 means both players have picked, and Done must then be enabled, and
        // otherwise disabled.
        bool both_picked = s.P1Ready == -1 && s.P2Ready == -1;
        expect(s.GoCommandButton.enabled() == both_picked, Rule::DoneFollowsPicks, [&] {
            return std::string("GoCommandButton.Enabled is ") +
                   (s.GoCommandButton.enabled() ? "true" : "false") + " with P1Ready " +
                   std::to_string(s.P1Ready) + " and P2Ready " + std::to_string(s.P2Ready);
        });
    }
}

void Invariants::settled_fight(bool fight_shown) {
    if (fight_shown) {
        for (PlayerNo p : kPlayers) {
            const runtime::Image& fighter = battle_.side(p).fighter;
            expect(shows_standing_frame(p) && battle_.side(p).stand == -1, Rule::StandsAgain, [&] {
                return player_name(p) + " shows " +
                       program_.runtime.pictures().describe(fighter.picture()) + ", " +
                       short_name(p) + "Stand " + std::to_string(battle_.side(p).stand);
            });
        }
    }
    // After the spell, every timer that runs for an action must be off.
    for (const runtime::Timer* timer : action_timers_)
        expect(!timer->enabled(), Rule::ActionsEnded,
               [&] { return timer->name() + " is still on"; });
    for (PlayerNo p : kPlayers) {
        fighters::Side& side = battle_.side(p);
        int health = side.health;
        // All three must agree: health -50 needs both bars 0 wide; health 2000 needs both 2000.
        expect(side.trailing_bar.width() == side.health_bar.width() &&
                   side.health_bar.width() == std::max(health, 0),
               Rule::BarsCaughtUp, [&] {
                   return side.trailing_bar.name() + " " +
                          std::to_string(side.trailing_bar.width()) + ", " +
                          side.health_bar.name() + " " + std::to_string(side.health_bar.width()) +
                          ", health " + std::to_string(health);
               });
    }
}

void Invariants::bars_updated() {
    for (PlayerNo p : kPlayers) bars_[std::size_t(p)].health_at_update = battle_.side(p).health;
}

// The one moment the trailing bar may grow: a new fight fills every bar.
void Invariants::fight_set_up() {
    // The new fight's baseline: health for the green bar, the trailing width for the growth check,
    // and the character whose attack intervals check_timers uses until the next setup.
    for (PlayerNo p : kPlayers) {
        BarState& bar = bars_[std::size_t(p)];
        bar.health_at_update = battle_.side(p).health;
        bar.trailing_width = battle_.side(p).trailing_bar.width();
        set_up_characters_[std::size_t(p)] = battle_.character(p);
    }
}

// Standing means the fighter's current picture is one of the battle form's standing pictures.
bool Invariants::shows_standing_frame(PlayerNo player) const {
    return battle_.is_standing_picture(battle_.side(player).fighter.picture());
}

}  // namespace reliability
