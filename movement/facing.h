// Facing: every 25 ms each fighter that stands is turned to face the other, and a Stand frame
// of the wrong facing is swapped for the right one. Sway frames are left for the idle loop
// to bring back to Stand first.
#pragma once

#include "fighters/battle_form.h"

namespace movement {

// Tick of Player1DirectionCheck / Player2DirectionCheck.
void DirectionCheck(fighters::BattleForm& b, fighters::PlayerNo player);

}  // namespace movement
