// Blocking: the block key raises a standing fighter's guard; the key again, or the block
// timer 2000 ms after the start, lowers it. Blows on a blocking fighter are blocked blows.
#pragma once

#include "fighters/battle_form.h"

namespace movement {

using fighters::BattleForm;
using fighters::PlayerNo;

void StartBlock(BattleForm& b, PlayerNo player);
// The end of a block, by key or by the tick of P1Block / P2Block.
void EndBlock(BattleForm& b, PlayerNo player);

inline void StartP1Block(BattleForm& b) { StartBlock(b, PlayerNo::One); }
inline void StartP2Block(BattleForm& b) { StartBlock(b, PlayerNo::Two); }
inline void EndP1Block(BattleForm& b) { EndBlock(b, PlayerNo::One); }
inline void EndP2Block(BattleForm& b) { EndBlock(b, PlayerNo::Two); }

}  // namespace movement
