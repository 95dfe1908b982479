// Input on its way from the windows to the game. The live driver hands each input to the
// session at the moment it arrived, the game's clock brought up to it first.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "frontend/qt/front_end_keys.h"
#include "frontend/session/session.h"
#include "runtime/screen.h"

namespace frontend {

class ScreenWindow;

using session::KeyOrigin;
enum class KeyVerdict { PassOn, Swallow };  // whether the edit box still types the key

class Input {
public:
    virtual ~Input() = default;

    // A key pressed in the text box's edit. Says whether the edit should still type it.
    virtual KeyVerdict key_down(runtime::TextBox& box, const runtime::KeyEvent& key,
                                KeyOrigin origin) = 0;
    virtual void key_up(int code) = 0;
    // The box lost the focus: releases of held keys will not reach it.
    virtual void keys_lost() = 0;
    // A click on an element of a window's screen; the focus given to an element (a click or
    // Qt's own focus move) or moved on by Tab.
    virtual void click(runtime::Element& element) = 0;
    virtual void set_focus(runtime::Screen& screen, runtime::Element* element) = 0;
    virtual void focus_next(runtime::Screen& screen) = 0;
    // An edit the text box's edit made where its caret or selection is: `count` bytes of the
    // game's text from byte `at` give way to `with`. Says whether it reached the game.
    virtual bool edit(runtime::TextBox& box, std::size_t at, std::size_t count,
                      std::string_view with) = 0;
    // Where the edit's caret and the other end of its selection now stand, in bytes of the
    // game's text: where a held key types.
    virtual void caret_moved(const runtime::TextBox&, std::size_t /*caret*/,
                             std::size_t /*anchor*/) {}
    // Where the caret stands after the game changed the text by itself: nothing for the end
    // of the text.
    virtual std::optional<session::Session::Caret> caret_of(const runtime::TextBox&) const {
        return std::nullopt;
    }

    // A window is about to paint, maybe for reasons of its own (uncovered, a caret blink):
    // the game may catch up with the clock first, so that it shows the present moment.
    virtual void before_paint() {}
    // The window wants to paint what changed. The input may say not yet: it then asks the
    // window again with window.paint_held(), at most one display refresh later.
    virtual bool may_paint(ScreenWindow&) { return true; }
    // One of the front end's own keys (front_end_keys.h) that is not the window's own
    // business, pressed in any window.
    virtual void command(Command) {}
    // A key pressed or let go in a window outside the key box (the select screen, a button
    // with the focus), `repeat` for the keyboard's own repeat. Whether the input took it: only
    // online play does, where every key plays this side's player wherever it is pressed.
    virtual bool key_elsewhere(int /*code*/, bool /*pressed*/, bool /*repeat*/) { return false; }
    // Whether a match's winner's banner shows, when Enter and Escape are its choices.
    virtual bool match_over() const { return false; }
    // Whether a replay is watched (its keys are the front end's then).
    virtual bool in_replay() const { return false; }
};

// The key-down event of a text box as the desktop fires it: only while the box has the
// focus. Returns whether the box still has the focus afterwards, so the key may type.
inline bool fire_key_down(runtime::TextBox& box, const runtime::KeyEvent& key) {
    if (box.screen().focus() != &box) return false;
    if (box.on_key_down) box.on_key_down(key);
    return box.screen().focus() == &box;
}

// Input for a window that nobody plays in (the scenario runner's pictures, benchmarks): every
// input goes straight to the game and the edit box types what it is given.
class DirectInput : public Input {
public:
    KeyVerdict key_down(runtime::TextBox& box, const runtime::KeyEvent& key, KeyOrigin) override {
        return fire_key_down(box, key) ? KeyVerdict::PassOn : KeyVerdict::Swallow;
    }
    void key_up(int) override {}
    void keys_lost() override {}
    void click(runtime::Element& element) override { element.screen().click(element); }
    void set_focus(runtime::Screen& screen, runtime::Element* element) override {
        screen.set_focus(element);
    }
    void focus_next(runtime::Screen& screen) override { screen.focus_next(); }
    bool edit(runtime::TextBox& box, std::size_t at, std::size_t count,
              std::string_view with) override {
        box.replace(at, count, with);
        return true;
    }
};

}  // namespace frontend
