#include "movement/blocking.h"

#include "movement/idle.h"

namespace movement {

using namespace fighters;

void StartBlock(BattleForm& b, PlayerNo player) {
    Side& me = b.side(player);
    ShowFrame(me.fighter, b.own_sheet(player), b.frames(player).block);
    me.block_timer.set_enabled(true);
    me.block = -1;
    SuspendIdle(b, player);
}

void EndBlock(BattleForm& b, PlayerNo player) {
    Side& me = b.side(player);
    Facing facing = b.facing(player);
    // The Block frame is looked for in every sheet; the Stand frame comes from the sheet
    // where it was found.
    for (Character c : kAllCharacters) {
        const FacingFrames& frames = info(c).facing(facing);
        if (ShowsFrame(me.fighter, b.sheet(c), frames.block)) {
            ShowFrame(me.fighter, b.sheet(c), frames.stand);
            me.block_timer.set_enabled(false);
            me.block = 0;
            ResumeIdle(b, player);
            return;
        }
    }
    // Something replaced the guard meanwhile: end the block without touching the frame.
    me.block_timer.set_enabled(false);
    me.block = 0;
}

}  // namespace movement
