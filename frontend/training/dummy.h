// The training dummy: player 2's keys recorded as they reach the game, whoever presses them (a
// person, a pad or the computer), and played back into the game later, each at its own time,
// while player 1 practises against it.
//
// Recording hears every key-down of the key box (the one way a game key reaches a fighter) and
// keeps player 2's game keys, each at its time after the recording began; a held key's repeats
// are key-downs too, so a held walk comes back as it was held. Playing presses the same keys
// into the key box through the session, as a pad presses them, at the same times counted from
// the moment the playing starts (the saved state's moment, when the front end restores it
// first), after that millisecond's ticks, as a person's key comes. Played in a loop, it asks
// to begin again from the saved state once the recording's length has gone by.
//
// The dummy hears the key box through its handler, which it wraps while it lives and puts
// back when it goes; whatever wraps the handler after it must go first. Unused, it only
// passes each key-down on.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "frontend/session/session.h"
#include "runtime/keys.h"

namespace training {

class Dummy {
public:
    struct Input {
        runtime::Ms after = 0;  // since the recording began
        runtime::KeyEvent key;
    };
    // What one recording holds: player 2's keys and how long it lasted.
    struct Recording {
        std::vector<Input> inputs;
        runtime::Ms length = 0;
        bool empty() const { return inputs.empty() && length == 0; }
    };
    enum class State : std::uint8_t { Idle, Recording, Playing };

    explicit Dummy(screens::Program& program);
    ~Dummy();
    Dummy(const Dummy&) = delete;
    Dummy& operator=(const Dummy&) = delete;

    State state() const { return state_; }
    bool looping() const { return state_ == State::Playing && loop_; }

    // Recording: from `now` on player 2's keys are kept, the last recording dropped.
    void record(runtime::Ms now);
    // The recording ends at `now`; its length is the time since it began.
    void stop_recording(runtime::Ms now);
    const Recording& recording() const { return recording_; }
    // A recording made before, in this game or another, to play.
    void load(Recording recording);

    // Playing: the recording's keys from `from` on (the session's present moment), once or,
    // with `loop`, again and again. Nothing without a recording.
    void play(runtime::Ms from, bool loop);
    // Playing or recording stops; what was recorded stays.
    void stop();

    // When the dummy next acts: its next key, or the end of the round.
    std::optional<runtime::Ms> next_due() const;

    // Runs `session` up to `t` with the dummy's keys pressed at their moments. Returns false
    // when a loop's round came to its end first: the session stands at that moment, and the
    // caller puts the saved state back and plays again. A round played once ends there.
    bool run_until(session::Session& session, runtime::Ms t);

    // What the dummy is doing, in the front end's words: "Recording player 2",
    // "Dummy: playing", "Dummy: playing, loop", or nothing while idle.
    std::string caption() const;

private:
    void heard(const runtime::KeyEvent& key);

    screens::Program& program_;
    std::function<void(const runtime::KeyEvent&)> key_handler_;
    State state_ = State::Idle;
    bool loop_ = false;
    runtime::Ms began_ = 0;  // when recording or playing began
    std::size_t next_ = 0;   // the next input to play
    Recording recording_;
};

}  // namespace training
