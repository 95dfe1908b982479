// The shared keyboard: every game key arrives as a key-down of the battle screen's key box.
// The handler only starts things; the timers do the rest.
//
// The ten game keys live here, once: the key box's handler reads them, and so does every
// front end that needs to know a game key (the live game's repeat of held keys, pads and the
// computer players, which press a player's keys).
#pragma once

#include <algorithm>
#include <array>
#include <optional>

#include "fighters/battle_form.h"
#include "runtime/keys.h"

namespace movement {

// What a game key does for its player.
enum class Action : std::uint8_t { WalkLeft, WalkRight, Punch, Kick, Block };
// Every action, in the order the controls name them.
inline constexpr std::array<Action, 5> kActions = {Action::WalkLeft, Action::WalkRight,
                                                   Action::Punch, Action::Kick, Action::Block};

struct Binding {
    int code;  // virtual-key code
    fighters::PlayerNo player;
    Action action;
};

// clang-format off
inline constexpr std::array<Binding, 10> kGameKeys = {{
    {runtime::key::Left, fighters::PlayerNo::One, Action::WalkLeft},
    {runtime::key::Right, fighters::PlayerNo::One, Action::WalkRight},
    {'I', fighters::PlayerNo::One, Action::Punch},
    {'K', fighters::PlayerNo::One, Action::Kick},
    {'O', fighters::PlayerNo::One, Action::Block},
    {'A', fighters::PlayerNo::Two, Action::WalkLeft},
    {'D', fighters::PlayerNo::Two, Action::WalkRight},
    {'T', fighters::PlayerNo::Two, Action::Punch},
    {'G', fighters::PlayerNo::Two, Action::Kick},
    {'Y', fighters::PlayerNo::Two, Action::Block},
}};
// clang-format on

// The binding of a key code, if it is a game key.
constexpr std::optional<Binding> game_key(int code) {
    for (const Binding& b : kGameKeys)
        if (b.code == code) return b;
    return std::nullopt;
}
constexpr bool is_game_key(int code) {
    return game_key(code).has_value();
}

// The key a player presses for an action.
constexpr int key_for(fighters::PlayerNo player, Action action) {
    for (const Binding& b : kGameKeys)
        if (b.player == player && b.action == action) return b.code;
    return 0;
}

// Key-down of KeyDownText: `code` is the virtual-key code. Shift is passed and ignored.
void KeyDownText_KeyDown(fighters::BattleForm& b, int code, bool shift);

}  // namespace movement
