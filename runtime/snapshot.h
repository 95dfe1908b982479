// Snapshots: the state of the game, everything that decides its future and nothing else, kept
// so that it can be put back. Restoring a snapshot taken at millisecond T and giving the game
// the same input from there on gives, at every later millisecond, the state the game would
// have had had it never gone back.
//
// The game is made of parts, and each part saves, restores and describes itself:
//  - the runtime (runtime/runtime.h): the clock, the change counter, which screen was shown
//    last, and each screen (screen.h): loaded, visible, the focus, its elements (element.h:
//    bounds, visible, enabled, picture, caption, text) and its timers (the scheduler: on or
//    off, interval, when each is next due);
//  - the program (screens/program.h): the runtime and every variable;
//  - the computer players (frontend/computer/computer.h), and the two together
//    (frontend/computer/game_snapshot.h); the front ends add their own parts beside them.
// What is worked out again from the state is no state: the scheduler's wheel (rebuilt from the
// due times), its memory of quiet ticks and the pictures are caches, and the game's future is
// the same with them cold or warm. Neither are the damaged areas and the text box's count of
// edits, which tell the front end what to paint.
//
// A snapshot holds no pointers into the game: elements, screens and the focus are held by
// their places, so a snapshot restores into any program built like the one it came from.
// Restoring runs no handler (no Load, no Activate, no click) and then tells each screen's
// observer what a window needs to show the state: its visibility and focus, every element
// changed and the whole screen damaged.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "runtime/change_counter.h"
#include "runtime/geometry.h"
#include "runtime/picture.h"
#include "runtime/shared_text.h"
#include "runtime/timer.h"

namespace runtime {

// The state told field by field, in a fixed order, each field by its name: `P1Kick` `Due`,
// `Player1` `Left`, a variable by its name alone. A hash of the whole state is a visitor that
// digests the values; a list of `P1Kick.Due 1234` lines is one that writes them down.
//
// Most fields change only through the game's setters, which count every change
// (change_counter.h), through the computer's moves or through input. The clockwork moves
// without a counted change: the clock, the timers' next ticks, the fingerprint (which a tick's
// first reading of text moves), whether a tick has read text and the screen shown last. Its
// fields are told by clockwork(), and Runtime::describe_clockwork tells them alone, so that a
// digest taken every millisecond need not read the rest again until a change is counted.
class StateVisitor {
public:
    virtual ~StateVisitor() = default;
    // `object`.`field` (`object` alone when `field` is empty) holds a number.
    virtual void number(std::string_view object, std::string_view field, std::int64_t value) = 0;
    virtual void text(std::string_view object, std::string_view field, std::string_view value) = 0;
    // A field of the clockwork; by default a number like any other.
    virtual void clockwork(std::string_view object, std::string_view field, std::int64_t value) {
        number(object, field, value);
    }
    // A picture; by default its handle.
    virtual void picture(std::string_view object, std::string_view field, Picture picture) {
        number(object, field, picture.handle);
    }

    void flag(std::string_view object, std::string_view field, bool value) {
        number(object, field, value ? 1 : 0);
    }
    // A moment that may not be set: its number, or "none".
    void moment(std::string_view object, std::string_view field, std::optional<Ms> value) {
        if (value)
            number(object, field, *value);
        else
            text(object, field, "none");
    }
};

// One element: what any of its setters can change. An image's picture and a caption or a
// text are kept only by the elements that have them.
struct ElementState {
    Rect bounds;
    bool visible = true;
    bool enabled = true;
    Picture picture;
    SharedText text;  // a label's or a button's caption, a text box's text
};

// One timer: its switch, its interval and its next tick (Timer::kNotDue while off or before
// its screen is loaded).
struct TimerState {
    int interval = 0;
    bool enabled = false;
    Ms due = Timer::kNotDue;
};

struct ScreenState {
    bool loaded = false;
    bool visible = false;
    int focus = -1;  // the place of the focused element among the screen's elements; -1: none
    std::vector<ElementState> elements;
    std::vector<TimerState> timers;
};

struct RuntimeSnapshot {
    Ms now = 0;
    ChangeCounter::Saved changes;
    int shown_last = -1;  // the place of the screen shown last; -1: none yet
    std::vector<ScreenState> screens;

    // The memory it takes, every text it holds counted in full, shared or not.
    std::size_t bytes() const;
};

}  // namespace runtime
