// Where the live game reads the time. The game's virtual clock follows the wall clock
// (virtual milliseconds = wall milliseconds since start); tests hand in a clock they move.
#pragma once

#include <QElapsedTimer>

#include "runtime/timer.h"

namespace frontend {

class Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds since the game started.
    virtual runtime::Ms now() const = 0;
};

class WallClock : public Clock {
public:
    WallClock() { started_.start(); }
    runtime::Ms now() const override { return started_.elapsed(); }

private:
    QElapsedTimer started_;
};

}  // namespace frontend
