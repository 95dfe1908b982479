// The rollback check: random play that keeps going back. Every few simulated milliseconds the
// game is put back to a snapshot taken up to half a second earlier and run forward again with
// the same input, and at every millisecond of the way its whole state, hidden state included
// (the timers' due times, the change counter, the computer's mind and random source), must
// digest to what it was the first time. The first millisecond where it does not names the
// first field that differs ("P1Kick.Due: 1234 in play that never went back, 1200 after going
// back"). Play that goes back this way is what online play with rollback does many times a
// second; a field a snapshot leaves out shows here within a few milliseconds.
//
// The play is random play's (generator.h, with the computer's part), without the watch of
// rules (the watch keeps its own memory of the fight, which going back would leave behind),
// on a whole session with a person's hands on it: some of the players' keys are held on the
// keyboard and let go later, repeating meanwhile, some come from the players' pads (held
// walks repeat too, pads come and go), and the key box's caret moves now and then, so the
// session's own state (the held keys, the caret, the pads) goes back and on with the game.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "frontend/random_play/random_play.h"
#include "frontend/session/session.h"
#include "frontend/session/snapshot.h"
#include "runtime/state_digest.h"

namespace reliability {

// A rollback goes back k ms, k drawn from 0 to `deepest` (a short way more often than a long
// one: k is `deepest` times the product of two draws from 0 to 1, a quarter of it on average),
// to the last snapshot taken by then.
struct RollbackOptions {
    std::uint64_t seed = 1;  // of the moments of the snapshots and of the rollbacks
    runtime::Ms deepest = 500;
    runtime::Ms snapshot_gap = 16;  // a snapshot at most this many ms after the last
    runtime::Ms rollback_gap = 40;  // a rollback at most this many ms after the last
    int cold_percent = 25;          // restores after which the quiet-tick memory starts empty
};

// Where play that went back parted from play that never did.
struct Divergence {
    runtime::Ms at = 0;              // the first millisecond whose state differs
    runtime::Ms restored = 0;        // the moment of the snapshot restored
    runtime::Ms rolled_back_at = 0;  // where play stood when it went back
    std::string field;               // the first field that differs, "P1Kick.Due"
    std::string straight;            // its value in play that never went back
    std::string rolled;              // its value after going back

    // "at 1234 ms, after going back from 1300 ms to 1100 ms: P1Kick.Due is 1200, not 1234"
    std::string message() const;
};

struct RollbackFigures {
    runtime::Ms simulated_ms = 0;  // straight on
    runtime::Ms replayed_ms = 0;   // run again after going back
    std::uint64_t rollbacks = 0;
    std::uint64_t cold_rollbacks = 0;  // with the quiet-tick memory forgotten
    std::uint64_t snapshots = 0;
    std::uint64_t comparisons = 0;  // states compared with the first time's

    RollbackFigures& operator+=(const RollbackFigures& other);
};

struct RollbackResult {
    RollbackFigures figures;
    std::optional<Divergence> divergence;  // play stops at the first
};

// How the check puts a snapshot back; by default Session::restore. Tests hand it a restore
// that leaves something behind, to see the check catch it.
using Restorer = std::function<void(session::Session&, const session::Snapshot&)>;

// Plays the events (in time order) on a fresh session, with a person's hands drawn from
// `options.seed` and the computer playing the fighters `side` gives it, going back and forward
// as `options` says.
RollbackResult check_rollback(const std::vector<Event>& events, const ComputerSide& side,
                              const RollbackOptions& options, const Restorer& restore = {});

// The play check_rollback plays, straight on up to `until`, as a scenario script recorded from
// the session (scenario/recording.h), ending with every name's value then: the runner plays
// it again and finds that state. `heading` goes first, as comment lines.
std::string rollback_script(const std::vector<Event>& events, const ComputerSide& side,
                            const RollbackOptions& options, runtime::Ms until,
                            const std::string& heading);

// The whole state as lines by name, and its digest.
runtime::StateLines::Lines deep_state_lines(const session::Session& session);
std::uint64_t deep_state_hash(const session::Session& session);

struct RollbackReport {
    RollbackFigures figures;
    std::uint64_t sessions = 0;
    struct Fault {
        std::uint64_t session = 0;
        Divergence divergence;
        std::vector<Event> events;  // the whole session's play
        ComputerSide computer;
        RollbackOptions rollback;  // its hands and its goings back
        std::string message;       // names the seed, the session and the divergence
    };
    std::optional<Fault> fault;
    std::vector<Event> last_session;  // without a fault
    ComputerSide last_computer;
    RollbackOptions last_rollback;
};

// Sessions of random play (those run() plays for the same options), each checked going back,
// until `hours` are simulated or up to the first divergence.
RollbackReport run_rollback(const RunOptions& options, const Restorer& restore = {});

}  // namespace reliability
