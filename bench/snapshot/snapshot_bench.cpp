// What a snapshot of the whole game costs, in a fight under way whose key box holds 1,000
// typed characters or is full (32,767): saving it and restoring it, with the one edit between
// that makes the box copy the text it shares with the snapshot; the memory one snapshot takes;
// and a rollback as online play makes it: restore, then 150 ms of the game's clock with both
// players' keys. The same for a whole session (the game, the keys held on the keyboard and a pad
// repeating, the caret mark, the pads): save and restore, and a rollback whose 150 ms run the
// held keys' repeats besides the presses.
#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <string>

#include "frontend/computer/game_snapshot.h"
#include "frontend/session/session.h"
#include "frontend/session/snapshot.h"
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

// A session in the same fight, player 1 holding a walk on the keyboard and player 2 on a pad,
// the caret moved into the text.
struct SessionFight {
    session::Session session;

    explicit SessionFight(std::size_t typed) {
        screens::Program& program = session.program();
        for (Ms t = 25; t <= 1'000; t += 25) {
            session.run_until(t);
            int code = kKeys[std::size_t(t / 25) % kKeys.size()];
            session.press({code, false, runtime::typed_character(code, false)});
        }
        runtime::TextBox& box = program.battle.KeyDownText;
        box.set_text(std::string(typed, 'k'));
        session.keyboard_key_down(box, {runtime::key::Right, false, 0}, session::KeyOrigin::Press);
        session.pad(fighters::PlayerNo::Two, true);
        session.player_input({fighters::PlayerNo::Two, pads::Action::WalkLeft, pads::Edge::Press,
                              pads::Device::pad(1)});
        session.caret_moved(box, typed / 2, typed / 2);
    }
};

void session_save_restore(benchmark::State& state) {
    SessionFight fight(std::size_t(state.range(0)));
    session::Snapshot snapshot;
    runtime::TextBox& box = fight.session.program().battle.KeyDownText;
    for (auto _ : state) {
        fight.session.save(snapshot);
        box.replace(box.text().size() - 1, 1, "x");  // the first edit after a save copies
        fight.session.restore(snapshot);
        benchmark::DoNotOptimize(box.text().size());
    }
    state.counters["snapshot_bytes"] = double(snapshot.bytes());
}
BENCHMARK(session_save_restore)->Arg(1'000)->Arg(32'767)->Unit(benchmark::kMicrosecond);

void session_rollback_150ms(benchmark::State& state) {
    SessionFight fight(std::size_t(state.range(0)));
    session::Session& s = fight.session;
    session::Snapshot snapshot;
    s.save(snapshot);
    const Ms from = s.now();
    unsigned round = 0;
    for (auto _ : state) {
        s.restore(snapshot);
        for (Ms t = from + 25; t <= from + 150; t += 25) {
            s.run_until(t);
            int code = kKeys[round++ % kKeys.size()];
            s.press({code, false, runtime::typed_character(code, false)});
        }
        s.run_until(from + 150);
        benchmark::DoNotOptimize(s.program().battle.P1HealthInt.value());
    }
}
BENCHMARK(session_rollback_150ms)->Arg(1'000)->Arg(32'767)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
