// Blocking: the block key raises a standing fighter's guard; the key again, or the block
// timer 2000 ms after the start, lowers it. Blows on a blocking fighter are blocked blows.
#pragma once

#include "fighters/battle_form.h"

namespace movement {

using fighters::BattleForm;
using fighters::PlayerNo;

// StartP1Block and StartP2Block, given the player.
void StartBlock(BattleForm& b, PlayerNo player);
// EndP1Block and EndP2Block: the end of a block, by key or by the tick of P1Block / P2Block.
void EndBlock(BattleForm& b, PlayerNo player);

}  // namespace movement
