// Input on its way from the windows to the game. The live driver brings the game's clock up
// to the moment the input arrived before it hands the input on.
#pragma once

#include <cstddef>
#include <functional>
#include <string_view>

#include "frontend/qt/front_end_keys.h"
#include "runtime/screen.h"

namespace frontend {

class ScreenWindow;

enum class KeyOrigin { Press, KeyboardRepeat };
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
    // Anything else (a click, a focus change, an edit of the text) as one action on the game.
    virtual void deliver(const std::function<void()>& action) = 0;
    // A window is about to paint, maybe for reasons of its own (uncovered, a caret blink):
    // the game may catch up with the clock first, so that it shows the present moment.
    virtual void before_paint() {}
    // The window wants to paint what changed. The input may say not yet: it then asks the
    // window again with window.paint_held(), at most one display refresh later.
    virtual bool may_paint(ScreenWindow&) { return true; }
    // One of the front end's own keys (front_end_keys.h) that is not the window's own
    // business, pressed in any window.
    virtual void command(Command) {}

    // What reached the game, told from within the delivered action, at its moment (a
    // recording of the play writes it down): a click, the focus of a screen set (to whatever
    // it is now) or moved on by Tab, and an edit the text box made of the game's text.
    virtual void clicked(const runtime::Element&) {}
    virtual void focus_set(const runtime::Screen&) {}
    virtual void focus_moved_on() {}
    virtual void text_edited(const runtime::TextBox&, std::size_t /*at*/, std::size_t /*count*/,
                             std::string_view /*with*/) {}
};

// Input for a window that nobody plays in (the scenario runner's pictures, benchmarks): every
// action goes straight to the game and the edit box types what it is given.
class DirectInput : public Input {
public:
    KeyVerdict key_down(runtime::TextBox&, const runtime::KeyEvent&, KeyOrigin) override {
        return KeyVerdict::PassOn;
    }
    void key_up(int) override {}
    void keys_lost() override {}
    void deliver(const std::function<void()>& action) override { action(); }
};

// The key-down event of a text box as the desktop fires it: only while the box has the
// focus. Returns whether the box still has the focus afterwards, so the key may type.
inline bool fire_key_down(runtime::TextBox& box, const runtime::KeyEvent& key) {
    if (box.screen().focus() != &box) return false;
    if (box.on_key_down) box.on_key_down(key);
    return box.screen().focus() == &box;
}

}  // namespace frontend
