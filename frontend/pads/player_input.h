// A player's input on its way to the live game: what the player asks for, pressed or let go,
// and the device it came from. Pads make these from their buttons and sticks; a computer
// player or a recording may make them too. The first five actions are the game's own, the
// player's keys (movement::kGameKeys); Back and Start lead between the screens.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <utility>

#include "fighters/roster.h"
#include "movement/keyboard.h"

namespace pads {

enum class Action : std::uint8_t { WalkLeft, WalkRight, Punch, Kick, Block, Back, Start };

// The game's five actions, which the player's keys do, as inputs.
inline constexpr std::array<std::pair<Action, movement::Action>, 5> kGameActions = {{
    {Action::WalkLeft, movement::Action::WalkLeft},
    {Action::WalkRight, movement::Action::WalkRight},
    {Action::Punch, movement::Action::Punch},
    {Action::Kick, movement::Action::Kick},
    {Action::Block, movement::Action::Block},
}};

// The game's action behind an input; none for Back and Start.
constexpr std::optional<movement::Action> game_action(Action action) {
    for (auto [input, game] : kGameActions)
        if (input == action) return game;
    return std::nullopt;
}

// The input a game key's action makes.
constexpr Action action_of(movement::Action action) {
    for (auto [input, game] : kGameActions)
        if (game == action) return input;
    return Action::Back;  // not reached: every game action has its input
}
static_assert(std::all_of(movement::kGameKeys.begin(), movement::kGameKeys.end(),
                          [](const movement::Binding& key) {
                              return game_action(action_of(key.action)) == key.action;
                          }),
              "every game key's action is an input");

constexpr bool is_walk(Action action) {
    return action == Action::WalkLeft || action == Action::WalkRight;
}

enum class Edge : std::uint8_t { Press, Release };

// Where an input came from: the keyboard, or a pad by SDL's instance id (which a pad keeps
// while it stays connected; one that comes back gets a new one).
struct Device {
    static constexpr int kKeyboard = -1;
    int id = kKeyboard;

    static constexpr Device keyboard() { return Device{}; }
    static constexpr Device pad(int instance) { return Device{instance}; }
    constexpr bool is_keyboard() const { return id == kKeyboard; }
    friend constexpr bool operator==(Device, Device) = default;
};

struct PlayerInput {
    fighters::PlayerNo player;
    Action action;
    Edge edge;
    Device device;
    friend constexpr bool operator==(const PlayerInput&, const PlayerInput&) = default;
};

}  // namespace pads
