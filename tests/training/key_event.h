// A game key pressed in the key box, as the window hands it to the game.
#pragma once

#include "runtime/keys.h"

inline runtime::KeyEvent key(int code) {
    return {code, false, runtime::typed_character(code, false)};
}
