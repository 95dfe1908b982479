// The wall clock of the live game's tests: it stands until the test moves it, and the way a
// test moves it with the live driver.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>

#include "frontend/qt/clock.h"
#include "frontend/qt/live_driver.h"

class HandMovedClock : public frontend::Clock {
public:
    runtime::Ms now() const override { return now_; }
    void set(runtime::Ms t) { now_ = t; }

private:
    runtime::Ms now_ = 0;
};

// Lets the driver sleep and wake as it planned up to `wall` on the wall clock, then brings it to
// `wall`, as the wall clock and the wake-up timer would. A driver that keeps waking at one
// moment fails the test instead of hanging it.
inline void run_driver_to(frontend::LiveDriver& driver, HandMovedClock& clock, runtime::Ms wall) {
    int again = 0;  // wake-ups at the same moment in a row
    while (auto wake = driver.planned_wake()) {
        if (*wake > wall) break;
        again = *wake <= clock.now() ? again + 1 : 0;
        if (again > 100) {
            ADD_FAILURE() << "the driver wakes again and again at " << *wake;
            break;
        }
        clock.set(std::max(*wake, clock.now()));
        driver.wake();
    }
    clock.set(wall);
    driver.wake();
}
