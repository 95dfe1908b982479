// Online play over a simulated link with a 100 ms round trip, 20 ms of jitter and 5 % loss,
// both sides played by random hands for 20 s of the game: the CPU of each side played alone
// (as on its own machine) beside the same hands in a local fight, the traffic each way, and
// the cost of the deepest rollback the run made (restore, then run that many ms of the game
// with the inputs); and an hour of such play, to find no desync.
#include <benchmark/benchmark.h>

#include "frontend/online/peer.h"
#include "frontend/online/random_hands.h"
#include "frontend/online/simulated_link.h"
#include "frontend/online/whole_game.h"

namespace {

using online::Ms;
constexpr std::int64_t kPlayMs = 20'000;
// A live game wakes about once a display refresh, and for packets.
constexpr std::int64_t kWakeMs = 16;

// Both players' hands on one session, as a local fight plays them.
void local_fight(benchmark::State& state) {
    for (auto _ : state) {
        session::Session session;
        online::RandomHands hands[2] = {online::RandomHands(3), online::RandomHands(4)};
        for (std::int64_t wall = 0; wall < kPlayMs; wall += kWakeMs) {
            for (int side = 0; side < 2; ++side)
                hands[side].play(wall, [&](pads::Action action, pads::Edge edge) {
                    session.run_until(wall);
                    online::apply(session, {wall, fighters::PlayerNo(side), action, edge});
                });
            session.run_until(wall);
        }
        benchmark::DoNotOptimize(session.now());
    }
}
BENCHMARK(local_fight)->Unit(benchmark::kMillisecond);

// One wake of a side: the beat, or packets arriving (the live game wakes for both), with
// what arrived, so that a side's part can be played again alone.
struct Wake {
    std::int64_t wall;
    std::vector<std::vector<std::uint8_t>> arrived;
};

struct OnlineRun {
    online::SyncFigures figures[2];
    std::uint64_t bytes[2] = {0, 0};
    std::vector<Wake> wakes[2];
    std::vector<online::StampedPlayerInput> known[2];  // the inputs each side knew at the end
    int desyncs = 0;            // sides that found their digests differ from the other's
    bool states_agree = false;  // both games brought to one moment (with `settle`)
};

online::SyncOptions options() {
    online::SyncOptions options;
    options.delay_from_round_trip = true;  // as the live game chooses it unless a player sets it
    return options;
}

// One side's wakes: what arrived, its hands (if they play), its run; what it sends goes to
// `sent`.
template <typename Sent>
void wake(online::Peer& peer, online::RandomHands* hands, std::int64_t wall,
          const std::vector<std::vector<std::uint8_t>>& arrived, Sent&& sent) {
    for (const auto& bytes : arrived) peer.datagram(bytes, wall);
    peer.run(wall);
    // As in the live game, an input is stamped from the moment it is made and goes out at once.
    bool pressed = false;
    if (hands)
        hands->play(wall, [&](pads::Action action, pads::Edge edge) {
            peer.sync().own_input(action, edge);
            pressed = true;
        });
    if (pressed) peer.run(wall);
    for (auto& bytes : peer.take_outgoing()) sent(std::move(bytes));
}

// Both sides for `play_ms` of the wall clock. With `settle`, the hands then rest while the
// last inputs cross, and both games are brought to the same moment to compare their states;
// without, each side's wakes are kept, to play it again alone.
OnlineRun play_online(std::int64_t play_ms = kPlayMs, bool settle = false) {
    session::Session sessions[2];
    online::Peer host(online::Role::Host, sessions[0], options(), 99, 0);
    online::Peer guest(online::Role::Guest, sessions[1], options(), 0, 0);
    online::Peer* peers[2] = {&host, &guest};
    for (online::Peer* peer : peers) peer->set_round_trip(100);
    online::SimulatedLink link({50, 10, 0.05, 0}, 5);
    online::RandomHands hands[2] = {online::RandomHands(3), online::RandomHands(4)};
    OnlineRun run;
    const std::int64_t end = settle ? play_ms + 3 * online::kGoneAfterMs / 4 : play_ms;
    for (std::int64_t wall = 0; wall < end; ++wall) {
        for (int side = 0; side < 2; ++side) {
            auto arrived = link.arrived(side, wall);
            if (wall % kWakeMs != 0 && arrived.empty()) continue;
            online::RandomHands* playing = wall < play_ms ? &hands[side] : nullptr;
            auto send = [&](std::vector<std::uint8_t> bytes) {
                link.send(side, std::move(bytes), wall);
            };
            if (settle) {
                wake(*peers[side], playing, wall, arrived, send);
            } else {
                run.wakes[side].push_back({wall, std::move(arrived)});
                wake(*peers[side], playing, wall, run.wakes[side].back().arrived, send);
            }
        }
    }
    run.figures[0] = host.sync().figures();
    run.figures[1] = guest.sync().figures();
    run.bytes[0] = link.bytes_sent(0);
    run.bytes[1] = link.bytes_sent(1);
    run.known[0] = host.sync().inputs();
    run.known[1] = guest.sync().inputs();
    run.desyncs = int(host.sync().desync().has_value()) + int(guest.sync().desync().has_value());
    if (settle) {
        const online::Ms at = std::max(sessions[0].now(), sessions[1].now());
        host.sync().advance(at);
        guest.sync().advance(at);
        run.states_agree = sessions[0].now() == at && sessions[1].now() == at &&
                           online::Sync::digest(sessions[0]) == online::Sync::digest(sessions[1]);
    }
    return run;
}

// Plays one side of `run` alone; false if it did not play as it did beside the other.
bool play_side(const OnlineRun& run, int side) {
    session::Session session;
    online::Peer peer(side == 0 ? online::Role::Host : online::Role::Guest, session, options(),
                      side == 0 ? 99 : 0, 0);
    peer.set_round_trip(100);
    online::RandomHands hands(side == 0 ? 3 : 4);
    for (const Wake& at : run.wakes[side])
        wake(peer, &hands, at.wall, at.arrived, [](std::vector<std::uint8_t>) {});
    return peer.sync().figures().rollbacks == run.figures[side].rollbacks &&
           peer.sync().inputs() == run.known[side];
}

void online_side(benchmark::State& state) {
    const int side = int(state.range(0));
    const OnlineRun run = play_online();
    for (auto _ : state) {
        if (!play_side(run, side)) {
            state.SkipWithError("the side played alone did not play as it did beside the other");
            break;
        }
    }
    const double seconds = double(kPlayMs) / 1000;
    state.counters["bytes_per_s"] = double(run.bytes[side]) / seconds;
    state.counters["rollbacks"] = double(run.figures[side].rollbacks);
    state.counters["snapshots"] = double(run.figures[side].snapshots);
    state.counters["deepest_ms"] = double(run.figures[side].deepest_rollback);
}
BENCHMARK(online_side)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// An hour of random play over the same link, both sides: the sides that found a desync (the
// goal: none), and whether both games agree in their whole state once brought to one moment.
void online_hour(benchmark::State& state) {
    for (auto _ : state) {
        const OnlineRun run = play_online(60 * 60 * 1000, true);
        state.counters["desyncs"] = run.desyncs;
        state.counters["states_agree"] = run.states_agree;
        state.counters["rollbacks"] = double(run.figures[0].rollbacks + run.figures[1].rollbacks);
    }
}
BENCHMARK(online_hour)->Unit(benchmark::kSecond)->Iterations(1);

// The deepest rollback of the run above, taken in the middle of the fight.
void deepest_rollback(benchmark::State& state) {
    const OnlineRun run = play_online();
    const Ms depth = std::max(run.figures[0].deepest_rollback, run.figures[1].deepest_rollback);
    const Ms from = kPlayMs / 2;
    session::Session session;
    online::replay(session, run.known[0], from);
    online::WholeGame saved;
    online::save(session, saved);
    std::vector<online::StampedPlayerInput> ahead;
    for (const auto& input : run.known[0])
        if (input.at > from && input.at <= from + depth) ahead.push_back(input);
    for (auto _ : state) {
        online::restore(session, saved);
        for (const auto& input : ahead) {
            session.run_until(input.at);
            online::apply(session, input);
        }
        session.run_until(from + depth);
    }
    state.counters["depth_ms"] = double(depth);
}
BENCHMARK(deepest_rollback)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
