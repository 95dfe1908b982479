// Training's saved state: the whole fight as it stood when the player saved it (the session's
// snapshot: the game, the computer players and what the session holds), to go back to as
// often as the player likes. The keys held when it was saved are not kept, and none held now
// stays held: a fight put back starts with every key let go, and a person presses again what
// they mean to hold. The pads stay connected as they are, whatever they were at the save.
#pragma once

#include <optional>

#include "frontend/session/session.h"
#include "frontend/session/snapshot.h"

namespace training {

class SaveSlot {
public:
    bool empty() const { return !saved_at_; }
    // The game's time the state was saved at.
    std::optional<runtime::Ms> saved_at() const { return saved_at_; }

    // Keeps the session as it stands now, in place of what was kept.
    void save(const session::Session& session);
    // Puts the session back as it was saved; false, and nothing changes, when nothing is.
    bool restore(session::Session& session) const;

private:
    session::Snapshot snapshot_;
    std::optional<runtime::Ms> saved_at_;
};

}  // namespace training
