#include "movement/walking.h"

#include "fighters/rules.h"
#include "movement/idle.h"

namespace movement {

using namespace fighters;

namespace {

// The limit test of this tick, on the current places (strict comparisons). A forward walk
// (the way the fighter faces) needs the opponent more than the approach gap ahead; a
// backward walk needs the fighter inside the stage limit behind it.
bool may_step(BattleForm& b, PlayerNo player, Way way) {
    int mine = b.side(player).fighter.left();
    int theirs = b.opponent(player).fighter.left();
    bool forward = (way == Way::Right) == (b.facing(player) == Facing::Right);
    if (forward)
        return way == Way::Right ? mine < theirs - kApproachGap : theirs < mine - kApproachGap;
    return way == Way::Right ? mine < kRightLimit : mine > kLeftLimit;
}

}  // namespace

void WalkTick(BattleForm& b, PlayerNo player, Way way) {
    Side& me = b.side(player);
    runtime::Timer& timer = way == Way::Left ? me.walk_left : me.walk_right;
    const runtime::ImageArray& sheet = b.own_sheet(player);
    const FacingFrames& frames = b.frames(player);
    int step = way == Way::Left ? -kWalkStep : kWalkStep;

    if (!may_step(b, player, way)) {
        timer.set_enabled(false);
        ResumeIdle(b, player);
        ShowFrame(me.fighter, sheet, frames.stand);  // whatever was shown
        return;
    }
    if (me.stand == -1) {  // first tick: out into the stride
        me.fighter.set_left(me.fighter.left() + step);
        ShowFrame(me.fighter, sheet, frames.step);
        return;
    }
    if (ShowsFrame(me.fighter, sheet, frames.step)) {  // second tick: close the stride
        me.fighter.set_left(me.fighter.left() + step);
        ShowFrame(me.fighter, sheet, frames.stand);
    }
    timer.set_enabled(false);
    ResumeIdle(b, player);
}

}  // namespace movement
