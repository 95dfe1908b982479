/*
 * Advances the idle animation of one character's sheet, and switches all of a player's idle timers
 * off or on together.
 */
#include "movement/idle.h"

namespace movement {

using namespace fighters;

void IdleTick(BattleForm& b, PlayerNo player, Character c) {
    runtime::Image& fighter = b.side(player).fighter;
    const runtime::ImageArray& sheet = b.sheet(c);
    for (Facing facing : kBothFacings) {
        const FacingFrames& frames = info(c).facing(facing);
        auto turn_on_from = [&](int frame) {
            if (!ShowsFrame(fighter, sheet, frame)) return false;
            ShowFrame(fighter, sheet, *next_idle_frame(frames, frame));
            return true;
        };
        // The first frame of this sheet found on the fighter, Stand first and then each Sway
        // frame, in either facing, is replaced by its next idle frame; a fighter showing none of
        // them is left alone.
        if (turn_on_from(frames.stand)) return;
        for (int frame : frames.sway.frames())
            if (turn_on_from(frame)) return;
    }
}

void SuspendIdle(BattleForm& b, PlayerNo player) {
    for (runtime::Timer* t : b.side(player).idle) t->set_enabled(false);
}

void ResumeIdle(BattleForm& b, PlayerNo player) {
    for (runtime::Timer* t : b.side(player).idle) t->set_enabled(true);
}

}  // namespace movement
