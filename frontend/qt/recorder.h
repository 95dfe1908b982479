// BRAWLBO2_RECORD=FILE: every input that reached the game is written to FILE as a scenario
// script, at its millisecond on the game's clock (scenario/recording.h), and when the game ends
// (a window closed, SIGTERM, SIGINT) the state it ended in: `brawlbo2-scenario FILE` plays the
// same game and checks that it ends the same way. Without the switch nothing is written.
#pragma once

#include <fstream>
#include <memory>
#include <ostream>

#include "frontend/scenario/recording.h"
#include "frontend/session/session.h"

namespace frontend {

class Recorder {
public:
    // Records to the file the switch names, if it names one that can be written (else says so
    // on stderr and records nothing).
    explicit Recorder(session::Session& session);
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    // Records the play from now on to `out`, as the switch does to its file.
    void record_to(std::ostream& out);
    // The recording, while one is made.
    scenario::Recording* recording() { return recording_.get(); }
    // The game ends: the recording, if any, is completed and its file closed.
    void finish();
    // The game is about to go back in time (training put a saved state back), which a script
    // cannot play: the recording, if any, is completed here and no more is written; stderr
    // says so.
    void end_before_going_back();

private:
    session::Session& session_;
    std::ofstream file_;  // only with the switch
    std::unique_ptr<scenario::Recording> recording_;
};

}  // namespace frontend
