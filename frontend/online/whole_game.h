// The whole game of a session saved, put back and described, in one place for online play:
// the session's own snapshot (the game, the held keys and their repeats, the caret, the pads'
// highlights).
#pragma once

#include "frontend/session/session.h"
#include "frontend/session/snapshot.h"

namespace online {

using WholeGame = session::Snapshot;

inline void save(const session::Session& session, WholeGame& into) {
    session.save(into);
}
inline void restore(session::Session& session, const WholeGame& saved) {
    session.restore(saved);
}
inline void describe(const session::Session& session, runtime::StateVisitor& visitor) {
    session.describe(visitor);
}

}  // namespace online
