// The rollback check: random play that keeps going back to a snapshot and on again finds the
// game in the state it had the first time, at every millisecond, with people, bursts and the
// computer playing; and a snapshot that leaves one field behind is caught at once, by the
// field's name, with a script of the play up to there.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>

#include "frontend/random_play/rollback_check.h"
#include "frontend/scenario/script.h"
#include "frontend/session/snapshot.h"

namespace {

using computer::Level;
using reliability::Pace;
using reliability::RollbackReport;
using reliability::RunOptions;
using runtime::Ms;

// Sessions are set in milliseconds, so kMinute + kMinute / 2 is a 90,000 ms session and 2 *
// kMinute is 120,000 ms.
constexpr Ms kMinute = 60'000;

// One way of playing for the rollback check: a label that also names the test case, the pace of
// input, and who plays each of the two sides.
struct Play {
    const char* what;
    Pace pace;
    std::array<Level, 2> computer;
};

// GoogleTest calls this to print a failing parameter, so a failure shows the label rather than the
// struct's raw bytes.
void PrintTo(const Play& p, std::ostream* os) {
    *os << p.what;
}

class RollbackCheck : public testing::TestWithParam<Play> {};

TEST_P(RollbackCheck, FindsEveryMillisecondAsItWasTheFirstTime) {
    // 1.5 / 60 of an hour is 90 seconds, the same length as one session here, so the run covers
    // about one session at seed 11.
    RunOptions options{.seed = 11,
                       .hours = 1.5 / 60,
                       .pace = GetParam().pace,
                       .session_ms = kMinute + kMinute / 2,
                       .computer = GetParam().computer};
    RollbackReport report = reliability::run_rollback(options);
    // The streamed message is evaluated only when the assertion fails, which is only when a fault
    // is present, so dereferencing fault there is guarded.
    ASSERT_FALSE(report.fault) << report.fault->message;
    const reliability::RollbackFigures& f = report.figures;
    EXPECT_GE(f.simulated_ms, kMinute + kMinute / 2);
    // Over at least 90,000 ms of play this asks for more than 500 rollbacks, more than 100 of them
    // counted as cold.
    EXPECT_GT(f.rollbacks, 500u);
    EXPECT_GT(f.cold_rollbacks, 100u);
    // With 90,000 simulated ms, more than 180,000 ms must have been run a second time after going
    // back.
    EXPECT_GT(f.replayed_ms, 2 * f.simulated_ms) << "most of the play was run again";
    // Both straight and replayed play are compared: for 90,000 simulated and 200,000 replayed ms
    // this needs more than 190,000 comparisons.
    EXPECT_GT(f.comparisons, f.simulated_ms + f.replayed_ms / 2);
}

INSTANTIATE_TEST_SUITE_P(
    People, RollbackCheck,
    testing::Values(Play{"two people", Pace::Human, {Level::Person, Level::Person}},
                    Play{"two people mashing", Pace::Burst, {Level::Person, Level::Person}},
                    Play{"a person and the computer", Pace::Human, {Level::Person, Level::Hard}},
                    Play{"a demo poked at", Pace::Human, {Level::Normal, Level::Easy}}),
    [](const testing::TestParamInfo<Play>& info) {
        // Test names may not hold spaces, so "two people mashing" becomes "twopeoplemashing".
        std::string name = info.param.what;
        name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
        return name;
    });

// A restore that puts back all but one field: the snapshot's copy of that field is made what
// the session has now before the rest is restored.
using LeaveBehind = std::function<void(session::Session&, session::Snapshot&)>;

// The restorer copies the snapshot, lets leave overwrite one field of the copy with the session's
// current value, and restores from the copy; that field therefore keeps its post-rollback value
// while everything else goes back, and the caller's snapshot stays untouched.
reliability::Restorer leaving_behind(LeaveBehind leave) {
    return [leave](session::Session& session, const session::Snapshot& snapshot) {
        session::Snapshot faulty = snapshot;
        leave(session, faulty);
        session.restore(faulty);
    };
}

// The session's state now, to copy a part of it into a snapshot.
session::Snapshot now_of(const session::Session& s) {
    // A full save is taken even when only one part is wanted; the planted faults below read a
    // single member of it.
    session::Snapshot now;
    s.save(now);
    return now;
}

// Gives the index of the first variable with this name; the caller uses that index in both the
// live program's variables and the snapshot's variable list.
std::size_t variable_place(const screens::Program& program, std::string_view name) {
    auto vars = program.variables();
    return std::size_t(
        std::find_if(vars.begin(), vars.end(), [name](const auto& v) { return v.name == name; }) -
        vars.begin());
}

template <typename Items>
std::size_t place_named(const Items& items, std::string_view name) {
    // Items are held through pointers, hence i->name(); the result is the position of the first
    // match.
    return std::size_t(std::find_if(items.begin(), items.end(),
                                    [name](const auto& i) { return i->name() == name; }) -
                       items.begin());
}

// One field that a restore is made to leave behind, with the name or name prefix the check should
// report for it and who plays each side.
struct PlantedFault {
    const char* what;
    LeaveBehind leave;
    std::string field;  // the field the check names (its start, for the computer's mind)
    // Both sides default to people; a case that plants a fault in the computer's state overrides
    // this.
    std::array<Level, 2> computer{Level::Person, Level::Person};
};

void PrintTo(const PlantedFault& f, std::ostream* os) {
    *os << f.what;
}

class LeftOutOfTheSnapshot : public testing::TestWithParam<PlantedFault> {};

TEST_P(LeftOutOfTheSnapshot, IsCaughtByItsName) {
    const PlantedFault& fault = GetParam();
    // A longer run than the first test, seed 4 for up to 0.2 hours in 2-minute sessions, so that a
    // fault on a rarely touched field has time to show.
    RunOptions options{.seed = 4,
                       .hours = 0.2,
                       .pace = Pace::Human,
                       .session_ms = 2 * kMinute,
                       .computer = fault.computer};
    RollbackReport report = reliability::run_rollback(options, leaving_behind(fault.leave));
    // A fault must be found; if none is, the message tells how many ms of play went by without
    // catching it.
    ASSERT_TRUE(report.fault) << fault.what << " was not missed in " << report.figures.simulated_ms
                              << " ms of play";
    const reliability::Divergence& d = report.fault->divergence;
    // Only a prefix is compared, so for the computer case any field beginning "Computer2." passes.
    EXPECT_EQ(d.field.substr(0, fault.field.size()), fault.field) << report.fault->message;
    EXPECT_NE(d.straight, d.rolled);
    // The divergence must be seen at the very moment of the restore, not some time later in play.
    EXPECT_EQ(d.at, d.restored) << "caught the moment it was restored";
    // The rollback is expected to reach no more than 500 ms behind the moment it was made.
    EXPECT_LE(d.rolled_back_at - d.restored, 500);
    EXPECT_NE(report.fault->message.find(d.field), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Planted, LeftOutOfTheSnapshot,
    testing::Values(PlantedFault{"a variable",
                                 [](session::Session& s, session::Snapshot& snapshot) {
                                     const screens::Program& p = s.program();
                                     std::size_t i = variable_place(p, "P1Stand");
                                     // Writing the current P1Stand value into the copy makes the
                                     // restore skip just that variable.
                                     snapshot.game.program.variables[i] =
                                         p.variables()[i].variable->value();
                                 },
                                 "P1Stand"},
                    PlantedFault{"a timer's due time",
                                 [](session::Session& s, session::Snapshot& snapshot) {
                                     const screens::Program& p = s.program();
                                     std::size_t i =
                                         place_named(p.battle.timers(), "HealthBarUpdater");
                                     // The index found among p.battle's timers is used in
                                     // screens[0] of the snapshot, so the two lists are taken to
                                     // share an order.
                                     snapshot.game.program.runtime.screens[0].timers[i].due =
                                         p.battle.timers()[i]->due();
                                 },
                                 "HealthBarUpdater.Due"},
                    PlantedFault{"the key box's text",
                                 [](session::Session& s, session::Snapshot& snapshot) {
                                     const screens::Program& p = s.program();
                                     std::size_t i =
                                         place_named(p.battle.elements(), "KeyDownText");
                                     // The element's text is wrapped as a SharedText to match the
                                     // type the snapshot stores.
                                     snapshot.game.program.runtime.screens[0].elements[i].text =
                                         runtime::SharedText(p.battle.KeyDownText.text());
                                 },
                                 "KeyDownText.Text"},
                    PlantedFault{"the computer's mind",
                                 [](session::Session& s, session::Snapshot& snapshot) {
                                     // The live computer state is saved over the snapshot's, so
                                     // the restore leaves it as it is now; side two is set to
                                     // Normal for this case, matching the expected "Computer2."
                                     // prefix.
                                     s.computer().save(snapshot.game.computer);
                                 },
                                 "Computer2.",
                                 {Level::Person, Level::Normal}},
                    PlantedFault{"the held keys",
                                 [](session::Session& s, session::Snapshot& snapshot) {
                                     snapshot.held = now_of(s).held;
                                 },
                                 "HeldKey"},
                    PlantedFault{"the caret mark",
                                 [](session::Session& s, session::Snapshot& snapshot) {
                                     snapshot.caret = now_of(s).caret;
                                 },
                                 "Session.Caret."},
                    PlantedFault{"the pads' highlights",
                                 [](session::Session& s, session::Snapshot& snapshot) {
                                     snapshot.highlight = now_of(s).highlight;
                                 },
                                 "Session.Pad"},
                    PlantedFault{"the pads connected",
                                 [](session::Session& s, session::Snapshot& snapshot) {
                                     // The highlight and pads-connected cases share the
                                     // "Session.Pad" prefix, so either pad field satisfies the
                                     // prefix check.
                                     snapshot.pads_connected = now_of(s).pads_connected;
                                 },
                                 "Session.Pad"},
                    PlantedFault{"the screen seen shown",
                                 [](session::Session& s, session::Snapshot& snapshot) {
                                     snapshot.shown = now_of(s).shown;
                                 },
                                 "Session.Shown"}),
    [](const testing::TestParamInfo<PlantedFault>& info) {
        std::string name = info.param.what;
        // Apostrophes are removed as well as spaces, so "the key box's text" becomes
        // "thekeyboxstext".
        std::erase_if(name, [](char c) { return c == ' ' || c == '\''; });
        return name;
    });

// The play up to the divergence as a script, recorded from the session played straight on: it
// replays in the scenario runner, held keys, pads and caret included, and what it expects there
// is the state of play that never went back.
TEST(LeftOutOfTheSnapshot, ComesWithAScriptOfThePlayUpToIt) {
    // The same seed and length as the planted-variable case, so the same P1Stand fault is expected
    // to appear.
    RunOptions options{.seed = 4, .hours = 0.2, .pace = Pace::Human, .session_ms = 2 * kMinute};
    RollbackReport report = reliability::run_rollback(
        options, leaving_behind([](session::Session& s, session::Snapshot& snapshot) {
            const screens::Program& p = s.program();
            std::size_t i = variable_place(p, "P1Stand");
            snapshot.game.program.variables[i] = p.variables()[i].variable->value();
        }));
    ASSERT_TRUE(report.fault);
    const reliability::Divergence& d = report.fault->divergence;
    std::string script =
        reliability::rollback_script(report.fault->events, report.fault->computer,
                                     report.fault->rollback, d.at, report.fault->message);
    // rfind with position 0 matches only at the very start, so the script must begin with this
    // header.
    EXPECT_EQ(script.rfind("# seed 4, session ", 0), 0u) << script.substr(0, 200);
    // The expectation at the divergence time carries the straight-on value of P1Stand, so the
    // script checks the state of play that never went back.
    EXPECT_NE(script.find(std::to_string(d.at) + " expect P1Stand " + d.straight + "\n"),
              std::string::npos);
    EXPECT_NE(script.find(" press "), std::string::npos) << "a pad's presses";

    std::istringstream in(script);
    std::ostringstream out;
    // The script runs through the ordinary scenario runner; it must parse cleanly, fail no
    // expectation, and pass more than 100 of them.
    scenario::Outcome outcome = scenario::run_script(in, "fault.scn", out);
    EXPECT_FALSE(outcome.malformed) << out.str();
    EXPECT_EQ(outcome.failed, 0) << out.str();
    EXPECT_GT(outcome.passed, 100);
}

// A whole session of the check's play, held keys repeating, pads pressed and let go, the caret
// moved, recorded and played again by the scenario runner: it ends as the session did.
TEST(RollbackScript, PlaysTheSessionAgain) {
    RunOptions options{.seed = 12, .hours = 0.1, .pace = Pace::Burst, .session_ms = kMinute};
    // Events and computer side are taken for session index 0; the script's end is the last event's
    // time, so at least one event is needed.
    std::vector<reliability::Event> events = reliability::session_events(options, 0);
    reliability::ComputerSide side = reliability::session_computer(options, 0);
    // The rollback argument here carries only a seed of 5, and the message serves as the script's
    // description.
    std::string script = reliability::rollback_script(events, side, {.seed = 5}, events.back().time,
                                                      "a whole session");
    // Burst pace should produce held-key repeats, pad presses, and edits after caret moves; each
    // verb must appear at least once.
    EXPECT_NE(script.find(" keydown "), std::string::npos) << "a held key's repeats";
    EXPECT_NE(script.find(" press "), std::string::npos) << "a pad's presses";
    EXPECT_NE(script.find(" edit "), std::string::npos) << "typing where the caret was moved";

    std::istringstream in(script);
    std::ostringstream out;
    scenario::Outcome outcome = scenario::run_script(in, "session.scn", out);
    EXPECT_FALSE(outcome.malformed) << out.str();
    EXPECT_EQ(outcome.failed, 0) << out.str();
    EXPECT_GT(outcome.passed, 100);
}

}  // namespace
