// Punch and kick: one attack timer animates the attacker a frame a tick and, on the tick that
// shows the hit frame, judges the blow: a miss, a blocked blow, or a clean hit that pushes the
// defender, starts its reaction and takes its health. One routine serves all four timers.
#pragma once

#include "fighters/battle_form.h"

namespace combat {

// Tick of P1Punch, P1Kick, P2Punch, P2Kick.
void AttackTick(fighters::BattleForm& b, fighters::PlayerNo attacker, fighters::Attack attack);

}  // namespace combat
