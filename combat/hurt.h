// Hurt reactions: a clean blow shows the defender's HighHurt or LowHurt frame for half a
// second, then the Stand frame, and its idle loop runs again.
#pragma once

#include "fighters/battle_form.h"

namespace combat {

using fighters::BattleForm;
using fighters::PlayerNo;

enum class Hurt { High, Low };

// StartP1HighHurt, StartP1LowHurt, StartP2HighHurt and StartP2LowHurt, given the player.
void StartHurt(BattleForm& b, PlayerNo player, Hurt hurt);
// Tick of P1HighHurt, P1LowHurt, P2HighHurt, P2LowHurt.
void HurtTick(BattleForm& b, PlayerNo player, Hurt hurt);

}  // namespace combat
