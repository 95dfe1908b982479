// Falling: some clean blows knock the defender down. It shows its HighHurt frame, is thrown
// back in three steps while it falls, lies for a second and gets up, two seconds in all, and
// meanwhile its falling flag keeps further blows from landing.
#pragma once

#include "fighters/battle_form.h"

namespace combat {

using fighters::BattleForm;
using fighters::PlayerNo;

// StartP1Fall and StartP2Fall, given the player.
void StartFall(BattleForm& b, PlayerNo player);
// Tick of P1Fall / P2Fall.
void FallTick(BattleForm& b, PlayerNo player);

}  // namespace combat
