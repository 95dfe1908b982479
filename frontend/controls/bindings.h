// The players' controls: for each player's five actions (walk left, walk right, punch, kick,
// block) the keyboard key and the pad button that do it. A bound key presses the game's own
// key for its action (movement::kGameKeys) into the key box, as a pad does, so the game, its
// scripts, recordings and replays see the game's keys whatever the players bound.
//
// Every key and every button does at most one action of one player: a key already bound is
// refused or swapped with the action that had it, never doubled. The keys the front end keeps
// for itself (the F-keys, Pause, Escape), the modifiers and locks, and Tab (which moves the
// focus) cannot be bound; nor can a pad's Back, Start and Guide, which lead between the
// screens. No Qt, no SDL.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "fighters/battle_form.h"
#include "frontend/pads/pad_buttons.h"
#include "movement/keyboard.h"

namespace controls {

using fighters::PlayerNo;
using movement::Action;

inline constexpr std::array<Action, 5> kActions = {Action::WalkLeft, Action::WalkRight,
                                                   Action::Punch, Action::Kick, Action::Block};
inline constexpr std::array<PlayerNo, 2> kPlayers = {PlayerNo::One, PlayerNo::Two};

// One player's action.
struct Slot {
    PlayerNo player;
    Action action;
    friend constexpr bool operator==(Slot, Slot) = default;
};

// The action's name in the controls file ("punch") and to a player ("Punch").
std::string_view action_name(Action action);
std::string_view action_title(Action action);
// "player1", "Player 1".
std::string_view player_name(PlayerNo player);
std::string_view player_title(PlayerNo player);

// Why a key cannot be bound, or nothing when it can: a key the front end keeps ("F5 is the
// front end's"), a modifier or a lock, a key without a name.
std::optional<std::string> why_not_key(int code);
std::optional<std::string> why_not_button(pads::Button button);

// A key's name in the controls file: the scripts' name ("Left", "K", "186").
std::string key_name(int code);
// A key's name to a player: "Left", "K", ";", "Num 4", "Page Up".
std::string key_title(int code);

// What to do when the key or button asked for is another action's already.
enum class OnConflict { Refuse, Swap };

// What a binding came to.
struct Change {
    enum class Outcome { Bound, Swapped, Unchanged, Refused } outcome;
    std::optional<Slot> other;  // the action that had the key or button (swapped or refused)
    std::string why;            // for a refusal, in words; for a swap, what moved
    explicit operator bool() const { return outcome != Outcome::Refused; }
};

class Bindings {
public:
    // Today's keys (movement::kGameKeys) and buttons (pads::kButtonActions).
    Bindings();

    int key(Slot slot) const { return keys_[index(slot)]; }
    pads::Button button(Slot slot) const { return buttons_[index(slot)]; }
    // The action a key is bound to, if any.
    std::optional<Slot> slot_of_key(int code) const;
    // The action of a player's a button is bound to, if any.
    std::optional<Slot> slot_of_button(PlayerNo player, pads::Button button) const;

    // Binds `slot` to a key or a button. A key or button another action has is refused, or
    // swapped with it: that action takes this one's old key or button.
    Change bind_key(Slot slot, int code, OnConflict on_conflict = OnConflict::Swap);
    Change bind_button(Slot slot, pads::Button button, OnConflict on_conflict = OnConflict::Swap);
    void restore_defaults() { *this = Bindings(); }

    bool keys_are_default() const;
    bool is_default() const { return *this == Bindings(); }
    // What every button of a player's pad asks for: its bound buttons the five actions, and
    // the others their defaults (Back, Start, and the shoulders' block while not bound).
    pads::ButtonMap button_map(PlayerNo player) const;

    friend bool operator==(const Bindings&, const Bindings&) = default;

private:
    static std::size_t index(Slot slot) {
        return std::size_t(slot.player) * kActions.size() + std::size_t(slot.action);
    }
    static Slot slot_at(std::size_t i) {
        return {kPlayers[i / kActions.size()], kActions[i % kActions.size()]};
    }
    std::array<int, 10> keys_{};
    std::array<pads::Button, 10> buttons_{};
};

// What the players' controls say of one player, by name: each action with its key and its
// pad button as a player reads them. The controls card and the dialog show these.
struct ActionNames {
    Action action;
    std::string action_title;  // "Punch"
    std::string key;           // "I"
    std::string button;        // "West (X, Square)"
};
std::array<ActionNames, 5> binding_names(const Bindings& bindings, PlayerNo player);

}  // namespace controls
