// What a session tells about the input that reached its game: each input of the people playing,
// right after it reached the game, at the session's present moment, in the words of the
// scenario scripts' verbs. So whatever listens can write the play down (the recording), keep it
// (replays), send it on, or play it again, and the game it plays is the same.
//
// A held key's repeats are told as the key-downs and edits they are; a pad's press into the key
// box as `press`; a pad's pick on the select screen as the click it makes. The computer's own
// keys and clicks are not told: they follow from its seed and levels, which are.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fighters/roster.h"
#include "frontend/computer/level.h"
#include "frontend/match/match.h"
#include "runtime/element.h"
#include "runtime/keys.h"
#include "runtime/screen.h"

namespace session {

class Listener {
public:
    virtual ~Listener() = default;

    // `key`: a key pressed once on the shown screen as the script's `key` presses it (the
    // focused control gets it: a text box its key-down and the typed character, a button
    // Space, and Tab moves the focus).
    virtual void key(const runtime::KeyEvent& /*key*/) {}
    // `keydown`: the key-down event of `box`, which had the focus, fired. Its typing, if any,
    // follows as an edit.
    virtual void key_down(const runtime::TextBox& /*box*/, const runtime::KeyEvent& /*key*/) {}
    // `edit`: `count` bytes of the box's text from byte `at` gave way to `with`.
    virtual void edit(const runtime::TextBox& /*box*/, std::size_t /*at*/, std::size_t /*count*/,
                      std::string_view /*with*/) {}
    // `press`: a key pressed straight into the key box, whichever control had the focus.
    virtual void press(const runtime::KeyEvent& /*key*/) {}
    // `click`.
    virtual void click(const runtime::Element& /*element*/) {}
    // `set Focus`: the shown screen's focus was set, to whatever it is now.
    virtual void focus(const runtime::Screen& /*screen*/) {}
    // Tab on a control: the focus moved on to the next control.
    virtual void focus_next() {}
    // `set Computer1`, `set Computer2`: who plays a fighter.
    virtual void computer_level(fighters::PlayerNo /*player*/, computer::Level /*level*/) {}
    // `set ComputerSeed`.
    virtual void computer_seed(std::int64_t /*seed*/) {}
    // `set MatchMode`: match mode turned on or off.
    virtual void match_mode(bool /*on*/) {}
    // `choose`: the winner's banner's choice, which reached the game.
    virtual void match_choice(match::Choice /*choice*/) {}
};

}  // namespace session
