// The idle animation: a fighter that does nothing sways through its Stand and Sway frames
// at its character's pace. Ten idle timers, one per character and player; each knows one
// sheet and acts only when the fighter shows that sheet's Stand or Sway frame.
#pragma once

#include "fighters/battle_form.h"

namespace movement {

using fighters::BattleForm;
using fighters::Character;
using fighters::PlayerNo;

// Tick of the idle timer of character `c` for `player` (ManHobble .. SlimeHobble2).
void IdleTick(BattleForm& b, PlayerNo player, Character c);

// SuspendP1Idle, SuspendP2Idle, ResumeP1Idle and ResumeP2Idle, given the player: switch a
// player's five idle timers off (an action starts) or on (it ends). Plain switches, not
// counted: the last call decides.
void SuspendIdle(BattleForm& b, PlayerNo player);
void ResumeIdle(BattleForm& b, PlayerNo player);

}  // namespace movement
