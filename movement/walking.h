// Walking: one step is two ticks of a walk timer, 100 twips each, 75 ms apart. The first shows
// the Step frame, the second the Stand frame and ends the walk. A forward walk keeps a gap to
// the opponent, a backward walk stops at the stage limits; walking never changes the facing.
#pragma once

#include "fighters/battle_form.h"

namespace movement {

enum class Way { Left, Right };

// Tick of P1WalkLeft, P1WalkRight, P2WalkLeft, P2WalkRight.
void WalkTick(fighters::BattleForm& b, fighters::PlayerNo player, Way way);

}  // namespace movement
