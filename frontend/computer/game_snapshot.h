// The whole game in one snapshot: the program (the runtime and every variable) and the
// computer players (runtime/snapshot.h tells what is state and what is not). A front end that
// keeps state of its own that decides the game's future (held keys that repeat, a pad's
// highlight) keeps its parts beside this one in a snapshot of its own, saves and restores them
// with it and describes them after it.
#pragma once

#include <cstddef>

#include "frontend/computer/computer.h"
#include "runtime/snapshot.h"
#include "screens/program.h"

namespace computer {

struct GameSnapshot {
    screens::ProgramSnapshot program;
    Computer::Snapshot computer;

    // The memory it takes, every text counted in full.
    std::size_t bytes() const { return program.bytes() + sizeof(computer); }
};

// Reuses the buffers `into` has (a ring of snapshots saves without allocating).
inline void save(const screens::Program& program, const Computer& computer, GameSnapshot& into) {
    program.save(into.program);
    computer.save(into.computer);
}

// Puts the game back as it was saved and tells the screens' observers; fires no handler and
// presses nothing. The scheduler's memory of quiet ticks is left as it is.
inline void restore(screens::Program& program, Computer& computer, const GameSnapshot& snapshot) {
    program.restore(snapshot.program);
    computer.restore(snapshot.computer);
}

// The whole state field by field: the program's, then the computer players'.
inline void describe(const screens::Program& program, const Computer& computer,
                     runtime::StateVisitor& visitor) {
    program.describe(visitor);
    computer.describe(visitor);
}
// The clockwork alone (runtime/snapshot.h): the computer's state changes only when it moves.
inline void describe_clockwork(const screens::Program& program, const Computer&,
                               runtime::StateVisitor& visitor) {
    program.describe_clockwork(visitor);
}

}  // namespace computer
