/*
 * Records player 2's key-downs by wrapping the key box's handler and plays them back through the
 * session at the same offsets. The state moves between Idle, Recording and Playing, and `began_`
 * marks the start of whichever is running. While playing, run_until alternates between running the
 * session to the next due moment and pressing that key, until `t` or the round's end.
 */
#include "frontend/training/dummy.h"

#include <algorithm>
#include <utility>

#include "movement/keyboard.h"

namespace training {

Dummy::Dummy(screens::Program& program) : program_(program) {
    runtime::TextBox& box = program_.battle.KeyDownText;
    // The handler already there is kept so each key still reaches it and so the destructor can put
    // it back.
    key_handler_ = box.on_key_down;
    box.on_key_down = [this](const runtime::KeyEvent& key) {
        // The earlier handler runs first, so the key box acts as it would without the dummy.
        if (key_handler_) key_handler_(key);
        heard(key);
    };
}

Dummy::~Dummy() {
    program_.battle.KeyDownText.on_key_down = key_handler_;
}

void Dummy::heard(const runtime::KeyEvent& key) {
    if (state_ != State::Recording) return;
    std::optional<movement::Binding> binding = movement::game_key(key.code);
    if (!binding || binding->player != fighters::PlayerNo::Two) return;
    // The time comes from the runtime's clock, counted from `began_`.
    recording_.inputs.push_back({.after = program_.runtime.now() - began_, .key = key});
}

void Dummy::record(runtime::Ms now) {
    state_ = State::Recording;
    began_ = now;
    recording_ = {};
}

void Dummy::stop_recording(runtime::Ms now) {
    if (state_ != State::Recording) return;
    // Clamped so a stop before the start gives a length of 0, not a negative one.
    recording_.length = std::max<runtime::Ms>(now - began_, 0);
    state_ = State::Idle;
}

void Dummy::load(Recording recording) {
    stop();
    // stop() runs first, so a recording or a playback in progress ends before its recording is
    // replaced.
    recording_ = std::move(recording);
}

void Dummy::play(runtime::Ms from, bool loop) {
    // Playing during a recording ends it at `from`, keeping its keys and length.
    if (state_ == State::Recording) stop_recording(from);
    if (recording_.empty()) {
        state_ = State::Idle;
        return;
    }
    state_ = State::Playing;
    loop_ = loop;
    began_ = from;
    next_ = 0;
}

void Dummy::stop() {
    if (state_ == State::Recording) stop_recording(program_.runtime.now());
    state_ = State::Idle;
}

std::optional<runtime::Ms> Dummy::next_due() const {
    if (state_ != State::Playing) return std::nullopt;
    if (next_ < recording_.inputs.size()) return began_ + recording_.inputs[next_].after;
    // Once every key is pressed the round ends `length` after the start, at least 1 ms later, so a
    // loaded recording with length 0 still ends.
    return began_ + std::max<runtime::Ms>(recording_.length, 1);  // the round's end
}

bool Dummy::run_until(session::Session& session, runtime::Ms t) {
    while (state_ == State::Playing) {
        std::optional<runtime::Ms> due = next_due();
        if (!due || *due > t) break;
        // The session runs to the key's moment before the press, so the key lands after that
        // millisecond's ticks.
        session.run_until(*due);
        if (next_ < recording_.inputs.size()) {
            session.press(recording_.inputs[next_++].key);
            continue;
        }
        // The session is left at the round's end, not run on to `t`.
        if (loop_) return false;  // the round is over: again from the saved state
        state_ = State::Idle;
    }
    // Reached once nothing more is due before `t`, or once the dummy is idle.
    session.run_until(t);
    return true;
}

std::string Dummy::caption() const {
    switch (state_) {
        case State::Idle:
            return {};
        case State::Recording:
            return "Recording player 2";
        case State::Playing:
            return loop_ ? "Dummy: playing, loop" : "Dummy: playing";
    }
    // Reached only for a value outside the three states.
    return {};
}

}  // namespace training
