// Where a key of the keyboard goes under the players' controls. With today's keys every key
// goes its old way (the session's keyboard path, unchanged). A key bound to another action
// than the game's own key for it presses that action's game key, as a pad does
// (session::Session::player_input); a game key whose action moved to another key does
// nothing; every other key goes its old way.
#pragma once

#include <optional>

#include "frontend/controls/bindings.h"
#include "frontend/pads/player_input.h"

namespace controls {

struct Route {
    enum class Way { AsIs, Bound, Dropped } way = Way::AsIs;
    Slot slot{PlayerNo::One, Action::WalkLeft};  // for Bound
};

inline Route route_key(const Bindings& bindings, int code) {
    if (bindings.keys_are_default()) return {};
    auto bound = bindings.slot_of_key(code);
    auto game = movement::game_key(code);
    // A key that does what the game's own key does goes the game's way.
    if (bound && game && bound->player == game->player && bound->action == game->action) return {};
    if (bound) return {Route::Way::Bound, *bound};
    if (game) return {Route::Way::Dropped, {}};
    return {};
}

// The input a bound key makes, pressed or let go: the keyboard's, held while the key is held.
inline pads::PlayerInput bound_input(Slot slot, pads::Edge edge) {
    return {slot.player, pads::action_of(slot.action), edge, pads::Device::keyboard()};
}

}  // namespace controls
