// How long the fighters' pictures take to draw: all 170 of them (160 battle frames and
// ten portraits) through the art API from a cold cache, which is what a player's first
// fight costs at most; the same pictures each painted from scratch; the cached look-up the
// game makes on every frame of the fight; and the two pictures a fight starts with, in a
// mirror match and not.
#include <benchmark/benchmark.h>

#include "assets/art.h"
#include "assets/sheet.h"

namespace {

int draw_everything(qreal dpr) {
    int pictures = 0;
    for (auto character : fighters::kAllCharacters) {
        for (int index = 0; index < fighters::info(character).frame_count; ++index, ++pictures)
            benchmark::DoNotOptimize(assets::draw_frame(character, index, dpr));
        for (bool mirrored : {false, true}) {
            benchmark::DoNotOptimize(assets::draw_portrait(character, mirrored, dpr));
            ++pictures;
        }
    }
    return pictures;
}

void all_pictures_cold_cache(benchmark::State& state) {
    const qreal dpr = qreal(state.range(0));
    assets::fighter_descriptions();  // read the text once, outside the timing
    for (auto _ : state) {
        assets::forget_pictures();
        state.counters["pictures"] = draw_everything(dpr);
    }
    assets::forget_pictures();
}
BENCHMARK(all_pictures_cold_cache)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void all_pictures_each_painted(benchmark::State& state) {
    const qreal dpr = qreal(state.range(0));
    assets::fighter_descriptions();
    for (auto _ : state) {
        int pictures = 0;
        for (auto character : fighters::kAllCharacters) {
            for (int index = 0; index < fighters::info(character).frame_count; ++index, ++pictures)
                benchmark::DoNotOptimize(assets::paint_frame(character, index, dpr));
            for (bool mirrored : {false, true}) {
                benchmark::DoNotOptimize(assets::paint_portrait(character, mirrored, dpr));
                ++pictures;
            }
        }
        state.counters["pictures"] = pictures;
    }
}
BENCHMARK(all_pictures_each_painted)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void cached_frame(benchmark::State& state) {
    assets::draw_frame(fighters::Character::Girl, 12, 1);
    for (auto _ : state)
        benchmark::DoNotOptimize(assets::draw_frame(fighters::Character::Girl, 12, 1));
}
BENCHMARK(cached_frame);

// The pictures a fight starts with, from an empty cache: both players' Stand frames. In a
// mirror match (the first fight is Man against Man) player 2's are drawn in the second
// colours; against another fighter, in its own.
void first_fight_pictures(benchmark::State& state) {
    const auto two = fighters::Character(state.range(0));
    const auto colours =
        two == fighters::Character::Man ? assets::Colours::Second : assets::Colours::First;
    assets::fighter_descriptions();
    for (auto _ : state) {
        assets::forget_pictures();
        benchmark::DoNotOptimize(assets::draw_frame(
            fighters::Character::Man, fighters::info(fighters::Character::Man).right.stand, 1));
        benchmark::DoNotOptimize(
            assets::draw_frame(two, fighters::info(two).left.stand, 1, colours));
    }
    assets::forget_pictures();
}
BENCHMARK(first_fight_pictures)
    ->Arg(int(fighters::Character::Man))
    ->Arg(int(fighters::Character::Girl))
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
