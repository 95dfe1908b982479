// The fight setup: what the battle screen does each time it becomes the active screen.
#pragma once

#include "fighters/battle_form.h"

namespace fighters {

// Places both fighters on their Stand frames at their start places with full health and
// full bars, clears the flags, empties the key box and gives it the focus, and gives the
// attack timers the chosen characters' intervals. Leaves every other timer as it is: an
// action of the last fight runs on into the new one by its own timer.
void SetUpFight(BattleForm& battle);

}  // namespace fighters
