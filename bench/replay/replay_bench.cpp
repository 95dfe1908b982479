// Replays: going to a moment of a ten-minute replay of a person against the computer, recorded
// from a session as the live game records it (keys held and repeating, pads, the caret), and
// what the snapshots kept along it take; opening it (read, played through once, snapshots
// kept).
#include <benchmark/benchmark.h>

#include <sstream>
#include <string>
#include <vector>

#include "frontend/random_play/dice.h"
#include "frontend/random_play/rollback_check.h"
#include "frontend/replay/replay.h"

namespace {

using runtime::Ms;

const std::string& ten_minutes() {
    static const std::string script = [] {
        reliability::RunOptions options{
            .seed = 31,
            .hours = 1,
            .pace = reliability::Pace::Human,
            .session_ms = 10 * 60'000,
            .computer = {computer::Level::Person, computer::Level::Normal}};
        std::vector<reliability::Event> events = reliability::session_events(options, 0);
        reliability::ComputerSide side = reliability::session_computer(options, 0);
        return reliability::rollback_script(events, side, {.seed = 3}, events.back().time,
                                            "ten minutes");
    }();
    return script;
}

std::unique_ptr<replay::Replay> open(session::Session& session) {
    std::istringstream in(ten_minutes());
    auto opened = replay::Replay::open(session, *in.rdbuf(), "ten.scn");
    return std::move(std::get<std::unique_ptr<replay::Replay>>(opened));
}

void replay_seek_anywhere(benchmark::State& state) {
    session::Session session;
    auto replay = open(session);
    reliability::Dice dice(5);
    for (auto _ : state) {
        replay->seek(Ms(dice.below(std::uint64_t(replay->end()) + 1)));
        benchmark::DoNotOptimize(replay->now());
    }
    state.counters["replay_ms"] = double(replay->end());
    state.counters["snapshots"] = double(replay->snapshot_count());
    state.counters["snapshot_bytes"] = double(replay->snapshot_bytes());
    state.counters["gap_ms"] = double(replay->snapshot_gap());
}
BENCHMARK(replay_seek_anywhere)->Unit(benchmark::kMillisecond);

void replay_open(benchmark::State& state) {
    for (auto _ : state) {
        session::Session session;
        auto replay = open(session);
        benchmark::DoNotOptimize(replay->end());
    }
    state.counters["script_bytes"] = double(ten_minutes().size());
}
BENCHMARK(replay_open)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
