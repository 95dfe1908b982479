// A pad's buttons by position, numbered as SDL's game controllers number them, with the names
// the players' controls use for them, and what each button asks for unless its player bound it
// to something else. No SDL: the layers above the pads name buttons through here.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "frontend/pads/player_input.h"

namespace pads {

// clang-format off
enum class Button : std::uint8_t {
    South, East, West, North, Back, Guide, Start, LeftStick, RightStick, LeftShoulder,
    RightShoulder, DpadUp, DpadDown, DpadLeft, DpadRight, Misc, Paddle1, Paddle2, Paddle3,
    Paddle4, Touchpad,
};
// clang-format on
inline constexpr int kButtonCount = 21;

struct ButtonName {
    Button button;
    std::string_view name;   // in a file of the controls: one word
    std::string_view shown;  // to a player: the position, and what the common pads print there
};

// clang-format off
inline constexpr std::array<ButtonName, kButtonCount> kButtonNames = {{
    {Button::South, "south", "South (A, Cross)"},
    {Button::East, "east", "East (B, Circle)"},
    {Button::West, "west", "West (X, Square)"},
    {Button::North, "north", "North (Y, Triangle)"},
    {Button::Back, "back", "Back"},
    {Button::Guide, "guide", "Guide"},
    {Button::Start, "start", "Start"},
    {Button::LeftStick, "leftstick", "Left stick press"},
    {Button::RightStick, "rightstick", "Right stick press"},
    {Button::LeftShoulder, "leftshoulder", "Left shoulder"},
    {Button::RightShoulder, "rightshoulder", "Right shoulder"},
    {Button::DpadUp, "dpup", "D-pad up"},
    {Button::DpadDown, "dpdown", "D-pad down"},
    {Button::DpadLeft, "dpleft", "D-pad left"},
    {Button::DpadRight, "dpright", "D-pad right"},
    {Button::Misc, "misc", "Share"},
    {Button::Paddle1, "paddle1", "Paddle 1"},
    {Button::Paddle2, "paddle2", "Paddle 2"},
    {Button::Paddle3, "paddle3", "Paddle 3"},
    {Button::Paddle4, "paddle4", "Paddle 4"},
    {Button::Touchpad, "touchpad", "Touchpad"},
}};
// clang-format on

constexpr const ButtonName& button_name(Button button) {
    return kButtonNames[std::size_t(button)];
}
static_assert(
    [] {
        for (int i = 0; i < kButtonCount; ++i)
            if (int(kButtonNames[std::size_t(i)].button) != i) return false;
        return true;
    }(),
    "the names follow the buttons' numbers");

struct ButtonAction {
    Button button;
    Action action;
};

// What each button asks for by default. The first button of a game action is the one a
// player's controls show and can move; the shoulders block as well, as long as nobody bound
// them to another action.
// clang-format off
inline constexpr std::array<ButtonAction, 9> kButtonActions = {{
    {Button::DpadLeft, Action::WalkLeft},
    {Button::DpadRight, Action::WalkRight},
    {Button::West, Action::Punch},              // X, Square
    {Button::South, Action::Kick},              // A, Cross; picks a fighter
    {Button::East, Action::Block},              // B, Circle
    {Button::LeftShoulder, Action::Block},
    {Button::RightShoulder, Action::Block},
    {Button::Back, Action::Back},               // Back, Select, Share
    {Button::Start, Action::Start},             // Start, Options
}};
// clang-format on

// The button a player presses for an action unless bound otherwise.
constexpr Button default_button(Action action) {
    for (const ButtonAction& b : kButtonActions)
        if (b.action == action) return b.button;
    return Button::Guide;  // not reached: every action has a button
}

// What every button of one player's pad asks for.
using ButtonMap = std::array<std::optional<Action>, kButtonCount>;

constexpr ButtonMap default_button_map() {
    ButtonMap map{};
    for (const ButtonAction& b : kButtonActions) map[std::size_t(b.button)] = b.action;
    return map;
}

}  // namespace pads
