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
    runtime::Ms now() const override { return started_.elapsed() + stopped_for(); }

    // A developer switch for measuring a long stop without waiting for it, off by default:
    // with BRAWLBO2_STOP_COUNTS_AS=SECONDS in the environment, each SIGCONT (the process goes
    // on after a SIGSTOP) moves the wall clock on by that many seconds, as if the stop had
    // lasted that long (1 second to a year; another value is said on standard error and
    // changes nothing). Call once at start.
    static void follow_stop_switch();

private:
    // How far SIGCONTs have moved the clock on, in milliseconds.
    static runtime::Ms stopped_for();

    QElapsedTimer started_;
};

}  // namespace frontend
