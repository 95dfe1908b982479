#include "frontend/computer/sight.h"

namespace computer {

using fighters::PlayerNo;

Sight::Sight(const screens::Program& program) : battle_(program.battle) {
    // Every picture of the book, recognised once: a frame of a character's sheet means what
    // the frame table says; anything else (a portrait, no picture) is not a fighter's frame.
    const runtime::PictureBook& book = program.runtime.pictures();
    by_handle_.resize(std::size_t(book.size()) + 1);
    for (std::uint32_t handle = 1; handle <= book.size(); ++handle) {
        auto name = book.name_of(runtime::Picture{handle});
        if (!name) continue;
        for (fighters::Character c : fighters::kAllCharacters) {
            if (book.group_name(name->group) != fighters::info(c).sheet) continue;
            if (auto meaning = fighters::meaning_of(c, name->index))
                by_handle_[handle] = Recognised{true, c, *meaning};
        }
    }
}

FighterSeen Sight::look_at(PlayerNo player) const {
    bool one = player == PlayerNo::One;
    const runtime::Image& fighter = one ? battle_.Player1 : battle_.Player2;
    const runtime::Shape& bar = one ? battle_.Player1HealthBar : battle_.Player2HealthBar;
    FighterSeen seen;
    seen.left = fighter.left();
    seen.bar = bar.width();
    std::uint32_t handle = fighter.picture().handle;
    if (handle < by_handle_.size() && by_handle_[handle].known) {
        const Recognised& r = by_handle_[handle];
        seen.known = true;
        seen.who = r.who;
        seen.frame = r.frame;
    }
    return seen;
}

Scene Sight::look(runtime::Ms now) const {
    return Scene{now, {look_at(PlayerNo::One), look_at(PlayerNo::Two)}};
}

}  // namespace computer
