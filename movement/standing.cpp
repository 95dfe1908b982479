#include "movement/standing.h"

namespace movement {

void StandCheck(fighters::BattleForm& b, fighters::PlayerNo player) {
    fighters::Side& s = b.side(player);
    // Compared with the standing frames of all five sheets, not only the character's own.
    s.stand = b.is_standing_picture(s.fighter.picture()) ? -1 : 0;
}

void testtimer(fighters::BattleForm& b) {
    b.button1.set_visible(b.P1Stand == -1);
    b.button2.set_visible(b.P2Stand == -1);
}

}  // namespace movement
