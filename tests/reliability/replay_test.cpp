// What random play writes down plays back: a session written as a scenario script runs in
// the scenario runner to exactly the same state, every expectation holding; and the
// fuzzer's bytes make the same game every time.
#include <gtest/gtest.h>

#include <sstream>

#include "frontend/random_play/random_play.h"
#include "frontend/random_play/state_hash.h"
#include "frontend/scenario/names.h"
#include "frontend/scenario/script.h"

namespace {

using reliability::Event;
using reliability::EventKind;
using reliability::Pace;
using reliability::RunOptions;

// What the scenario runner made of a script: its outcome counts and malformed flag, the hash of
// the session's final state, and the report text used in failure messages.
struct Replayed {
    scenario::Outcome outcome;
    std::uint64_t state_hash = 0;
    std::string report;
};

// Runs the script on a fresh Session and hashes that same session's program and computer
// afterwards, so the hash reflects where the script left the game.
Replayed replay(const std::string& script) {
    session::Session session;
    std::istringstream in(script);
    std::ostringstream report;
    Replayed r;
    r.outcome = scenario::run_script_on(session, in, "replayed.scn", report);
    r.state_hash = reliability::state_hash(session.program(), session.computer());
    r.report = report.str();
    return r;
}

// No cut-off time, final-state expectations on, and no computer side, so the script holds only the
// events, the settles' expectations and the final checks.
std::string script_of(const std::vector<Event>& events) {
    std::ostringstream out;
    reliability::write_scenario(out, events,
                                {.heading = "replay test",
                                 .until = std::nullopt,
                                 .expect_final_state = true,
                                 .computer = {}});
    return out.str();
}

class WrittenSession : public testing::TestWithParam<Pace> {};

TEST_P(WrittenSession, ReplaysInTheScenarioRunnerToTheSameState) {
    auto events = reliability::session_events(
        {.seed = 21, .hours = 1, .pace = GetParam(), .session_ms = 2 * 60'000}, 0);
    // Playing the events directly first gives the state hash the script must reproduce. It also
    // stops the test on a rule break before the script is judged.
    reliability::PlayResult played = reliability::play(events);
    ASSERT_FALSE(played.fault) << played.fault->message();

    std::string script = script_of(events);
    Replayed replayed = replay(script);
    EXPECT_FALSE(replayed.outcome.malformed) << replayed.report;
    EXPECT_EQ(replayed.outcome.failed, 0) << replayed.report;
    // A fresh program with its Computer yields the list of names the runner knows. With
    // expect_final_state set, passes must be at least that many.
    screens::Program fresh;
    computer::Computer nobody(fresh);
    EXPECT_GE(replayed.outcome.passed,
              int(scenario::Names(fresh, nobody).dump().size()));  // every name at the end
    // This is the strict check: the runner's game ends in the very same state as the direct play.
    EXPECT_EQ(replayed.state_hash, played.state_hash);
}

// With the computer in the play the script sets its seed and levels first, and the computer
// plays the same fight again in the scenario runner.
TEST(WrittenSessionWithTheComputer, ReplaysInTheScenarioRunnerToTheSameState) {
    RunOptions options{.seed = 22,
                       .hours = 1,
                       .pace = Pace::Human,
                       .session_ms = 2 * 60'000,
                       .computer = {computer::Level::Normal, computer::Level::Hard}};
    auto events = reliability::session_events(options, 0);
    // Seed and levels for session 0. The same side goes both to play and to write_scenario, so
    // both runs have the same computer.
    reliability::ComputerSide side = reliability::session_computer(options, 0);
    reliability::PlayResult played =
        reliability::play(events, {}, reliability::Bookkeeping::Full, side);
    ASSERT_FALSE(played.fault) << played.fault->message();

    std::ostringstream out;
    reliability::write_scenario(out, events,
                                {.heading = "replay test",
                                 .until = std::nullopt,
                                 .expect_final_state = true,
                                 .computer = side});
    // The block must begin right after the first newline: line one is the heading, and the
    // computer's seed and then each level are set at time 0, before any event.
    EXPECT_EQ(out.str().find("0 set ComputerSeed " + std::to_string(side.seed) +
                             "\n0 set Computer1 2\n0 set Computer2 3\n"),
              out.str().find('\n') + 1)
        << "the script starts with the computer's seed and levels";
    Replayed replayed = replay(out.str());
    EXPECT_FALSE(replayed.outcome.malformed) << replayed.report;
    EXPECT_EQ(replayed.outcome.failed, 0) << replayed.report;
    EXPECT_EQ(replayed.state_hash, played.state_hash);
}

// In match mode the script turns it on at 0 and writes the banner's choices; the runner plays
// the same rounds and ends with the same score.
TEST(WrittenSessionInMatchMode, ReplaysInTheScenarioRunnerToTheSameMatch) {
    RunOptions options{.seed = 23,
                       .hours = 1,
                       .pace = Pace::Human,
                       .session_ms = 4 * 60'000,
                       .computer = {computer::Level::Person, computer::Level::Hard},
                       .match = true};
    auto events = reliability::session_events(options, 0);
    reliability::ComputerSide side = reliability::session_computer(options, 0);
    reliability::PlayResult played =
        reliability::play(events, {}, reliability::Bookkeeping::Full, side);
    ASSERT_FALSE(played.fault) << played.fault->message();

    std::ostringstream out;
    reliability::write_scenario(out, events,
                                {.heading = "replay test",
                                 .until = std::nullopt,
                                 .expect_final_state = true,
                                 .computer = side});
    const std::string script = out.str();
    // These are substring checks only: match mode turned on at 0, at least one banner choice, and
    // at least one round expectation.
    EXPECT_NE(script.find("0 set MatchMode 1\n"), std::string::npos);
    EXPECT_NE(script.find(" choose "), std::string::npos);
    EXPECT_NE(script.find(" expect MatchRound "), std::string::npos);
    Replayed replayed = replay(script);
    EXPECT_FALSE(replayed.outcome.malformed) << replayed.report;
    EXPECT_EQ(replayed.outcome.failed, 0) << replayed.report;
    EXPECT_EQ(replayed.state_hash, played.state_hash);
}

INSTANTIATE_TEST_SUITE_P(BothPaces, WrittenSession, testing::Values(Pace::Human, Pace::Burst),
                         [](const testing::TestParamInfo<Pace>& info) {
                             return info.param == Pace::Human ? "Human" : "Burst";
                         });

// Each heading line gets "# ". A settle becomes a comment plus standing checks for both players:
// 5040 − 40 = 5000 ms since the last input, shown as "5 s". With expect_final_state off, nothing
// follows them.
TEST(ScenarioWriter, StartsWithItsHeadingAndSaysKeyAndClickAsTheScriptsDo) {
    std::vector<Event> events = {{0, EventKind::Key, "Shift+T"},
                                 {40, EventKind::Click, "Command3"},
                                 {5040, EventKind::Settle, {}}};
    std::ostringstream out;
    reliability::write_scenario(out, events,
                                {.heading = "two lines\nof heading",
                                 .until = std::nullopt,
                                 .expect_final_state = false,
                                 .computer = {}});
    EXPECT_EQ(out.str(),
              "# two lines\n# of heading\n"
              "0 key Shift+T\n40 click Command3\n# 5040: no input for 5 s\n"
              "5040 expect P1Stand -1\n5040 expect P2Stand -1\n");
}

TEST(FuzzInput, MakesTheSameGameEveryTimeAndEndsQuiet) {
    std::vector<std::uint8_t> bytes;
    // A fixed byte pattern, (i·97 + 13) mod 256: 13, 110, 207, 48 and so on.
    for (int i = 0; i < 600; ++i) bytes.push_back(std::uint8_t((i * 97 + 13) % 256));
    auto events = reliability::events_from_bytes(bytes);
    // Determinism is checked three ways: the same bytes give the same events, two plays give the
    // same hash, and the script's replay gives it too.
    EXPECT_EQ(events, reliability::events_from_bytes(bytes));
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().kind, EventKind::Settle);

    reliability::PlayResult first = reliability::play(events);
    reliability::PlayResult second = reliability::play(events);
    EXPECT_FALSE(first.fault) << first.fault->message();
    EXPECT_EQ(first.state_hash, second.state_hash);
    EXPECT_EQ(replay(script_of(events)).state_hash, first.state_hash);
}

// No bytes still make a playable game: a single settle at kQuietSpellMs.
TEST(FuzzInput, OfNoBytesIsOneQuietSpell) {
    auto events = reliability::events_from_bytes({});
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, EventKind::Settle);
    EXPECT_EQ(events[0].time, reliability::kQuietSpellMs);
}

}  // namespace
