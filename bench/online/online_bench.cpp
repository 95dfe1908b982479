// Online play over a simulated link with a 100 ms round trip, 20 ms of jitter and 5 % loss,
// both sides played by random hands for 20 s of the game each iteration: the CPU of one side
// beside the same hands in a local fight, the traffic each way, and the cost of the deepest
// rollback the run made (restore, then run that many ms of the game with the inputs).
#include <benchmark/benchmark.h>

#include "frontend/online/peer.h"
#include "frontend/online/random_hands.h"
#include "frontend/online/simulated_link.h"
#include "frontend/online/whole_game.h"

namespace {

using online::Ms;
constexpr std::int64_t kPlayMs = 20'000;
constexpr std::int64_t kWakeMs = 16;  // a live game's pacer wakes about once a display refresh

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

struct OnlineRun {
    online::SyncFigures figures[2];
    std::uint64_t bytes[2] = {0, 0};
    std::vector<online::StampedPlayerInput> inputs;
};

OnlineRun play_online() {
    session::Session sessions[2];
    online::Peer host(online::Role::Host, sessions[0], {}, 99, 0);
    online::Peer guest(online::Role::Guest, sessions[1], {}, 0, 0);
    online::Peer* peers[2] = {&host, &guest};
    for (online::Peer* peer : peers) peer->set_round_trip(100);
    online::SimulatedLink link({50, 10, 0.05, 0}, 5);
    online::RandomHands hands[2] = {online::RandomHands(3), online::RandomHands(4)};
    for (std::int64_t wall = 0; wall < kPlayMs; wall += kWakeMs) {
        for (int side = 0; side < 2; ++side) {
            online::Peer& peer = *peers[side];
            for (auto& bytes : link.arrived(side, wall)) peer.datagram(bytes, wall);
            hands[side].play(wall, [&](pads::Action action, pads::Edge edge) {
                peer.sync().own_input(action, edge);
            });
            peer.run(wall);
            for (auto& bytes : peer.take_outgoing()) link.send(side, std::move(bytes), wall);
        }
    }
    return {{host.sync().figures(), guest.sync().figures()},
            {link.bytes_sent(0), link.bytes_sent(1)},
            host.sync().inputs()};
}

// Both sides of an online game; the time per side is half of it.
void online_fight(benchmark::State& state) {
    OnlineRun run;
    for (auto _ : state) run = play_online();
    const double seconds = double(kPlayMs) / 1000;
    state.counters["sides"] = 2;
    state.counters["bytes_per_s_host"] = double(run.bytes[0]) / seconds;
    state.counters["bytes_per_s_guest"] = double(run.bytes[1]) / seconds;
    state.counters["rollbacks"] = double(run.figures[0].rollbacks + run.figures[1].rollbacks);
    state.counters["deepest_ms"] =
        double(std::max(run.figures[0].deepest_rollback, run.figures[1].deepest_rollback));
}
BENCHMARK(online_fight)->Unit(benchmark::kMillisecond);

// The deepest rollback of the run above, taken in the middle of the fight.
void deepest_rollback(benchmark::State& state) {
    const OnlineRun run = play_online();
    const Ms depth = std::max(run.figures[0].deepest_rollback, run.figures[1].deepest_rollback);
    const Ms from = kPlayMs / 2;
    session::Session session;
    online::replay(session, run.inputs, from);
    online::WholeGame saved;
    online::save(session, saved);
    std::vector<online::StampedPlayerInput> ahead;
    for (const auto& input : run.inputs)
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
