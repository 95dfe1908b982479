// A keyboard repeats only the key pressed last: when player 2 presses a key while player 1
// holds a walk key, player 1's repeats stop and the fighter stops walking. The game must not
// inherit that, so the front end repeats every held game key itself, each on its own clock,
// and drops the keyboard's own repeats of those keys. The repeats run on the game's clock, so
// they stop and slow with it and a session replays them exactly.
//
// Pads hold keys too: a pad's held direction is its player's walk key, held. Each device holds
// its own keys: the keyboard and each pad press and let go of theirs independently, and a
// device that goes away lets go of all of its own.
#pragma once

#include <optional>
#include <vector>

#include "frontend/pads/player_input.h"
#include "runtime/element.h"
#include "runtime/runtime.h"
#include "runtime/snapshot.h"
#include "runtime/timer.h"

namespace session {

// A text box by its place, as snapshots keep elements: the place of its screen among the
// runtime's screens and its own among the screen's elements; -1 for none.
struct ElementPlace {
    int screen = -1;
    int element = -1;
};
ElementPlace place_of(const runtime::Runtime& runtime, const runtime::TextBox* box);
// The text box at a place of a runtime built alike; nullptr for none (or a place that holds
// no text box).
runtime::TextBox* text_box_at(const runtime::Runtime& runtime, ElementPlace place);

struct RepeatTiming {
    runtime::Ms delay_ms = 500;  // from the press to the first repeat
    double per_second = 30;      // repeats a second after that
};

class KeyRepeater {
public:
    explicit KeyRepeater(RepeatTiming timing) : timing_(timing) {}

    // A real press (not a repeat) of a game key into `box` at `now`, held on `device`.
    void press(pads::Device device, runtime::TextBox& box, const runtime::KeyEvent& key,
               runtime::Ms now);
    // The real release of a key.
    void release(pads::Device device, int code);
    // No releases will come from the device (the keys' box lost the focus, a pad went away):
    // forget every key it holds.
    void release_all(pads::Device device);
    // Lets go of a key whichever device holds it (its player is the computer's now).
    void release_key(int code);

    bool holding(pads::Device device, int code) const;
    bool holding_any(pads::Device device) const;
    bool holding_any() const { return !held_.empty(); }
    std::optional<runtime::Ms> next_due() const;

    struct Repeat {
        pads::Device device;
        runtime::TextBox* box;
        runtime::KeyEvent key;
    };
    // The repeats due at `t` in the order the keys were pressed; each key moves on to its
    // next repeat.
    std::vector<Repeat> take_due(runtime::Ms t);

    // The held keys in the order pressed, each with its device, box, press and repeats so far.
    struct Snapshot {
        struct Key {
            pads::Device device;
            ElementPlace box;
            runtime::KeyEvent key;
            runtime::Ms pressed_at = 0;
            int repeats = 0;
            runtime::Ms due = 0;
        };
        std::vector<Key> keys;
    };
    // save reuses the buffer `into` has; restore puts back the keys held as saved.
    void save(const runtime::Runtime& runtime, Snapshot& into) const;
    void restore(const runtime::Runtime& runtime, const Snapshot& snapshot);
    // HeldKeys.Count, then each key as HeldKey.Device, .Box, .Code, .Shift, .Typed,
    // .PressedAt, and its clockwork (runtime/snapshot.h): .Repeats and .Due, which move on at
    // each repeat whether or not the repeat changes the game.
    void describe(runtime::StateVisitor& visitor) const;
    void describe_clockwork(runtime::StateVisitor& visitor) const;

private:
    struct Held {
        pads::Device device;
        runtime::TextBox* box;
        runtime::KeyEvent key;
        runtime::Ms pressed_at;
        int repeats = 0;  // repeats made so far
        runtime::Ms due = 0;
    };
    runtime::Ms due_of(const Held& held) const;

    RepeatTiming timing_;
    std::vector<Held> held_;  // in the order pressed
};

}  // namespace session
