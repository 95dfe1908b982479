#include "frontend/replay/keeper.h"

#include "frontend/scenario/names.h"

namespace replay {

Keeper::Keeper(session::Session& session)
    : session_(session), recording_(std::make_unique<scenario::Recording>(session, text_)) {}

Keeper::~Keeper() = default;

std::string Keeper::so_far() {
    if (stopped_) return *stopped_;
    // A key-down still waiting for its edit is written as the key-down it is: the edit, if it
    // comes in this millisecond, follows as one of its own.
    recording_->settle();
    std::string text = text_.str();
    const runtime::Ms at = session_.now();
    for (const auto& [name, value] : scenario::Names(session_).dump())
        text += std::to_string(at) + " expect " + name + ' ' + value + '\n';
    return text;
}

runtime::Ms Keeper::end() const {
    return stopped_ ? stopped_at_ : session_.now();
}

void Keeper::stop_before_going_back() {
    if (stopped_) return;
    stopped_at_ = session_.now();
    stopped_ = so_far();
    recording_.reset();
    text_.str({});
}

std::size_t Keeper::bytes() const {
    return stopped_ ? stopped_->size() : text_.view().size();
}

}  // namespace replay
