/*
 * Records a session's play when the record switch names a file. The constructor opens the file,
 * reroutes its errors to on_trouble, starts a scenario recording on its stream and a one-second
 * flush timer. finish stops the timer, completes the recording and then closes the file.
 */
#include "frontend/qt/recorder.h"

#include <utility>

#include "frontend/outside/switches.h"

namespace frontend {

Recorder::Recorder(session::Session& session, outside::Complaints complaints) : session_(session) {
    auto path = outside::Switches(complaints).record();
    if (!path) return;
    file_ = outside::StreamingFile::open(*path, "the recording", complaints);
    if (!file_) return;
    // The file's own handler is moved into the new one and called first, so the line on standard
    // error comes before on_trouble receives trouble()'s text.
    file_->on_error = [this, say = std::move(file_->on_error)](const std::string& error) {
        if (say) say(error);
        if (on_trouble) on_trouble(*trouble());
    };
    record_to(file_->stream());
    flusher_.setInterval(kFlushEveryMs);
    QObject::connect(&flusher_, &QTimer::timeout, [this] { flush(); });
    flusher_.start();
}

Recorder::~Recorder() = default;

void Recorder::record_to(std::ostream& out) {
    recording_ = std::make_unique<scenario::Recording>(session_, out);
}

void Recorder::flush() {
    if (recording_ && !recording_->finished()) recording_->flush();
}

// The timer stops first so no flush runs between finishing the recording and closing its file.
void Recorder::finish() {
    flusher_.stop();
    if (recording_) recording_->finish();
    if (file_) file_->close();
}

std::optional<std::string> Recorder::trouble() const {
    if (!file_ || !file_->error()) return std::nullopt;
    return "the recording stopped: " + *file_->error();
}

}  // namespace frontend
