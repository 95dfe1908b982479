// The health bars: every 10 ms the green bars follow the health values and each light red
// trailing bar drains 50 twips toward its green bar.
#pragma once

#include "fighters/battle_form.h"

namespace combat {

// Tick of HealthBarUpdater: both players on the same tick, player 1 first.
void HealthBarUpdater(fighters::BattleForm& b);

}  // namespace combat
