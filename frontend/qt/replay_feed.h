// A replay watched in the live game: the pacer runs the replay's lines on the game's clock, each
// at its moment, and wakes for the next one; the players' keys and pads do not reach its game.
// At the replay's end the game's clock stops there; going on (Pause) stops it there again, and
// going back to an earlier moment plays on from there.
#pragma once

#include <functional>
#include <optional>

#include "frontend/qt/game_clock.h"
#include "frontend/qt/pacer.h"
#include "frontend/replay/replay.h"

namespace frontend {

class ReplayFeed : public Pacer::Feed {
public:
    ReplayFeed(replay::Replay& replay, GameClock& clock) : replay_(replay), clock_(clock) {}

    std::optional<runtime::Ms> next_due() const override;
    void run_until(session::Session& session, runtime::Ms t) override;
    // Goes to `t` of the replay (clamped to its start and end), the game's clock with it,
    // paused or not as it was (stopped at the end by itself: running again).
    void seek(runtime::Ms t);

    replay::Replay& replay() { return replay_; }
    // Called when the replay has moved on by a tenth of a second or more (its bar shows it).
    std::function<void()> on_moved;
    // Called when the replay comes to its end (the clock stopped there).
    std::function<void()> on_end;

private:
    replay::Replay& replay_;
    GameClock& clock_;
    runtime::Ms shown_tenth_ = -1;
    bool stopped_at_end_ = false;  // the clock stopped at the end by itself, not by Pause
};

}  // namespace frontend
