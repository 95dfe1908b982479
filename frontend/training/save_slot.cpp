/*
 * Keeps one session snapshot, stamped with the game time and stripped of held keys, and puts it
 * back with each pad's connection unchanged.
 */
#include "frontend/training/save_slot.h"

#include <array>

namespace training {

using fighters::PlayerNo;

void SaveSlot::save(const session::Session& session) {
    session.save(snapshot_);
    snapshot_.held.keys.clear();
    saved_at_ = session.now();
}

bool SaveSlot::restore(session::Session& session) const {
    if (!saved_at_) return false;
    // Read before restore overwrites them, so the loop below can reset any pad the snapshot
    // changed.
    std::array<bool, 2> connected = {session.pad_connected(PlayerNo::One),
                                     session.pad_connected(PlayerNo::Two)};
    session.restore(snapshot_);
    for (PlayerNo p : fighters::kPlayers)
        if (session.pad_connected(p) != connected[std::size_t(p)])
            session.pad(p, connected[std::size_t(p)]);
    return true;
}

}  // namespace training
