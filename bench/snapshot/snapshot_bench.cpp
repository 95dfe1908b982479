// What a snapshot of the whole game costs, in a fight under way whose key box holds 1,000
// typed characters or is full (32,767): saving it and restoring it, with the one edit between
// that makes the box copy the text it shares with the snapshot; the memory one snapshot takes;
// and a rollback as online play makes it: restore, then 150 ms of the game's clock with both
// players' keys.
#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <string>

#include "frontend/computer/game_snapshot.h"
#include "runtime/keys.h"

namespace {

using runtime::Ms;

// Walks, blows and guards of both players, a key every 25 ms.
constexpr std::array<int, 10> kKeys = {37, 'I', 39, 'K', 'D', 'O', 'A', 'T', 'G', 'Y'};

struct Fight {
    screens::Program program;
    computer::Computer computer{program};

    // Both fighters busy for a second, then the box holding `typed` characters.
    explicit Fight(std::size_t typed) {
        press_keys_until(1'000, 0);
        program.battle.KeyDownText.set_text(std::string(typed, 'k'));
    }
    // The keys every 25 ms from the current moment up to `end`, counting from key `first`.
    void press_keys_until(Ms end, unsigned first) {
        for (Ms t = program.runtime.now() + 25; t <= end; t += 25) {
            computer.run_until(t);
            int code = kKeys[first++ % kKeys.size()];
            program.press_into_key_box({code, false, runtime::typed_character(code, false)});
        }
        computer.run_until(end);
    }
};

void save_restore(benchmark::State& state) {
    Fight fight(std::size_t(state.range(0)));
    computer::GameSnapshot snapshot;
    runtime::TextBox& box = fight.program.battle.KeyDownText;
    for (auto _ : state) {
        computer::save(fight.program, fight.computer, snapshot);
        box.replace(box.text().size() - 1, 1, "x");  // the first edit after a save copies
        computer::restore(fight.program, fight.computer, snapshot);
        benchmark::DoNotOptimize(box.text().size());
    }
    state.counters["snapshot_bytes"] = double(snapshot.bytes());
}
BENCHMARK(save_restore)->Arg(1'000)->Arg(32'767)->Unit(benchmark::kMicrosecond);

void rollback_150ms(benchmark::State& state) {
    Fight fight(std::size_t(state.range(0)));
    computer::GameSnapshot snapshot;
    computer::save(fight.program, fight.computer, snapshot);
    const Ms from = fight.program.runtime.now();
    unsigned round = 0;
    for (auto _ : state) {
        computer::restore(fight.program, fight.computer, snapshot);
        fight.press_keys_until(from + 150, round++);
        benchmark::DoNotOptimize(fight.program.battle.P1HealthInt.value());
    }
}
BENCHMARK(rollback_150ms)->Arg(1'000)->Arg(32'767)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
