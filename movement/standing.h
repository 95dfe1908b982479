// The standing check: a fighter is free to act exactly while it shows a Stand or Sway frame.
// Two 1 ms timers keep P1Stand and P2Stand fresh; testtimer shows them on two buttons.
#pragma once

#include "fighters/battle_form.h"

namespace movement {

// Tick of Player1StandCheck / Player2StandCheck.
void StandCheck(fighters::BattleForm& b, fighters::PlayerNo player);
// Tick of testtimer: button1 shows while player 1 stands, button2 while player 2 does.
void testtimer(fighters::BattleForm& b);

}  // namespace movement
