// BRAWLBO2_RECORD=FILE: every input that reached the game is written to FILE as a scenario
// script, at its millisecond on the game's clock (scenario/recording.h), and when the game ends
// (a window closed, SIGTERM, SIGINT, SIGHUP) the state it ended in: `brawlbo2-scenario FILE`
// plays the same game and checks that it ends the same way. Without the switch nothing is
// written.
//
// The file is written as the game goes: each input as it comes (a click that changes the
// screen among them), and at least once a second what waits (a key-down whose edit has not
// come yet), so a game that dies leaves its play behind. The file is opened without waiting (a
// named pipe that nothing reads is refused) and never waited on; what goes wrong with it is
// said once on standard error and handed to `on_trouble`, and the game plays on.
#pragma once

#include <QTimer>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "frontend/outside/complaints.h"
#include "frontend/outside/files.h"
#include "frontend/scenario/recording.h"
#include "frontend/session/session.h"

namespace frontend {

class Recorder {
public:
    // Records to the file the switch names, if it names one that can be written (else says so
    // on stderr and records nothing).
    explicit Recorder(session::Session& session,
                      outside::Complaints complaints = outside::Complaints());
    ~Recorder();
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    // Records the play from now on to `out`, as the switch does to its file.
    void record_to(std::ostream& out);
    // The recording, while one is made.
    scenario::Recording* recording() { return recording_.get(); }
    // The game ends: the recording, if any, is completed and its file closed.
    void finish();
    // Hands the file what waits (a key-down whose millisecond is past); the recorder does it
    // every kFlushEveryMs while it records to a file.
    void flush();
    const QTimer& flusher() const { return flusher_; }

    // What went wrong with the file, in one short line ("the recording stopped: No space left
    // on device"), or nothing while all is well.
    std::optional<std::string> trouble() const;
    // Called once when the file's first error comes (after the line on standard error).
    std::function<void(const std::string&)> on_trouble;

    static constexpr int kFlushEveryMs = 1000;

private:
    session::Session& session_;
    std::unique_ptr<outside::StreamingFile> file_;  // only with the switch
    std::unique_ptr<scenario::Recording> recording_;
    QTimer flusher_;  // runs only while a file is recorded to
};

}  // namespace frontend
