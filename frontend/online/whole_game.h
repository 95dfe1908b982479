// The whole game of a session saved, put back and described, in one place for online play.
// The session's own keys held and their repeats are not in it yet: until the session saves
// them, online inputs go through pads' presses whose held walks the rollback cannot restore.
#pragma once

#include "frontend/computer/game_snapshot.h"
#include "frontend/session/session.h"

namespace online {

struct WholeGame {
    computer::GameSnapshot game;
};

inline void save(const session::Session& session, WholeGame& into) {
    computer::save(session.program(), session.computer(), into.game);
}
inline void restore(session::Session& session, const WholeGame& saved) {
    computer::restore(session.program(), session.computer(), saved.game);
}
inline void describe(const session::Session& session, runtime::StateVisitor& visitor) {
    computer::describe(session.program(), session.computer(), visitor);
}

}  // namespace online
