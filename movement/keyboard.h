// The shared keyboard: every game key arrives as a key-down of the battle screen's key box.
// The handler only starts things; the timers do the rest.
#pragma once

#include "fighters/battle_form.h"

namespace movement {

// Key-down of KeyDownText: `code` is the virtual-key code. Shift is passed and ignored.
void KeyDownText_KeyDown(fighters::BattleForm& b, int code, bool shift);

}  // namespace movement
