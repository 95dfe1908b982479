// The game's clock in the live game, and the one place where the wall clock turns into it.
//
// Running at full speed, a game millisecond is a wall millisecond. The player may pause the
// clock (the Pause key), slow it down to a half, a quarter or an eighth of the wall clock's
// pace (F5), and step it on while paused (F6). Whatever the mapping, the game runs every tick
// at its own virtual millisecond, in order: only the wall time at which the ticks run
// changes. So a paused fight resumes exactly where it stopped, and a fight played slowly is
// the same fight.
//
// The mapping is anchored at the last change: game = anchor's game time + (wall - anchor's
// wall time) / slowdown, rounded down, and the anchor's game time while paused. A change takes
// the game's time as it stands at that moment for the new anchor, so the game's time never
// goes back or jumps on (the part of a slowed game millisecond already gone by starts
// afresh). Without a pause or a change of speed, the anchor stays at (0, 0) and game time is
// wall time.
#pragma once

#include <optional>

#include "frontend/qt/clock.h"
#include "runtime/timer.h"

namespace frontend {

class GameClock {
public:
    // The slowdowns F5 steps through: full speed, 1/2, 1/4, 1/8, and back to full speed.
    static constexpr int kSlowdowns[] = {1, 2, 4, 8};

    explicit GameClock(const Clock& wall) : wall_(wall) {}

    // The game's time now, in its milliseconds since the game started.
    runtime::Ms now() const;
    // The wall clock it follows.
    runtime::Ms wall_now() const { return wall_.now(); }

    bool paused() const { return paused_; }
    void set_paused(bool paused);
    // How many wall milliseconds one game millisecond takes: 1, 2, 4 or 8.
    int slowdown() const { return slowdown_; }
    void set_slowdown(int slowdown);
    // The next slowdown in kSlowdowns, after the last one the first.
    static int next_slowdown(int slowdown);

    // While paused: the game's time moves on to `t` (a step) and stands there.
    void step_to(runtime::Ms t);
    // The game's time is `t` from this moment on, paused or not, at the same speed: the game
    // was put back to a state saved at `t`.
    void go_to(runtime::Ms t);

    // The wall time at which the game's time reaches `t` (already passed if `t` is not in the
    // game's future); nothing while paused, when the game's time does not move.
    std::optional<runtime::Ms> wall_time_of(runtime::Ms t) const;

private:
    // The mapping changes from now on: the anchor moves to the present moment.
    void anchor_now();

    const Clock& wall_;
    runtime::Ms wall_anchor_ = 0;
    runtime::Ms game_anchor_ = 0;
    int slowdown_ = 1;
    bool paused_ = false;
};

}  // namespace frontend
