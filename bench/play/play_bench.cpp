// Headless play speed: how many times faster than real time the game runs without a window, with
// every timer of the battle screen live (three of them every millisecond), for an idle fight, a
// busy one, and a fight the computer plays on both sides; the busy fight again through a
// session, as the scenario runner and the live game play it, with and without held keys and in
// match mode; and
// what one reading of the fighters costs, which the computer, the training view and random
// play take again and again. The busy fight and the computer's fight once more with the
// training view's record of the last three seconds kept all along, as the live game keeps it
// from the start: what that ring of recent events costs. And the busy fight with its held keys
// once more with the session kept in memory as the live game keeps it for Ctrl+S: what keeping
// every input costs, in time and in bytes (the label).
#include <benchmark/benchmark.h>

#include <array>

#include "fighters/reading.h"
#include "frontend/computer/computer.h"
#include "frontend/computer/sight.h"
#include "frontend/replay/keeper.h"
#include "frontend/session/session.h"
#include "frontend/training/watch.h"
#include "screens/program.h"

namespace {

constexpr runtime::Ms kSimulatedMs = 60'000;  // one simulated minute per iteration

void report(benchmark::State& state) {
    state.counters["x_real_time"] = benchmark::Counter(
        double(kSimulatedMs) / 1000.0 * double(state.iterations()), benchmark::Counter::kIsRate);
}

// Both fighters sway; nobody presses a key.
void IdleFight(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto program = std::make_unique<screens::Program>();
        state.ResumeTiming();
        program->run_until(kSimulatedMs);
        benchmark::DoNotOptimize(program->battle.P1Stand.value());
    }
    report(state);
}
BENCHMARK(IdleFight)->Unit(benchmark::kMillisecond);

// Both players' keys, pressed in turn about ten times a second each: walks, punches, kicks,
// blocks.
constexpr std::array<int, 10> kKeys = {37, 39, 'I', 'K', 'O', 'A', 'D', 'T', 'G', 'Y'};

runtime::KeyEvent key_of(int code) {
    return {code, false, runtime::typed_character(code, false)};
}

void BusyFight(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto program = std::make_unique<screens::Program>();
        state.ResumeTiming();
        unsigned k = 0;
        for (runtime::Ms t = 50; t < kSimulatedMs; t += 50) {
            program->run_until(t);
            program->battle.press_key(key_of(kKeys[(k++ * 7) % kKeys.size()]));
        }
        program->run_until(kSimulatedMs);
        benchmark::DoNotOptimize(program->battle.P1HealthInt.value());
    }
    report(state);
}
BENCHMARK(BusyFight)->Unit(benchmark::kMillisecond);

// The busy fight's keys through a session, as a script's `key` lines, the ticks by the session's
// run, which also looks for the computer's moves and the repeats of held keys.
void play_busy_fight(session::Session& session) {
    unsigned k = 0;
    for (runtime::Ms t = 50; t < kSimulatedMs; t += 50) {
        session.run_until(t);
        session.key(key_of(kKeys[(k++ * 7) % kKeys.size()]));
    }
    session.run_until(kSimulatedMs);
}

void SessionBusyFight(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto session = std::make_unique<session::Session>();
        state.ResumeTiming();
        play_busy_fight(*session);
        benchmark::DoNotOptimize(session->program().battle.P1HealthInt.value());
    }
    report(state);
}
BENCHMARK(SessionBusyFight)->Unit(benchmark::kMillisecond);

// The same in match mode: the match looks at the fight after every millisecond, and the busy
// keys end rounds (the holds after them drop the keys).
void SessionBusyMatch(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto session = std::make_unique<session::Session>();
        session->set_match_mode(true);
        state.ResumeTiming();
        play_busy_fight(*session);
        benchmark::DoNotOptimize(session->match().round());
    }
    report(state);
}
BENCHMARK(SessionBusyMatch)->Unit(benchmark::kMillisecond);
// The same with the training view's record kept all along.
void SessionBusyFightWatched(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto session = std::make_unique<session::Session>();
        auto watch = std::make_unique<training::Watch>(session->program(), [] { return false; });
        state.ResumeTiming();
        play_busy_fight(*session);
        benchmark::DoNotOptimize(watch->version());
    }
    report(state);
}
BENCHMARK(SessionBusyFightWatched)->Unit(benchmark::kMillisecond);

