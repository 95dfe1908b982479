// Random play itself: a few simulated minutes per seed break no rule; the same seed plays
// the same game; the play presses every key and clicks everything a person can, the way a
// person does; and it reaches the states worth reaching.
#include "frontend/random_play/random_play.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "runtime/keys.h"

namespace {

using reliability::Event;
using reliability::EventKind;
using reliability::Pace;
using reliability::RunOptions;
using runtime::Ms;

constexpr Ms kMinute = 60'000;

struct Seeding {
    std::uint64_t seed;
    Pace pace;
};

void PrintTo(const Seeding& s, std::ostream* os) {
    *os << "seed " << s.seed << (s.pace == Pace::Burst ? " burst" : "");
}

class ShortRandomPlay : public testing::TestWithParam<Seeding> {};

TEST_P(ShortRandomPlay, BreaksNoRule) {
    RunOptions options{
        .seed = GetParam().seed, .hours = 0.1, .pace = GetParam().pace, .session_ms = 3 * kMinute};
    reliability::RunReport report = reliability::run(options);
    for (const auto& fault : report.faults) ADD_FAILURE() << fault.message;
    EXPECT_GE(report.figures.simulated_ms, 6 * kMinute);
    EXPECT_GT(report.figures.inputs(), 1000u);
    EXPECT_GT(report.figures.settles, 10u);
}

INSTANTIATE_TEST_SUITE_P(Seeds, ShortRandomPlay,
                         testing::Values(Seeding{1, Pace::Human}, Seeding{2, Pace::Human},
                                         Seeding{3, Pace::Human}, Seeding{1, Pace::Burst},
                                         Seeding{2, Pace::Burst}, Seeding{3, Pace::Burst}),
                         [](const testing::TestParamInfo<Seeding>& info) {
                             return "Seed" + std::to_string(info.param.seed) +
                                    (info.param.pace == Pace::Burst ? "Burst" : "Human");
                         });

// The computer playing one fighter, or both while a person pokes at the windows: no rule
// breaks, the computer's fighters never stand idle for long, and the person's keys for them
// do nothing.
TEST(ShortRandomPlay, WithTheComputerBreaksNoRule) {
    using computer::Level;
    const std::array<std::array<Level, 2>, 3> sides = {
        {{Level::Person, Level::Hard}, {Level::Easy, Level::Person}, {Level::Normal, Level::Hard}}};
    for (const auto& levels : sides) {
        RunOptions options{.seed = 5,
                           .hours = 0.1,
                           .pace = Pace::Human,
                           .session_ms = 3 * kMinute,
                           .computer = levels};
        reliability::RunReport report = reliability::run(options);
        for (const auto& fault : report.faults) ADD_FAILURE() << fault.message;
        EXPECT_GE(report.figures.simulated_ms, 6 * kMinute);
    }
}

// Match mode on: rounds end in KOs, the winner's banner is answered after quiet spells, and
// every rule of the fight and of the match holds, with people or the computer playing.
TEST(ShortRandomPlay, InMatchModeBreaksNoRule) {
    using computer::Level;
    const std::array<std::array<Level, 2>, 3> sides = {
        {{Level::Person, Level::Person}, {Level::Person, Level::Hard}, {Level::Hard, Level::Easy}}};
    std::uint64_t knockouts = 0, matches = 0;
    for (const auto& levels : sides) {
        for (Pace pace : {Pace::Human, Pace::Burst}) {
            RunOptions options{.seed = 7,
                               .hours = 0.05,
                               .pace = pace,
                               .session_ms = 3 * kMinute,
                               .computer = levels,
                               .match = true};
            reliability::RunReport report = reliability::run(options);
            for (const auto& fault : report.faults) ADD_FAILURE() << fault.message;
            EXPECT_GE(report.figures.simulated_ms, 3 * kMinute);
            knockouts += report.figures.knockouts;
            matches += report.figures.matches;
        }
    }
    EXPECT_GT(knockouts, 5u);
    EXPECT_GT(matches, 0u);
}

// The match's watch catches a round fought on with a health run out.
TEST(MatchWatch, CatchesARoundThatGoesOnPastAKnockout) {
    screens::Program program;
    match::Match match(program);
    match.set_on(true);
    reliability::Invariants watch(program);
    watch.follow(match);
    program.battle.P2HealthInt = 0;  // and no look of the match after it
    program.run_until(1);
    watch.after_millisecond();
    ASSERT_FALSE(watch.ok());
    EXPECT_EQ(watch.faults().front().rule, reliability::Rule::MatchRounds);
}

TEST(SameSeed, PlaysTheSameGameAndEndsInTheSameState) {
    RunOptions options{.seed = 77, .hours = 0.05, .pace = Pace::Burst, .session_ms = kMinute};
    reliability::RunReport first = reliability::run(options);
    reliability::RunReport second = reliability::run(options);
    EXPECT_EQ(first.last_session, second.last_session);
    EXPECT_EQ(first.state_hash, second.state_hash);
    EXPECT_EQ(first.figures.checks, second.figures.checks);

    options.seed = 78;
    reliability::RunReport other = reliability::run(options);
    EXPECT_NE(first.last_session, other.last_session);
    EXPECT_NE(first.state_hash, other.state_hash);
}

TEST(SameSeed, GivesTheSameDrawsOnEveryMachine) {
    // The engine is fixed to the bit by the C++ standard (its 10000th draw from the default
    // seed is given there), and the mappings on top of it are ours.
    reliability::Dice dice(5489);
    for (int i = 1; i < 10000; ++i) dice.draw();
    EXPECT_EQ(dice.draw(), 9981545732273789042ull);

    reliability::Dice a(1234), b(1234);
    for (int i = 0; i < 1000; ++i) {
        std::uint64_t n = b.draw();
        EXPECT_EQ(a.below(7), n % 7);
    }
    EXPECT_EQ(reliability::mix_seed(1, 0), reliability::mix_seed(1, 0));
    EXPECT_NE(reliability::mix_seed(1, 0), reliability::mix_seed(1, 1));
    EXPECT_NE(reliability::mix_seed(1, 1), reliability::mix_seed(2, 0));
}

// The play of a long session, in both paces.
std::vector<Event> sample_play() {
    std::vector<Event> events;
    for (Pace pace : {Pace::Human, Pace::Burst})
        for (std::uint64_t session = 0; session < 3; ++session) {
            auto part = reliability::session_events(
                {.seed = 5, .hours = 1, .pace = pace, .session_ms = 10 * kMinute}, session);
            events.insert(events.end(), part.begin(), part.end());
        }
    return events;
}

TEST(Generator, PressesEveryKeyAndClicksEverything) {
    std::set<std::string_view> used;
    for (const Event& e : sample_play())
        if (e.kind != EventKind::Settle) used.insert(e.name);
    for (std::string_view name : reliability::names::all_keys())
        EXPECT_TRUE(used.count(name)) << name;
    for (std::string_view name : reliability::names::all_clicks())
        EXPECT_TRUE(used.count(name)) << name;
}

TEST(Generator, WritesOnlyNamesTheScriptsKnow) {
    screens::Program program;
    for (std::string_view name : reliability::names::all_keys())
        EXPECT_TRUE(runtime::parse_key(name)) << name;
    for (std::string_view name : reliability::names::all_clicks())
        EXPECT_TRUE(program.battle.element(name) || program.select.element(name)) << name;
}

TEST(Generator, KeepsTimeInOrderAndQuietSpellsQuiet) {
    for (Pace pace : {Pace::Human, Pace::Burst}) {
        auto events = reliability::session_events(
            {.seed = 9, .hours = 1, .pace = pace, .session_ms = 10 * kMinute}, 0);
        Ms last_input = 0;
        for (std::size_t i = 1; i < events.size(); ++i) {
            ASSERT_GE(events[i].time, events[i - 1].time) << "event " << i;
            if (events[i].kind == EventKind::Settle)
                EXPECT_GE(events[i].time - last_input, reliability::kQuietSpellMs) << "event " << i;
            else
                last_input = events[i].time;
        }
        EXPECT_EQ(events.back().kind, EventKind::Settle);
        EXPECT_GE(events.back().time, 10 * kMinute);
    }
}

// Held keys repeat at the keyboard's rate: runs of one key ~33 ms apart, some long.
TEST(Generator, HoldsKeysDownAtTheRepeatRate) {
    auto events = sample_play();
    int longest_run = 0;
    int run = 0;
    const Event* previous = nullptr;
    for (const Event& e : events) {
        if (e.kind != EventKind::Key) continue;
        bool repeat = previous && previous->name == e.name && e.time - previous->time >= 30 &&
                      e.time - previous->time <= 36;
        run = repeat ? run + 1 : 0;
        longest_run = std::max(longest_run, run);
        previous = &e;
    }
    EXPECT_GE(longest_run, 40);
}

// Gestures that make a fight hard to get right: both players in one millisecond, and "Back"
// while an action of either player is still under way.
TEST(Generator, PressesTogetherAndLeavesMidAction) {
    auto events = sample_play();
    int same_millisecond = 0;
    int back_mid_action = 0;
    for (std::size_t i = 1; i < events.size(); ++i) {
        const Event& e = events[i];
        const Event& before = events[i - 1];
        if (e.kind == EventKind::Key && before.kind == EventKind::Key && e.time == before.time &&
            e.name != before.name)
            ++same_millisecond;
        if (e.kind == EventKind::Click && e.name == reliability::names::kBack &&
            before.kind == EventKind::Key && e.time - before.time < 150)
            ++back_mid_action;
    }
    EXPECT_GE(same_millisecond, 50);
    EXPECT_GE(back_mid_action, 20);
}

// Random play proves little unless it gets there: every pose of every character on screen,
// fights set up again and again, choosing while an action runs on the hidden battle screen,
// fighters on swapped sides, health run out, keys going to a button.
TEST(Reach, SeveralSessionsReachEveryPoseAndTheOddStates) {
    reliability::Reach reach;
    for (Pace pace : {Pace::Human, Pace::Burst}) {
        RunOptions options{.seed = 3, .hours = 1.0, .pace = pace, .session_ms = 10 * kMinute};
        reach += reliability::run(options).reach;
    }
    EXPECT_EQ(reach.poses_unreached(), std::vector<std::string>{});
    EXPECT_GT(reach.battles_shown, 100u);
    EXPECT_GT(reach.hidden_action_ms, 0u);
    EXPECT_GT(reach.foreign_frame_ms, 0u);
    EXPECT_GT(reach.sides_swapped_ms, 0u);
    EXPECT_GT(reach.out_of_health_ms, 0u);
    EXPECT_GT(reach.keys_elsewhere_ms, 0u);
    EXPECT_GT(reach.both_busy_ms, 0u);
}

}  // namespace
