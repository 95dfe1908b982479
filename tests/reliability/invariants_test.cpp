// The watch catches what it is there to catch: each rule, broken on purpose in a short play,
// is reported with its time; a game left alone breaks none. And the tie order of the timers
// matters: with the list order alone, random play leaves a fighter stuck, which the watch
// reports after a quiet spell.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <iostream>
#include <memory>
#include <sstream>
#include <utility>

#include "frontend/random_play/random_play.h"
#include "frontend/scenario/script.h"

namespace {

using reliability::Event;
using reliability::EventKind;
using reliability::Rule;
using reliability::Tampering;
using runtime::Ms;
using Change = std::function<void(screens::Program&)>;

Event key(Ms time, std::string_view name) {
    return {time, EventKind::Key, name};
}
Event click(Ms time, std::string_view name) {
    return {time, EventKind::Click, name};
}
Event settle(Ms time) {
    return {time, EventKind::Settle, {}};
}

// Makes `change` at the end of millisecond `time` (after every other tick of the battle
// screen: testtimer is its last timer and runs every millisecond).
Change at(Ms time, Change change) {
    return [=](screens::Program& p) {
        runtime::Timer& last = p.battle.timer_named("testtimer");
        last.on_tick = [&p, time, change, inner = last.on_tick] {
            inner();
            if (p.runtime.now() == time) change(p);
        };
    };
}

Change both(Change first, Change second) {
    return [=](screens::Program& p) {
        first(p);
        second(p);
    };
}

// Replaces what a timer does when it ticks.
Change on_tick(std::string_view timer, std::function<void(screens::Program&)> handler) {
    return [=](screens::Program& p) {
        runtime::Timer& t =
            timer == "ReadyCheckTimer" ? p.select.ReadyCheckTimer : p.battle.timer_named(timer);
        t.on_tick = [&p, handler] { handler(p); };
    };
}

// Player 1 stands where player 2's punch reaches it.
Change within_reach() {
    return [](screens::Program& p) { p.battle.Player1.set_left(6300); };
}

struct PlantedFault {
    const char* what;
    Change change;
    std::vector<Event> events;
    Rule caught_by;
    Ms caught_at;
};

void PrintTo(const PlantedFault& f, std::ostream* os) {
    *os << f.what;
}

class PlantedFaults : public testing::TestWithParam<PlantedFault> {};

TEST_P(PlantedFaults, AreCaughtByTheirRuleAtTheirTime) {
    const PlantedFault& f = GetParam();
    reliability::PlayResult result =
        reliability::play(f.events, Tampering{.before_watch = f.change, .after_watch = {}});
    ASSERT_TRUE(result.fault.has_value()) << "nothing caught";
    EXPECT_EQ(reliability::rule_text(result.fault->rule), reliability::rule_text(f.caught_by))
        << result.fault->message();
    EXPECT_EQ(result.fault->time, f.caught_at) << result.fault->message();
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(EveryRule, PlantedFaults, testing::Values(
    PlantedFault{"a flag set to 1",
        at(100, [](screens::Program& p) { p.battle.P1LowBlock = 1; }),
        {settle(6000)}, Rule::FlagValue, 100},
    PlantedFault{"a ready flag set to 1",
        at(100, [](screens::Program& p) { p.select.P2Ready = 1; }),
        {settle(6000)}, Rule::FlagValue, 100},
    PlantedFault{"a direction of 2",
        at(100, [](screens::Program& p) { p.battle.P2Direction = 2; }),
        {settle(6000)}, Rule::DirectionValue, 100},
    PlantedFault{"health off the steps of 50",
        at(100, [](screens::Program& p) { p.battle.P1HealthInt = 4990; }),
        {settle(6000)}, Rule::HealthValue, 100},
    PlantedFault{"health below -150",
        at(100, [](screens::Program& p) { p.battle.P2HealthInt = -200; }),
        {settle(6000)}, Rule::HealthValue, 100},
    PlantedFault{"a green bar moved with no health lost",
        at(100, [](screens::Program& p) { p.battle.Player1HealthBar.set_width(4000); }),
        {settle(6000)}, Rule::GreenBar, 100},
    PlantedFault{"a green bar that stops following the health",
        both(on_tick("HealthBarUpdater", [](screens::Program&) {}),
             at(100, [](screens::Program& p) { p.battle.P2HealthInt = 4800; })),
        {settle(6000)}, Rule::GreenBar, 110},
    PlantedFault{"a trailing bar off the steps of 50",
        at(100, [](screens::Program& p) { p.battle.Player2Health.set_width(4975); }),
        {settle(6000)}, Rule::TrailingBarValue, 100},
    PlantedFault{"a trailing bar narrower than the green bar",
        at(100, [](screens::Program& p) { p.battle.Player1Health.set_width(4000); }),
        {settle(6000)}, Rule::TrailingBarBehind, 100},
    PlantedFault{"a trailing bar that grows back",
        both(at(100, [](screens::Program& p) { p.battle.P1HealthInt = 4800; }),
             at(300, [](screens::Program& p) { p.battle.Player1Health.set_width(4900); })),
        {settle(6000)}, Rule::TrailingBarGrows, 300},
    PlantedFault{"a fighter showing a portrait",
        at(100, [](screens::Program& p) {
            p.battle.Player1.set_picture(p.select.player1_portraits[0]->picture()); }),
        {settle(6000)}, Rule::FighterFrame, 100},
    PlantedFault{"a standing check that always says standing",
        on_tick("Player2StandCheck", [](screens::Program& p) { p.battle.P2Stand = -1; }),
        {key(100, "Y"), settle(6000)}, Rule::StandingFlag, 101},
    PlantedFault{"a fighter beyond the stage",
        at(100, [](screens::Program& p) { p.battle.Player2.set_left(10400); }),
        {settle(6000)}, Rule::Position, 100},
    PlantedFault{"a fighter off the ground",
        at(100, [](screens::Program& p) { p.battle.Player1.set_top(5000); }),
        {settle(6000)}, Rule::Position, 100},
    PlantedFault{"a walk at another pace",
        at(100, [](screens::Program& p) { p.battle.timer_named("P1WalkLeft").set_interval(80); }),
        {settle(6000)}, Rule::TimerInterval, 100},
    PlantedFault{"a punch at another character's pace",
        at(100, [](screens::Program& p) { p.battle.timer_named("P1Punch").set_interval(50); }),
        {settle(6000)}, Rule::TimerInterval, 100},
    PlantedFault{"a facing check switched off",
        at(100, [](screens::Program& p) {
            p.battle.timer_named("Player1DirectionCheck").set_enabled(false); }),
        {settle(6000)}, Rule::ChecksRunning, 100},
    PlantedFault{"a hurt that never gives way to the Stand frame",
        both(within_reach(), on_tick("P1HighHurt", [](screens::Program& p) {
            p.battle.timer_named("P1HighHurt").set_enabled(false); })),
        {key(10, "T"), settle(6000)}, Rule::StandsAgain, 6000},
    PlantedFault{"a walk that never ends",
        on_tick("P1WalkLeft", [](screens::Program&) {}),
        {key(10, "Left"), settle(5100)}, Rule::ActionsEnded, 5100},
    PlantedFault{"a trailing bar that never drains",
        both(within_reach(), on_tick("HealthBarUpdater", [](screens::Program& p) {
            p.battle.Player1HealthBar.set_width(std::max<int>(p.battle.P1HealthInt, 0));
        })),
        {key(10, "T"), settle(6000)}, Rule::BarsCaughtUp, 6000},
    PlantedFault{"a ready check that never runs",
        on_tick("ReadyCheckTimer", [](screens::Program&) {}),
        {click(10, "Command1"), click(50, "ManImage"), click(80, "GirlImage2"), settle(5100)},
        Rule::DoneFollowsPicks, 5100}),
    [](const testing::TestParamInfo<PlantedFault>& info) {
        std::string name;
        bool upper = true;
        for (const char* c = info.param.what; *c; ++c) {
            if (std::isalnum(static_cast<unsigned char>(*c)))
                name += upper ? char(std::toupper(static_cast<unsigned char>(*c))) : *c;
            upper = *c == ' ';
        }
        return name;
    });
// clang-format on

TEST(Watch, FindsNothingWrongWithAGameLeftAlone) {
    reliability::PlayResult result = reliability::play({settle(6000)});
    EXPECT_FALSE(result.fault.has_value()) << result.fault->message();
    EXPECT_EQ(result.figures.simulated_ms, 6000);
    EXPECT_EQ(result.figures.settles, 1u);
    EXPECT_GT(result.figures.checks, 6000u * 20);  // every rule, every millisecond
}

TEST(Watch, JudgesSettlingOnlyAfterAFullQuietSpell) {
    // The hurt would never end, but 4999 ms after the last key the game need not have settled.
    Change never_recovers = both(within_reach(), on_tick("P1HighHurt", [](screens::Program& p) {
                                     p.battle.timer_named("P1HighHurt").set_enabled(false);
                                 }));
    reliability::PlayResult result = reliability::play(
        {key(10, "T"), settle(5009)}, Tampering{.before_watch = never_recovers, .after_watch = {}});
    EXPECT_FALSE(result.fault.has_value()) << result.fault->message();
}

// The timers due in one millisecond run in the order of the timer list alone: the facing
// checks and then the standing checks come last, after the idle timers, as if nobody had
// given them precedence. The watch's own look at the standing flags moves with them.
void list_order_ties(screens::Program& p) {
    struct Late {
        std::array<std::function<void()>, 2> facing, standing;
        std::array<bool, 2> facing_due{};
    };
    auto late = std::make_shared<Late>();
    fighters::BattleForm& b = p.battle;
    for (std::size_t i = 0; i < 2; ++i) {
        runtime::Timer& facing =
            b.timer_named(i == 0 ? "Player1DirectionCheck" : "Player2DirectionCheck");
        runtime::Timer& standing =
            b.timer_named(i == 0 ? "Player1StandCheck" : "Player2StandCheck");
        late->facing[i] = std::move(facing.on_tick);
        late->standing[i] = std::move(standing.on_tick);
        facing.on_tick = [late, i] { late->facing_due[i] = true; };
        standing.on_tick = [] {};
    }
    runtime::Timer& last = b.timer_named("testtimer");
    last.on_tick = [late, inner = std::move(last.on_tick)] {
        for (std::size_t i = 0; i < 2; ++i)
            if (std::exchange(late->facing_due[i], false)) late->facing[i]();
        for (std::size_t i = 0; i < 2; ++i) late->standing[i]();
        inner();
    };
}

TEST(TieOrder, WithTheListOrderAloneRandomPlayLeavesAFighterStuck) {
    // Random play finds it within the first hour or two for every seed tried; this one finds
    // it in its twelfth session of three minutes.
    reliability::RunOptions options{
        .seed = 4, .hours = 2.0, .pace = reliability::Pace::Human, .session_ms = 3 * 60'000};
    reliability::RunReport report =
        reliability::run(options, Tampering{.before_watch = {}, .after_watch = list_order_ties});
    ASSERT_EQ(report.faults.size(), 1u) << "random play found no stuck fighter";
    std::cout << report.faults.front().message << '\n';
    const reliability::SessionFault& found = report.faults.front();
    EXPECT_TRUE(found.fault.rule == Rule::StandsAgain || found.fault.rule == Rule::ActionsEnded)
        << found.message;

    // Written down, the play is a plain scenario; on the game as it is, whose checks read
    // fresh standing flags, every fighter stands after every quiet spell of it.
    std::ostringstream script;
    reliability::write_scenario(script, found.events,
                                {.heading = found.message,
                                 .until = found.fault.time,
                                 .expect_final_state = false,
                                 .computer = {}});
    std::istringstream in(script.str());
    std::ostringstream report_of_replay;
    session::Session session;
    scenario::Outcome outcome = scenario::run_script_on(session, in, "stuck.scn", report_of_replay);
    EXPECT_FALSE(outcome.malformed) << report_of_replay.str();
    EXPECT_EQ(outcome.failed, 0) << report_of_replay.str();
    EXPECT_GE(outcome.passed, 2);
}

}  // namespace

namespace {

// With the computer playing player 2, a key box that no longer takes player 2's keys leaves its
// fighter standing idle, which the watch reports; the computer's own fight is no fault, though
// nobody else touches a key for 20 s (the computer's keys are input: it never goes quiet).
TEST(Watch, CatchesAComputersFighterLeftStandingIdle) {
    Change deaf_to_player_2 = [](screens::Program& p) {
        p.battle.KeyDownText.on_key_down =
            [&p, inner = p.battle.KeyDownText.on_key_down](const runtime::KeyEvent& k) {
                auto binding = movement::game_key(k.code);
                if (!binding || binding->player != fighters::PlayerNo::Two) inner(k);
            };
    };
    reliability::ComputerSide side{.levels = {computer::Level::Person, computer::Level::Hard},
                                   .seed = 3};
    reliability::PlayResult deaf = reliability::play(
        {settle(20'000)}, Tampering{.before_watch = {}, .after_watch = deaf_to_player_2},
        reliability::Bookkeeping::Full, side);
    ASSERT_TRUE(deaf.fault.has_value()) << "nothing caught";
    EXPECT_EQ(reliability::rule_text(deaf.fault->rule), reliability::rule_text(Rule::ComputerActs))
        << deaf.fault->message();

    reliability::PlayResult heard =
        reliability::play({settle(20'000)}, {}, reliability::Bookkeeping::Full, side);
    EXPECT_FALSE(heard.fault.has_value()) << heard.fault->message();
}

}  // namespace
