// The whole session in one snapshot: the game (the program and the computer players,
// frontend/computer/game_snapshot.h) and the session's own state that decides what the game
// does next: the keys held on the keyboard and the pads with their repeats' timing, where the
// key box's caret was told to be, where each pad points on the select screen, which pads are
// connected and the screen the session saw shown last. Like every part's snapshot it holds no
// pointer into the game: a text box is kept by its place, so a snapshot restores into any
// session built alike (with the same repeat timing).
//
// Session::save fills one (reusing its buffers), Session::restore puts the session back and
// tells no listener (only the screens' observers hear of it, to show the state), and
// Session::describe tells every field after the game's (runtime/snapshot.h).
#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "frontend/computer/game_snapshot.h"
#include "frontend/session/key_repeater.h"

namespace session {

struct Snapshot {
    computer::GameSnapshot game;
    KeyRepeater::Snapshot held;
    // The caret mark, while it still holds for its box's text (it lapses when the text
    // changes); `box` is nobody's place when it does not.
    struct CaretMark {
        ElementPlace box;
        std::size_t caret = 0, anchor = 0;
    };
    CaretMark caret;
    std::array<int, 2> highlight{};  // each pad's portrait on the select screen
    std::array<bool, 2> pads_connected{};
    int shown = -1;  // the place of the screen shown at the last look; -1: none

    // The memory it takes, every text counted in full.
    std::size_t bytes() const {
        return game.bytes() + sizeof(*this) - sizeof(game) +
               held.keys.capacity() * sizeof(held.keys[0]);
    }
};

}  // namespace session
