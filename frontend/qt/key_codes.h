// Keys as the game reads them: the desktop's virtual-key codes (arrows 37-40, letters the
// code of the upper-case letter, digits 48-57, space 32 ...) and the character a press types.
// Shift and Caps Lock change the character only, never the code.
#pragma once

#include <QKeyEvent>
#include <optional>

#include "runtime/keys.h"

namespace frontend {

// The virtual-key code of a Qt key, or nothing for a key the desktop had no code for.
std::optional<int> virtual_key_code(int qt_key, Qt::KeyboardModifiers modifiers);

// The key-down the game sees for a Qt key press, or nothing for a key it would not see.
std::optional<runtime::KeyEvent> key_event_from(const QKeyEvent& event);

}  // namespace frontend
