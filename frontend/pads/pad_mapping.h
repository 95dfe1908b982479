// What a pad's buttons and left stick ask for: the same actions as the player's keys, and the
// way between the screens. By position, not by label: the west button punches whether it
// reads X (Xbox) or Square (PlayStation), and the pads are opened so that Nintendo's pads
// keep their positions too.
#pragma once

#include <SDL.h>

#include <array>
#include <optional>

#include "frontend/pads/pad_buttons.h"
#include "frontend/pads/player_input.h"

namespace pads {

struct ButtonBinding {
    SDL_GameControllerButton button;
    Action action;
};

// The buttons' default actions (pad_buttons.h) in SDL's words.
inline constexpr std::array<ButtonBinding, kButtonActions.size()> kPadButtons = [] {
    std::array<ButtonBinding, kButtonActions.size()> table{};
    for (std::size_t i = 0; i < table.size(); ++i)
        table[i] = {SDL_GameControllerButton(kButtonActions[i].button), kButtonActions[i].action};
    return table;
}();

// The buttons are numbered as SDL numbers them.
static_assert(int(Button::South) == SDL_CONTROLLER_BUTTON_A &&
              int(Button::West) == SDL_CONTROLLER_BUTTON_X &&
              int(Button::LeftShoulder) == SDL_CONTROLLER_BUTTON_LEFTSHOULDER &&
              int(Button::DpadRight) == SDL_CONTROLLER_BUTTON_DPAD_RIGHT &&
              int(Button::Touchpad) == SDL_CONTROLLER_BUTTON_TOUCHPAD &&
              kButtonCount == SDL_CONTROLLER_BUTTON_MAX);

constexpr std::optional<Action> button_action(int button) {
    for (const ButtonBinding& b : kPadButtons)
        if (b.button == button) return b.action;
    return std::nullopt;
}

// The left stick walks once it leans past half its travel (SDL's axes run from -32768 to
// 32767) and stops once it is back within three eighths: the gap keeps a stick that rests
// near the line from walking in fits.
inline constexpr int kStickPress = 16384;
inline constexpr int kStickRelease = 12288;

// Whether the stick's x position `x` leans towards the walk `action`, given whether it
// leaned that way before.
constexpr bool stick_leans(int x, Action action, bool leaned_before) {
    int along = action == Action::WalkLeft ? -x : x;
    return along >= (leaned_before ? kStickRelease : kStickPress);
}

}  // namespace pads
