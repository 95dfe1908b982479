// A recording of live play as a scenario script: every input that reached the game, at its
// millisecond on the game's clock, in the order it came, and at the end the state the game was
// in, as an `expect` line for every name `dump` lists. Played by the scenario runner, the script
// plays the same game and checks that it ends the same way.
//
// The live game tells the recording what reached the game right after it did. Each input is
// written at its own moment, which the live game names (the game's clock when a key came in,
// the moment a held key's repeat was due), not at the moment the game has come to: a live
// game that hands an input on before or after the ticks due by its moment plays a game that
// the script, which runs every tick due by a line's time first, does not.
//   - a key-down on the focused text box, and the edit the text box then made of its text
//     (where its caret was, over a selection); the two become one `key` line when the edit is
//     the one the runner's `key` makes (the character added at the end, Backspace taking the
//     last), and a `keydown` and an `edit` line otherwise;
//   - any other edit of the text (a paste, a selection deleted with the mouse, an undo);
//   - a key pressed straight into the key box (a pad's): `press`;
//   - clicks, focus moves (`set Focus`, and Tab's `key Tab`), and who plays each fighter.
// The computer's own keys and clicks are not written: the script sets the same seed and the
// computer plays them again.
//
// Each input is handed on to the stream as soon as it is written (the stream is flushed), so
// a file holds the game up to its last input whatever ends the program; only the state at the
// end waits for finish(). A live game writes to a file through outside::StreamingFile, which
// never waits for the file and says once what went wrong with it.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "frontend/computer/computer.h"
#include "screens/program.h"

namespace scenario {

class Recording {
public:
    // The moment of the input being told, on the game's clock.
    using Moment = std::function<runtime::Ms()>;
    // Writes the script's head: the computer's seed, and the players it plays already. Without
    // `moment`, an input's moment is the time the game has come to.
    Recording(screens::Program& program, computer::Computer& computer, std::ostream& out,
              Moment moment = {});
    Recording(const Recording&) = delete;
    Recording& operator=(const Recording&) = delete;

    // The key-down event of `box`, which has the focus, just fired.
    void key_down(const runtime::TextBox& box, const runtime::KeyEvent& key);
    // The text box's text changed: `count` bytes from byte `at` gave way to `with`.
    void edit(const runtime::TextBox& box, std::size_t at, std::size_t count,
              std::string_view with);
    // A key pressed straight into the key box, whichever control had the focus.
    void press(const runtime::KeyEvent& key);
    void click(const runtime::Element& element);
    // The shown screen's focus was set (to whatever it is now), or moved on by Tab.
    void focus(const runtime::Screen& screen);
    void focus_next();
    // Who plays a fighter changed.
    void computer_level(fighters::PlayerNo player);

    // Expects every name `dump` lists to hold its present value, at the time the game has come
    // to.
    void check_state();
    // Hands on a key-down whose edit can no longer come (the game is past its millisecond)
    // and flushes the stream; for the moments a live game hands on what it has (a screen
    // change).
    void flush();
    // The end of play: the state checked one last time. Nothing is written after it.
    void finish();
    bool finished() const { return finished_; }

private:
    struct Effect {
        std::size_t at = 0, count = 0;
        std::string with;
        bool operator==(const Effect&) const = default;
    };
    struct PendingKey {
        runtime::Ms at;
        const runtime::TextBox* box;
        runtime::KeyEvent key;
        std::optional<Effect> typing;  // what the runner's `key` would type after the key-down
    };
    runtime::Ms now() const;
    std::ostream& line();
    // Writes the key-down that waits for its edit as a `keydown` line.
    void settle_key();

    screens::Program& program_;
    computer::Computer& computer_;
    std::ostream& out_;
    Moment moment_;
    std::optional<PendingKey> pending_;
    bool finished_ = false;
};

}  // namespace scenario
