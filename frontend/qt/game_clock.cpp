/*
 * Turns wall time into the game's time and back through one anchor pair. anchor_now moves the
 * anchor before each change of pause or speed, so the game's time carries on from where it stood.
 * step_to and go_to set the game's anchor directly.
 */
#include "frontend/qt/game_clock.h"

#include <algorithm>
#include <iterator>

namespace frontend {

runtime::Ms GameClock::now() const {
    if (paused_) return game_anchor_;
    // Traced: game anchor 1000, wall anchor 5000, slowdown 4, wall 5010 gives 1000 + 10/4 = 1002.
    runtime::Ms wall_since = std::max<runtime::Ms>(wall_.now() - wall_anchor_, 0);
    return game_anchor_ + wall_since / slowdown_;
}

void GameClock::anchor_now() {
    // now() must be read before the wall anchor moves, as it uses the old pair.
    game_anchor_ = now();
    wall_anchor_ = wall_.now();
}

void GameClock::set_paused(bool paused) {
    if (paused == paused_) return;
    // Paused, the game's time stands where it is; resumed, it goes on from there at the wall
    // clock's present moment.
    anchor_now();
    paused_ = paused;
}

void GameClock::set_slowdown(int slowdown) {
    // Zero or less is ignored, so now() never divides by zero.
    if (slowdown == slowdown_ || slowdown < 1) return;
    anchor_now();
    slowdown_ = slowdown;
}

int GameClock::next_slowdown(int slowdown) {
    const int* at = std::find(std::begin(kSlowdowns), std::end(kSlowdowns), slowdown);
    // An unknown value or the last one (8) wraps to 1; 4 gives 8.
    if (at == std::end(kSlowdowns) || ++at == std::end(kSlowdowns)) return kSlowdowns[0];
    return *at;
}

void GameClock::step_to(runtime::Ms t) {
    // Only forward, and only while paused, when the wall anchor plays no part.
    if (!paused_ || t <= game_anchor_) return;
    game_anchor_ = t;
}

void GameClock::go_to(runtime::Ms t) {
    game_anchor_ = t;
    // Paused state and slowdown stay as they were.
    wall_anchor_ = wall_.now();
}

std::optional<runtime::Ms> GameClock::wall_time_of(runtime::Ms t) const {
    if (paused_) return std::nullopt;
    // Traced with the numbers above: t = 1002 gives 5000 + 2 × 4 = 5008.
    return wall_anchor_ + (t - game_anchor_) * slowdown_;
}

}  // namespace frontend
