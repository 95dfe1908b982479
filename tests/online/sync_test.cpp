// Two sides of an online game in one process, over a simulated link, with random play on both:
// whatever the link does, both games end in the same state, the state a headless replay of the
// confirmed inputs reaches, and the recording of it plays to that state in the scenario runner.
#include <gtest/gtest.h>

#include <random>
#include <sstream>

#include "frontend/online/peer.h"
#include "frontend/online/random_hands.h"
#include "frontend/online/simulated_link.h"
#include "frontend/online/whole_game.h"
#include "frontend/scenario/recording.h"
#include "frontend/scenario/script.h"
#include "frontend/training/watch.h"
#include "runtime/state_digest.h"

namespace online {
namespace {

runtime::StateLines::Lines lines_of(const session::Session& session) {
    runtime::StateLines lines;
    describe(session, lines);
    return lines.take();
}

enum class Delay : bool { AsSet, FromRoundTrip };
enum class HostChose : bool { EndlessFight, Match };

struct Row {
    const char* name;
    LinkConditions link;
    std::int64_t input_delay;  // from the start; with FromRoundTrip, until it is chosen
    Delay delay = Delay::AsSet;
    HostChose host_chose = HostChose::EndlessFight;
};

// clang-format off
const Row kLinks[] = {
    {"a perfect link",                       {0, 0, 0, 0},          1},
    {"a near link, a little loss",           {10, 3, 0.02, 0.01},   20},
    {"a far link with jitter and loss",      {50, 20, 0.05, 0.02},  60},
    {"a bad link: loss, duplicates, jitter", {60, 40, 0.20, 0.10},  40},
    {"a 250 ms round trip, no input delay",  {125, 10, 0.05, 0.05}, 1},
    {"a far link, the delay shortened to the round trip's, a match",
                                             {50, 20, 0.05, 0.02},  150, Delay::FromRoundTrip,
                                                                         HostChose::Match},
    {"a near link, the delay lengthened to the round trip's",
                                             {30, 5, 0.02, 0.01},   1,   Delay::FromRoundTrip},
};
// clang-format on

struct Play {
    std::int64_t wall_ms;
    std::int64_t step_ms;  // the wall clock moves by 1 to this many ms between two runs
    std::uint64_t seed;
};

// What the training view's watch recorded: every game key that reached the game and every blow
// judged, at their moments.
std::string record_of(const training::Watch& watch) {
    std::ostringstream out;
    for (const training::Press& p : watch.presses())
        out << p.at << " P" << int(p.player) + 1 << " " << int(p.action) << (p.repeat ? "r" : "")
            << "\n";
    for (const training::Judgement& j : watch.judgements())
        out << j.at << " P" << int(j.attacker) + 1 << " " << int(j.attack) << " "
            << training::result_name(j.result) << " " << j.damage << "\n";
    return out.str();
}

struct Ends {
    runtime::Ms at;
    SyncFigures figures[2];
    std::vector<StampedPlayerInput> inputs;
    runtime::StateLines::Lines lines;  // both sides' state at the end
    std::string guest_record;          // what the guest's training view recorded
};

// Plays `play` over the link, then lets both sides settle with no more input and brings both
// games to the same moment. Both sides' states there must be identical.
Ends play_over(const Row& row, const Play& play) {
    session::Session host_session, guest_session;
    SyncOptions options;
    options.input_delay = row.input_delay;
    options.delay_from_round_trip = row.delay == Delay::FromRoundTrip;
    SyncOptions host_options = options;
    host_options.match = row.host_chose == HostChose::Match;  // the guest learns it
    Peer host(Role::Host, host_session, host_options, 0x5eed, 0);
    Peer guest(Role::Guest, guest_session, options, 0, 0);
    // The guest watches the fight as the training view does; each rollback takes back what it
    // recorded from the moment the game went back to.
    training::Watch guest_watch(guest_session.program(),
                                [&guest_session] { return guest_session.repeating(); });
    guest.sync().went_back = [&guest_watch](Ms t) { guest_watch.forget_from(t); };
    Peer* peers[2] = {&host, &guest};
    const std::int64_t round_trip = 2 * row.link.delay_ms;
    host.set_round_trip(round_trip);
    guest.set_round_trip(round_trip);
    SimulatedLink link(row.link, play.seed);
    RandomHands hands[2] = {RandomHands(play.seed * 2 + 1), RandomHands(play.seed * 2 + 2)};
    std::mt19937_64 steps(play.seed);
    const std::int64_t settle = play.wall_ms + 3 * kGoneAfterMs / 4;
    for (std::int64_t wall = 0; wall < settle;
         wall += std::uniform_int_distribution<std::int64_t>(1, play.step_ms)(steps)) {
        for (int side = 0; side < 2; ++side) {
            Peer& peer = *peers[side];
            for (auto& bytes : link.arrived(side, wall)) peer.datagram(bytes, wall);
            if (peer.state() == State::Playing && wall < play.wall_ms)
                hands[side].play(wall, [&](pads::Action action, pads::Edge edge) {
                    peer.sync().own_input(action, edge);
                });
            peer.run(wall);
            for (auto& bytes : peer.take_outgoing()) link.send(side, std::move(bytes), wall);
        }
    }
    EXPECT_EQ(host.state(), State::Playing) << host.why();
    EXPECT_EQ(guest.state(), State::Playing) << guest.why();
    EXPECT_FALSE(host.sync().desync()) << "at " << *host.sync().desync();
    EXPECT_FALSE(guest.sync().desync()) << "at " << *guest.sync().desync();
    EXPECT_EQ(host.sync().inputs(), guest.sync().inputs());
    for (const Peer* peer : peers) {
        EXPECT_EQ(peer->sync().options().match, row.host_chose == HostChose::Match);
        EXPECT_EQ(peer->sync().options().input_delay, row.delay == Delay::FromRoundTrip
                                                          ? delay_for_round_trip(round_trip)
                                                          : row.input_delay);
    }
    EXPECT_EQ(guest_session.match().on(), row.host_chose == HostChose::Match);

    // Every input is confirmed now; both games go to the same moment.
    const runtime::Ms at = std::max(host_session.now(), guest_session.now());
    EXPECT_GE(host.sync().confirmed_through(), at - options.window);
    host.sync().advance(at);
    guest.sync().advance(at);
    EXPECT_EQ(host_session.now(), at);
    EXPECT_EQ(guest_session.now(), at);
    const auto host_lines = lines_of(host_session);
    const auto guest_lines = lines_of(guest_session);
    if (auto where = runtime::first_difference(host_lines, guest_lines))
        ADD_FAILURE() << host_lines[*where].first << ": host " << host_lines[*where].second
                      << ", guest " << guest_lines[*where].second;
    return {at,
            {host.sync().figures(), guest.sync().figures()},
            host.sync().inputs(),
            host_lines,
            record_of(guest_watch)};
}

TEST(OnlineDelay, ChosenFromTheRoundTripWithinAFrameAndSixFrames) {
    const std::pair<std::int64_t, Ms> cases[] = {
        {0, kLeastChosenDelay},     {1, kLeastChosenDelay}, {40, 32}, {100, 62}, {176, 100},
        {10'000, kMostChosenDelay},
    };
    for (const auto& [round_trip, delay] : cases)
        EXPECT_EQ(delay_for_round_trip(round_trip), delay) << round_trip << " ms";
}

TEST(OverASimulatedLink, BothSidesEndInTheStateOfAReplayOfTheConfirmedInputs) {
    for (const Row& row : kLinks) {
        SCOPED_TRACE(row.name);
        const Ends ends = play_over(row, {40'000, 17, 7});
        session::Session replayed;
        training::Watch replayed_watch(replayed.program(),
                                       [&replayed] { return replayed.repeating(); });
        const bool match = row.host_chose == HostChose::Match;
        replay(replayed, ends.inputs, ends.at, match);
        // The training view online shows what it shows in a replay, rollbacks or none.
        EXPECT_EQ(ends.guest_record, record_of(replayed_watch));
        const auto lines = lines_of(replayed);
        if (auto where = runtime::first_difference(lines, ends.lines))
            ADD_FAILURE() << lines[*where].first << ": replay " << lines[*where].second
                          << ", online " << ends.lines[*where].second;
        EXPECT_GT(ends.inputs.size(), 100u);
        // The recording of the session plays to the same state in the scenario runner.
        std::stringstream recording, report;
        write_recording(recording, ends.inputs, ends.at, match);
        session::Session runner_session;
        const scenario::Outcome outcome =
            scenario::run_script_on(runner_session, recording, "online.scn", report);
        EXPECT_FALSE(outcome.malformed) << report.str();
        EXPECT_EQ(outcome.failed, 0) << report.str();
        EXPECT_GT(outcome.passed, 0);
        if (row.link.delay_ms > 0) {
            EXPECT_GT(ends.figures[0].rollbacks + ends.figures[1].rollbacks, 0u);
        }
        for (const SyncFigures& figures : ends.figures)
            EXPECT_LE(figures.deepest_rollback, 250 + SyncOptions{}.snapshot_gap);
    }
}

}  // namespace
}  // namespace online
