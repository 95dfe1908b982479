// Hurt reactions: a clean blow shows the defender's HighHurt or LowHurt frame for half a
// second, then the Stand frame, and its idle loop runs again.
#pragma once

#include "fighters/battle_form.h"

namespace combat {

using fighters::BattleForm;
using fighters::PlayerNo;

enum class Hurt { High, Low };

void StartHurt(BattleForm& b, PlayerNo player, Hurt hurt);
// Tick of P1HighHurt, P1LowHurt, P2HighHurt, P2LowHurt.
void HurtTick(BattleForm& b, PlayerNo player, Hurt hurt);

inline void StartP1HighHurt(BattleForm& b) { StartHurt(b, PlayerNo::One, Hurt::High); }
inline void StartP1LowHurt(BattleForm& b) { StartHurt(b, PlayerNo::One, Hurt::Low); }
inline void StartP2HighHurt(BattleForm& b) { StartHurt(b, PlayerNo::Two, Hurt::High); }
inline void StartP2LowHurt(BattleForm& b) { StartHurt(b, PlayerNo::Two, Hurt::Low); }

}  // namespace combat
