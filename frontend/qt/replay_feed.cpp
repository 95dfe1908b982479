#include "frontend/qt/replay_feed.h"

namespace frontend {

std::optional<runtime::Ms> ReplayFeed::next_due() const {
    if (std::optional<runtime::Ms> line = replay_.next_line_due()) return line;
    // No line left: the end itself is due, where the clock stops.
    if (replay_.now() < replay_.end()) return replay_.end();
    return std::nullopt;
}

void ReplayFeed::run_until(session::Session&, runtime::Ms t) {
    replay_.run_until(t);
    if (replay_.now() / 100 != shown_tenth_) {
        shown_tenth_ = replay_.now() / 100;
        if (on_moved) on_moved();
    }
    if (t < replay_.end()) return;
    // Nothing plays past the end: the clock stands at it.
    const bool was_paused = clock_.paused();
    clock_.set_paused(true);
    clock_.go_to(replay_.end());
    if (was_paused) return;
    stopped_at_end_ = true;
    if (on_end) on_end();
}

void ReplayFeed::seek(runtime::Ms t) {
    replay_.seek(t);
    clock_.go_to(replay_.now());
    // Gone back from the end where the clock stopped by itself: it plays on from there, as it
    // played before; a clock the player paused stays paused.
    if (stopped_at_end_ && replay_.now() < replay_.end() && clock_.paused())
        clock_.set_paused(false);
    stopped_at_end_ = false;
}

}  // namespace frontend
