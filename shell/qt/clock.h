// Where the live game reads the time. The game's virtual clock follows the wall clock
// (virtual milliseconds = wall milliseconds since start); tests hand in a clock they move.
#pragma once

#include <QElapsedTimer>

#include "shell/core/timer.h"

namespace frontend {

class Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds since the game started.
    virtual core::Ms now() const = 0;
};

class WallClock : public Clock {
public:
    WallClock() { started_.start(); }
    core::Ms now() const override { return started_.elapsed(); }

private:
    QElapsedTimer started_;
};

}  // namespace frontend
