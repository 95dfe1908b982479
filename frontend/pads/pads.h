// The pads, through SDL's game-controller API (its joystick and game-controller parts only; no
// SDL window). Every pad that SDL knows is opened; the first two drive the players (see
// PadSlots), and their buttons and stick become player inputs, in the order they happened.
//
// SDL reads the pads only when pumped, and nothing here waits or polls: the front end pumps
// when a pad's device file has something to read or the system's list of devices changed.
// Untouched pads then cost nothing.
#pragma once

#include <SDL.h>

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "frontend/pads/pad_buttons.h"
#include "frontend/pads/pad_slots.h"
#include "frontend/pads/player_input.h"

namespace pads {

class Pads {
public:
    Pads() = default;
    ~Pads();
    Pads(const Pads&) = delete;
    Pads& operator=(const Pads&) = delete;

    // Starts SDL's game controllers. Where SDL cannot, says why and stays without pads.
    std::optional<std::string> start();
    bool started() const { return started_; }

    // Takes what SDL has read since the last pump: pads that came or went, buttons, sticks.
    // Each turns into news through the callbacks below.
    void pump();

    bool connected(fighters::PlayerNo player) const { return slots_.pad_of(player).has_value(); }
    // The device files of the pads that drive a player (a pad without one, such as SDL's
    // virtual pads, has none), to watch for input.
    std::vector<std::string> device_files() const;

    // What each button of a player's pad asks for: the defaults (pad_buttons.h) until the
    // player binds buttons of their own. A waiting pad's buttons ask for the defaults.
    void set_buttons(fighters::PlayerNo player, const ButtonMap& map);
    const ButtonMap& buttons(fighters::PlayerNo player) const { return maps_[std::size_t(player)]; }

    // A player's input, from the pad that drives the player.
    std::function<void(const PlayerInput&)> on_input;
    // Every button pressed or let go on any pad, before it asks for anything: when this
    // returns true, the button is taken (the controls take it to bind it) and asks for
    // nothing. The player is the pad's, if it drives one.
    std::function<bool(std::optional<fighters::PlayerNo>, Button, Edge)> on_button;
    // A player's pad came (true) or went (false).
    std::function<void(fighters::PlayerNo, bool)> on_pad;

private:
    struct Pad {
        SDL_GameController* controller = nullptr;
        int id = 0;            // SDL's instance id
        std::string identity;  // the same for the same pad when it comes back
        std::string file;      // its device file, if it has one
        // Each way of walking is held while the d-pad or the stick holds it.
        std::array<bool, 2> dpad{};   // WalkLeft, WalkRight
        std::array<bool, 2> stick{};  // WalkLeft, WalkRight
    };

    void added(int device_index);
    void removed(int instance);
    void button(int instance, int button, Edge edge);
    void stick_moved(int instance, int x);
    // The d-pad's or the stick's part of a way of walking changed.
    void steer(Pad& pad, std::array<bool, 2> Pad::*part, Action way, bool on);
    void tell(Pad& pad, Action action, Edge edge);
    Pad* find(int instance);

    bool started_ = false;
    std::vector<Pad> pads_;  // in the order they were connected
    PadSlots slots_;
    std::array<ButtonMap, 2> maps_{default_button_map(), default_button_map()};
};

}  // namespace pads
