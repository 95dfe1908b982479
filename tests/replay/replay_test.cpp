// Replays: a recording of a session played live (keys held and repeating, pads, the caret
// moved, the computer) plays again to the same state, going to moments back and forth gives
// the state playing straight gives, a missed expectation is told, and a bad file is refused
// by its line, with no replay to watch.
#include "frontend/replay/replay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "frontend/random_play/dice.h"
#include "frontend/random_play/rollback_check.h"
#include "frontend/replay/keeper.h"
#include "frontend/scenario/names.h"
#include "runtime/state_digest.h"

namespace {

using computer::Level;
using runtime::Ms;

std::unique_ptr<replay::Replay> open_text(session::Session& session, const std::string& text) {
    std::istringstream in(text);
    auto opened = replay::Replay::open(session, *in.rdbuf(), "play.scn");
    if (auto* message = std::get_if<std::string>(&opened)) {
        ADD_FAILURE() << *message;
        return nullptr;
    }
    return std::move(std::get<std::unique_ptr<replay::Replay>>(opened));
}

// Two minutes of a person against the computer, recorded from the session as the live game
// records it.
struct Recorded {
    std::string script;
    std::vector<std::pair<std::string, std::string>> dump;  // at the end, played live
    Ms end = 0;
};

const Recorded& recorded() {
    static const Recorded r = [] {
        reliability::RunOptions options{.seed = 21,
                                        .hours = 0.1,
                                        .pace = reliability::Pace::Human,
                                        .session_ms = 2 * 60'000,
                                        .computer = {Level::Person, Level::Normal}};
        std::vector<reliability::Event> events = reliability::session_events(options, 0);
        reliability::ComputerSide side = reliability::session_computer(options, 0);
        Recorded out;
        out.end = events.back().time;
        out.script = reliability::rollback_script(events, side, {.seed = 3}, out.end, "live");
        // The same play's state at its end, from a run of the script.
        session::Session s;
        std::istringstream in(out.script);
        std::ostringstream said;
        scenario::run_script_on(s, in, "live.scn", said);
        out.dump = scenario::Names(s).dump();
        return out;
    }();
    return r;
}

std::uint64_t digest_of(const session::Session& s) {
    runtime::StateDigest digest;
    s.describe(digest);
    return digest.value();
}

TEST(Replay, PlaysARecordingToTheStateItEndedIn) {
    const Recorded& r = recorded();
    session::Session s;
    auto replay = open_text(s, r.script);
    ASSERT_TRUE(replay);
    EXPECT_EQ(replay->now(), 0);
    EXPECT_EQ(replay->end(), r.end);
    replay->run_until(r.end + 5'000);  // nothing runs past the end
    EXPECT_TRUE(replay->at_end());
    EXPECT_EQ(replay->now(), r.end);
    EXPECT_EQ(scenario::Names(s).dump(), r.dump);
    replay::Replay::Verdict verdict = replay->verdict();
    EXPECT_GT(verdict.expectations, 100);
    EXPECT_EQ(verdict.missed, 0) << verdict.first_miss;
}

TEST(Replay, GoesBackAndForthToTheStatePlayingStraightGives) {
    const Recorded& r = recorded();
    session::Session straight_session;
    auto straight = open_text(straight_session, r.script);
    session::Session seeking_session;
    auto seeking = open_text(seeking_session, r.script);
    ASSERT_TRUE(straight && seeking);
    EXPECT_GT(seeking->snapshot_count(), 50u);

    // Moments in order for the straight play; the seeking one jumps among them at random.
    reliability::Dice dice(7);
    std::vector<Ms> moments{0,
                            1,
                            r.end,
                            r.end - 1,
                            replay::kFirstSnapshotGap,
                            replay::kFirstSnapshotGap - 1,
                            replay::kFirstSnapshotGap + 1};
    for (int i = 0; i < 40; ++i) moments.push_back(Ms(dice.below(std::uint64_t(r.end) + 1)));
    std::sort(moments.begin(), moments.end());
    std::vector<std::pair<Ms, std::uint64_t>> states;
    for (Ms t : moments) {
        straight->run_until(t);
        states.push_back({t, digest_of(straight_session)});
    }
    for (int round = 0; round < 3; ++round) {
        std::vector<std::pair<Ms, std::uint64_t>> order = states;
        for (std::size_t i = order.size(); i > 1; --i)
            std::swap(order[i - 1], order[std::size_t(dice.below(i))]);
        for (const auto& [t, digest] : order) {
            seeking->seek(t);
            ASSERT_EQ(seeking->now(), t);
            ASSERT_EQ(digest_of(seeking_session), digest) << "after going to " << t << " ms";
        }
    }
    // And played on from a moment gone back to, to the end.
    seeking->seek(r.end / 3);
    seeking->run_until(r.end);
    EXPECT_EQ(scenario::Names(seeking_session).dump(), r.dump);
    EXPECT_EQ(seeking->verdict().missed, 0);
}

TEST(Replay, TellsAMissedExpectation) {
    session::Session s;
    auto replay = open_text(s,
                            "0 key K\n"
                            "0 expect P2HealthInt 5000\n"
                            "900 expect P1Kick.Enabled true\n"
                            "900 expect Player1.Visible true\n");
    ASSERT_TRUE(replay);
    replay::Replay::Verdict verdict = replay->verdict();
    EXPECT_EQ(verdict.expectations, 3);
    EXPECT_EQ(verdict.missed, 1);
    EXPECT_EQ(verdict.first_miss, "play.scn:3: expected P1Kick.Enabled true, got false");
    replay->seek(900);
    EXPECT_EQ(replay->verdict().missed, 1) << "judged again the same way";
}

// The session kept as it goes (what Ctrl+S saves) is a replay that plays to the state the
// session stood in, keys held and repeating, pads and the caret among its inputs; once the game
// went back in time, the kept session ends there.
TEST(Keeper, KeepsTheSessionAsAReplayThatPlaysToTheSameState) {
    const Recorded& r = recorded();
    session::Session live;
    replay::Keeper keeper(live);
    std::istringstream in(r.script);
    std::ostringstream said;
    scenario::run_script_on(live, in, "live.scn", said);
    ASSERT_EQ(keeper.end(), r.end);
    const std::string kept = keeper.so_far();
    EXPECT_GT(keeper.bytes(), 1000u);
    EXPECT_LT(keeper.bytes(), kept.size()) << "the state at the end is written only when asked";

    session::Session again;
    auto replay = open_text(again, kept);
    ASSERT_TRUE(replay);
    EXPECT_EQ(replay->end(), r.end);
    replay->run_until(r.end);
    EXPECT_EQ(scenario::Names(again).dump(), r.dump);
    EXPECT_GT(replay->verdict().expectations, 100);
    EXPECT_EQ(replay->verdict().missed, 0) << replay->verdict().first_miss;

    // Going back in time: kept up to here, whatever comes after.
    keeper.stop_before_going_back();
    const std::size_t bytes = keeper.bytes();
    live.key({'K', false, 'k'});
    live.run_until(r.end + 5'000);
    live.key({'I', false, 'i'});
    EXPECT_EQ(keeper.so_far(), kept);
    EXPECT_EQ(keeper.end(), r.end);
    EXPECT_EQ(keeper.bytes(), bytes);
}

struct BadFile {
    const char* what;
    std::string text;
    std::string message;  // the start of what the replay says
};

void PrintTo(const BadFile& b, std::ostream* os) {
    *os << b.what;
}

class ABadFile : public testing::TestWithParam<BadFile> {};

TEST_P(ABadFile, IsRefusedByItsLine) {
    session::Session s;
    std::istringstream in(GetParam().text);
    auto opened = replay::Replay::open(s, *in.rdbuf(), "play.scn");
    ASSERT_TRUE(std::holds_alternative<std::string>(opened)) << "a replay was made";
    const std::string& message = std::get<std::string>(opened);
    EXPECT_EQ(message.substr(0, GetParam().message.size()), GetParam().message) << message;
    EXPECT_EQ(message.find('\n'), std::string::npos) << "one line";
}

INSTANTIATE_TEST_SUITE_P(
    Replays, ABadFile,
    testing::Values(
        BadFile{"empty", "", "play.scn:0: the replay holds no line of play"},
        BadFile{"comments alone", "# nothing\n\n", "play.scn:2: the replay holds no line"},
        BadFile{"an unknown verb", "0 key K\n10 jump\n", "play.scn:2: unknown verb"},
        BadFile{"time going down", "0 key K\n500 key I\n400 key K\n", "play.scn:3: time 400"},
        BadFile{"a time past the longest replay", "0 key K\n99999999999 key I\n",
                "play.scn:2: time 99999999999 is past 6 hours"},
        BadFile{"a time past any number", "0 key K\n" + std::string(40, '9') + " key I\n",
                "play.scn:2: time "},
        BadFile{"an unknown key", "0 key K\n20 key Banana\n", "play.scn:2: unknown key"},
        BadFile{"cut short", "0 key K\n600 expect P2Health",
                "play.scn:2: the replay ends in the middle of this line: it was cut short"},
        BadFile{"a line too long", "0 key K\n" + std::string(scenario::kLongestLine + 10, '1'),
                "play.scn:2: the line is longer than"},
        BadFile{"garbage",
                std::string("\x7f"
                            "ELF\x02\x01\n\0\0\n",
                            10),
                "play.scn:1: "}),
    [](const testing::TestParamInfo<BadFile>& info) {
        std::string name = info.param.what;
        std::erase_if(name, [](char c) { return c == ' '; });
        return name;
    });

}  // namespace
