// Training's saved state and dummy together, as the player works them: save the fight, put it
// back, record player 2, play the recording from the saved fight once or in a loop. Each step
// says what came of it in the game's words ("State saved", "No state saved: F7 saves one"), and
// whether the game went back in time, so that a front end can set its clock and show the whole
// game afresh. The game goes back only to the saved state; while the dummy plays, player 2 is
// the dummy's: the computer lets go of it.
#pragma once

#include <functional>
#include <string>

#include "frontend/session/session.h"
#include "frontend/training/dummy.h"
#include "frontend/training/save_slot.h"

namespace training {

class Training {
public:
    explicit Training(screens::Program& program) : dummy_(program) {}

    struct Outcome {
        std::string news;        // what to tell the player; empty when the caption says it all
        bool went_back = false;  // the saved state was put back
    };

    Outcome save(session::Session& session);
    // Back to the saved fight; a recording under way ends first, and a dummy that plays
    // starts its round again.
    Outcome restore(session::Session& session);
    // Starts recording player 2 (a dummy that plays stops), or ends the recording under way.
    Outcome record(session::Session& session);
    // Plays the recording from the saved fight, once or in a loop; or stops a dummy that plays.
    Outcome play(session::Session& session, bool loop);

    // When the dummy next acts.
    std::optional<runtime::Ms> next_due() const { return dummy_.next_due(); }
    // Runs the session up to `t` with the dummy's keys; at the end of a loop's round the saved
    // fight comes back and the round starts again, and the session stops there. Returns
    // whether the game went back.
    bool run_until(session::Session& session, runtime::Ms t);

    // What the dummy is doing ("Recording player 2", "Dummy: playing, loop"), or nothing.
    std::string doing() const { return dummy_.caption(); }

    // Called just before the saved state is put back.
    std::function<void()> before_going_back;

    const Dummy& dummy() const { return dummy_; }
    const SaveSlot& slot() const { return slot_; }

private:
    // Puts the saved fight back; false when there is none.
    bool back_to_saved(session::Session& session);
    void start_playing(session::Session& session, bool loop);

    Dummy dummy_;
    SaveSlot slot_;
};

// "1.0 s": tenths of a second.
std::string seconds_text(runtime::Ms ms);

}  // namespace training
