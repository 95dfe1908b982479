// Headless play speed: how many times faster than real time the game runs without a window, with
// every timer of the battle screen live (three of them every millisecond), for an idle fight, a
// busy one, and a fight the computer plays on both sides; and what one reading of the fighters
// costs, which the computer, the training view and random play take again and again.
#include <benchmark/benchmark.h>

#include <array>

#include "fighters/reading.h"
#include "frontend/computer/computer.h"
#include "frontend/computer/sight.h"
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

// Both players press keys about ten times a second each: walks, punches, kicks, blocks.
void BusyFight(benchmark::State& state) {
    constexpr std::array<int, 10> kKeys = {37, 39, 'I', 'K', 'O', 'A', 'D', 'T', 'G', 'Y'};
    for (auto _ : state) {
        state.PauseTiming();
        auto program = std::make_unique<screens::Program>();
        state.ResumeTiming();
        unsigned k = 0;
        for (runtime::Ms t = 50; t < kSimulatedMs; t += 50) {
            program->run_until(t);
            int code = kKeys[(k++ * 7) % kKeys.size()];
            program->battle.press_key({code, false, runtime::typed_character(code, false)});
        }
        program->run_until(kSimulatedMs);
        benchmark::DoNotOptimize(program->battle.P1HealthInt.value());
    }
    report(state);
}
BENCHMARK(BusyFight)->Unit(benchmark::kMillisecond);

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
