#include "frontend/qt/recorder.h"

#include <cstdio>
#include <string>

#include "frontend/qt/switches.h"

namespace frontend {

Recorder::Recorder(session::Session& session) : session_(session) {
    const std::string path = record_switch();
    if (path.empty()) return;
    file_.open(path);
    if (file_)
        record_to(file_);
    else
        std::fprintf(stderr, "brawlbo2: cannot write the recording %s\n", path.c_str());
}

void Recorder::record_to(std::ostream& out) {
    recording_ = std::make_unique<scenario::Recording>(session_, out);
}

void Recorder::finish() {
    if (recording_) recording_->finish();
    if (file_.is_open()) file_.close();
}

void Recorder::end_before_going_back() {
    if (!recording_) return;
    finish();
    recording_.reset();
    std::fprintf(stderr,
                 "brawlbo2: the recording of play ends here: a saved state was put back, which a "
                 "script cannot play\n");
}

}  // namespace frontend
