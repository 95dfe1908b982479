#include "combat/hurt.h"

#include "movement/idle.h"

namespace combat {

using namespace fighters;

namespace {

int hurt_frame(const FacingFrames& frames, Hurt hurt) {
    return hurt == Hurt::High ? frames.high_hurt : frames.low_hurt;
}

runtime::Timer& hurt_timer(Side& side, Hurt hurt) {
    return hurt == Hurt::High ? side.high_hurt : side.low_hurt;
}

}  // namespace

void StartHurt(BattleForm& b, PlayerNo player, Hurt hurt) {
    Side& me = b.side(player);
    ShowFrame(me.fighter, b.own_sheet(player), hurt_frame(b.frames(player), hurt));
    hurt_timer(me, hurt).set_enabled(true);
    movement::SuspendIdle(b, player);
}

void HurtTick(BattleForm& b, PlayerNo player, Hurt hurt) {
    Side& me = b.side(player);
    Facing facing = b.facing(player);
    // Looked for in every sheet, Man to Slime; the character is not consulted.
    for (Character c : kAllCharacters) {
        const FacingFrames& frames = info(c).facing(facing);
        if (ShowsFrame(me.fighter, b.sheet(c), hurt_frame(frames, hurt))) {
            ShowFrame(me.fighter, b.sheet(c), frames.stand);
            hurt_timer(me, hurt).set_enabled(false);
            movement::ResumeIdle(b, player);
            return;
        }
    }
    // Something replaced the hurt frame: end quietly, leaving frame and idle timers alone.
    hurt_timer(me, hurt).set_enabled(false);
}

}  // namespace combat
