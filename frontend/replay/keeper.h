// The session kept as it goes, for a player who asks to save it (Ctrl+S in the live game):
// every input that reached the game, in memory, in the words of the recording
// (scenario/recording.h), which is what a replay file holds. It costs a line of text an input
// and writes nothing anywhere; only `so_far` hands the session out, as the text of a replay:
// its inputs, then the state the game stands in at the present moment as `expect` lines, so
// that the replay ends where the session stood and checks that it does.
//
// A script cannot play the game going back in time (training putting a saved state back): the
// keeper then keeps the session up to that moment and nothing after it.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "frontend/scenario/recording.h"
#include "frontend/session/session.h"

namespace replay {

class Keeper {
public:
    // Keeps every input of `session` from now on; the session must outlive the keeper.
    explicit Keeper(session::Session& session);
    ~Keeper();
    Keeper(const Keeper&) = delete;
    Keeper& operator=(const Keeper&) = delete;

    // The session so far as the text of a replay file, its state at the present moment checked
    // at its end; after the game went back in time, the session up to there.
    std::string so_far();
    // The moment the kept session ends: the present moment, or the moment it stopped.
    runtime::Ms end() const;
    // The game is about to go back in time: the session is kept up to now, and no more.
    void stop_before_going_back();
    bool stopped() const { return stopped_.has_value(); }
    // What the inputs kept take, in bytes.
    std::size_t bytes() const;

private:
    session::Session& session_;
    std::ostringstream text_;
    std::unique_ptr<scenario::Recording> recording_;
    std::optional<std::string> stopped_;  // the replay as it was when the game went back
    runtime::Ms stopped_at_ = 0;
};

}  // namespace replay
