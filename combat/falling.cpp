#include "combat/falling.h"

#include <array>

#include "fighters/reading.h"
#include "fighters/rules.h"
#include "movement/idle.h"

namespace combat {

using namespace fighters;

namespace {

void knock_back(Side& me, Facing facing) {
    int left = me.fighter.left();
    if (facing == Facing::Right && left > kLeftLimit) me.fighter.set_left(left - kKnockBack);
    if (facing == Facing::Left && left < kRightLimit) me.fighter.set_left(left + kKnockBack);
}

void end_fall(BattleForm& b, PlayerNo player) {
    Side& me = b.side(player);
    me.fall_timer.set_enabled(false);
    me.fall_timer.set_interval(kFallFrameMs);
    me.fall = 0;
    movement::ResumeIdle(b, player);
}

}  // namespace

void StartFall(BattleForm& b, PlayerNo player) {
    Side& me = b.side(player);
    ShowFrame(me.fighter, b.own_sheet(player), b.frames(player).high_hurt);
    me.fall_timer.set_enabled(true);
    me.fall = -1;
    movement::SuspendIdle(b, player);
}

void FallTick(BattleForm& b, PlayerNo player) {
    Side& me = b.side(player);
    Facing facing = b.facing(player);
    const runtime::ImageArray& sheet = b.own_sheet(player);
    const FacingFrames& frames = b.frames(player);

    // The sequence as shown: First (the HighHurt frame), Fall 1 .. Fall 5, then the Stand frame.
    std::array<int, kFallEnd + 1> sequence{frames.high_hurt};
    for (int k = 0; k < frames.fall.size(); ++k) sequence[std::size_t(k + 1)] = frames.fall[k];
    sequence[kFallEnd] = frames.stand;

    // The frame found on screen decides what the tick does after showing the next frame.
    for (std::size_t k = 0; k + 1 < sequence.size(); ++k) {
        if (!ShowsFrame(me.fighter, sheet, sequence[k])) continue;
        ShowFrame(me.fighter, sheet, sequence[k + 1]);
        if (k + 1 == std::size_t(kFallEnd)) {  // Fall 5 gave way to the Stand frame
            end_fall(b, player);
            return;
        }
        const FallStep& step = kFallSteps[k];
        if (step.interval_ms) me.fall_timer.set_interval(step.interval_ms);
        if (step.knock_back) knock_back(me, facing);
        return;
    }
    end_fall(b, player);  // the fall's frame was replaced: the frame on screen stays
}

}  // namespace combat