// The busy fight with a walk key of each player held on the keyboard all along, each repeating
// 30 times a second into the key box as in a live fight (the box's text grows to its limit),
// and the same with every input kept as the live game keeps it from the start
// (replay/keeper.h): about 80 inputs a second.
void held_keys_play(benchmark::State& state, bool kept) {
    std::size_t bytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto session = std::make_unique<session::Session>();
        auto keeper = kept ? std::make_unique<replay::Keeper>(*session) : nullptr;
        runtime::TextBox& box = session->program().battle.KeyDownText;
        state.ResumeTiming();
        session->keyboard_key_down(box, key_of('A'), session::KeyOrigin::Press);
        session->keyboard_key_down(box, key_of(runtime::key::Right), session::KeyOrigin::Press);
        play_busy_fight(*session);
        benchmark::DoNotOptimize(session->program().battle.P1HealthInt.value());
        if (keeper) bytes = keeper->bytes();
        state.PauseTiming();
        keeper.reset();
        session.reset();
        state.ResumeTiming();
    }
    report(state);
    if (kept) state.SetLabel("kept_bytes_a_minute=" + std::to_string(bytes));
}
void SessionHeldKeys(benchmark::State& state) {
    held_keys_play(state, false);
}
BENCHMARK(SessionHeldKeys)->Unit(benchmark::kMillisecond);
void SessionHeldKeysKept(benchmark::State& state) {
    held_keys_play(state, true);
}
BENCHMARK(SessionHeldKeysKept)->Unit(benchmark::kMillisecond);

// The computer plays both fighters at hard, for a simulated minute: a demo fight.
void ComputerFight(benchmark::State& state) {
    std::int64_t seed = 1;
    for (auto _ : state) {
        state.PauseTiming();
        auto program = std::make_unique<screens::Program>();
        auto computer = std::make_unique<computer::Computer>(*program);
        computer->set_seed(seed++);
        computer->set_level(fighters::PlayerNo::One, computer::Level::Hard);
        computer->set_level(fighters::PlayerNo::Two, computer::Level::Hard);
        state.ResumeTiming();
        computer->run_until(kSimulatedMs);
        benchmark::DoNotOptimize(program->battle.P1HealthInt.value());
    }
    report(state);
}
BENCHMARK(ComputerFight)->Unit(benchmark::kMillisecond);

// The demo fight with the training view's record kept all along.
void ComputerFightWatched(benchmark::State& state) {
    std::int64_t seed = 1;
    for (auto _ : state) {
        state.PauseTiming();
        auto program = std::make_unique<screens::Program>();
        auto watch = std::make_unique<training::Watch>(*program, [] { return false; });
        auto computer = std::make_unique<computer::Computer>(*program);
        computer->set_seed(seed++);
        computer->set_level(fighters::PlayerNo::One, computer::Level::Hard);
        computer->set_level(fighters::PlayerNo::Two, computer::Level::Hard);
        state.ResumeTiming();
        computer->run_until(kSimulatedMs);
        benchmark::DoNotOptimize(watch->version());
    }
    report(state);
}
BENCHMARK(ComputerFightWatched)->Unit(benchmark::kMillisecond);

// Both fighters mid-action: player 1 falling from player 2's kick, player 2 on its way back to
// standing, and a punch of player 1's keyed.
std::unique_ptr<screens::Program> fight_under_way() {
    auto program = std::make_unique<screens::Program>();
    program->battle.Player1.set_left(6400);
    program->run_until(40);
    program->press_into_key_box({'G', false, 'g'});
    program->run_until(900);
    program->press_into_key_box({'I', false, 'i'});
    return program;
}

// All of both fighters: what they show and do, reach, timers and the moments ahead.
void BothReadings(benchmark::State& state) {
    auto program = fight_under_way();
    for (auto _ : state) {
        for (fighters::PlayerNo p : {fighters::PlayerNo::One, fighters::PlayerNo::Two})
            benchmark::DoNotOptimize(fighters::read_fighter(program->battle, p));
    }
}
BENCHMARK(BothReadings);

// The computer's look at the screen: both fighters' frames, places and bars.
void ComputerLook(benchmark::State& state) {
    auto program = fight_under_way();
    computer::Sight sight(*program);
    for (auto _ : state) benchmark::DoNotOptimize(sight.look(program->runtime.now()));
}
BENCHMARK(ComputerLook);

}  // namespace

BENCHMARK_MAIN();
