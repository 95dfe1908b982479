// Replays: a recording of play (scenario/recording.h, the file BRAWLBO2_RECORD writes or the
// live game saves) played again on a session, to watch and to go to any moment of it.
//
// Opening reads the whole file, bounded (each line at most the scripts' longest line, the
// file at most kLongestReplay bytes), and plays it once through on the session, which must be
// fresh, as the scenario runner would: a line the runner finds malformed, a file cut short in
// the middle of a line or one too long is refused with a message naming the line, and no half
// replay is left to watch. On the way through, a snapshot of the session is kept every few
// seconds of the game's clock (fewer and further apart if they would take more than
// kSnapshotBudget bytes), and every `expect` line is judged. The session is then put back at
// the start.
//
// Playing runs the session on to a moment, each line at its time, as the runner does; going
// to any moment restores the last snapshot before it and plays on from there, so a seek costs
// at most one snapshot's gap of play. `dump` and `shot` lines do nothing in a replay: it writes
// nothing. The `expect` lines are judged again as play passes them, and the replay's verdict
// is that of every one of them. No Qt.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "frontend/scenario/script.h"
#include "frontend/session/session.h"
#include "frontend/session/snapshot.h"

namespace replay {

// The most a replay file may hold: far more than hours of play, far less than memory.
inline constexpr std::size_t kLongestReplay = std::size_t(64) << 20;
// The longest a replay may play on the game's clock: a file that names a later time is refused
// before anything plays.
inline constexpr runtime::Ms kLongestReplayMs = 6 * 3'600'000;
// The most the snapshots kept along a replay may take.
inline constexpr std::size_t kSnapshotBudget = std::size_t(20) << 20;
// The gap between two snapshots at first, on the game's clock.
inline constexpr runtime::Ms kFirstSnapshotGap = 1'000;

class Replay {
public:
    // Reads the replay from `in` and plays it through on `session`, which must be fresh; the
    // replay then stands at its start. A malformed file gives the message that says why,
    // "FILE:LINE: reason", and changes nothing more than the session it played on.
    static std::variant<std::unique_ptr<Replay>, std::string> open(session::Session& session,
                                                                   std::streambuf& in,
                                                                   const std::string& file_name);
    ~Replay();
    Replay(const Replay&) = delete;
    Replay& operator=(const Replay&) = delete;

    // Where the replay stands on the game's clock, and where it ends (the time of its last
    // line). Nothing runs past the end.
    runtime::Ms now() const { return session_.now(); }
    runtime::Ms end() const { return end_; }
    bool at_end() const { return now() >= end_ && next_ == lines_.size(); }

    // Plays on up to `t` (at most the end): the session's ticks and every line due by then.
    void run_until(runtime::Ms t);
    // The time of the next line still to come, if any.
    std::optional<runtime::Ms> next_line_due() const;
    // Goes to `t` (clamped to the start and the end), back or forth: the last snapshot before
    // it, then play up to it. Tells the screens' observers as a restore does; no listener.
    void seek(runtime::Ms t);

    // The `expect` lines: how many, how many judged missed, and the first miss as the runner
    // words it ("FILE:LINE: expected NAME VALUE, got ACTUAL").
    struct Verdict {
        int expectations = 0;
        int missed = 0;
        std::string first_miss;
    };
    Verdict verdict() const;

    // What the kept snapshots take, and how many there are and how far apart.
    std::size_t snapshot_bytes() const;
    std::size_t snapshot_count() const { return kept_.size(); }
    runtime::Ms snapshot_gap() const { return gap_; }

private:
    struct Line {
        runtime::Ms time = 0;
        int number = 0;
        std::string text;
        bool expect = false;
    };
    struct Kept {
        runtime::Ms at = 0;
        std::size_t next = 0;  // the first line still to come
        session::Snapshot snapshot;
    };
    Replay(session::Session& session, std::string file_name, std::vector<Line> lines);
    // Plays the whole replay through once, keeping snapshots; the message for a bad line.
    std::optional<std::string> play_through();
    void keep_snapshot();
    bool run_line(std::size_t index);

    session::Session& session_;
    std::string file_name_;
    std::vector<Line> lines_;
    runtime::Ms end_ = 0;
    std::size_t next_ = 0;
    std::ostringstream said_;  // what the runner says of the lines run
    scenario::LineRunner runner_;
    std::vector<Kept> kept_;
    runtime::Ms gap_ = kFirstSnapshotGap;
    // Each expect line's verdict, by line: the miss in the runner's words, or empty.
    std::vector<std::optional<std::string>> misses_;
};

}  // namespace replay
