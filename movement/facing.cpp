/*
 * Turns a standing fighter toward its opponent by writing its direction value, and swaps a Stand
 * frame of the wrong facing from its own sheet for the right one.
 */
#include "movement/facing.h"

namespace movement {

using namespace fighters;

void DirectionCheck(BattleForm& b, PlayerNo player) {
    Side& me = b.side(player);
    int mine = me.fighter.left();
    int theirs = b.opponent(player).fighter.left();
    if (mine == theirs || me.stand != -1) return;

    Facing toward = mine > theirs ? Facing::Left : Facing::Right;
    me.direction = direction_value(player, toward);  // written on every such tick
    const CharacterInfo& ci = info(b.character(player));
    if (ShowsFrame(me.fighter, b.own_sheet(player), ci.facing(opposite(toward)).stand))
        ShowFrame(me.fighter, b.own_sheet(player), ci.facing(toward).stand);
}

}  // namespace movement
