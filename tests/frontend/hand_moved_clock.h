// The wall clock of the live game's tests: it stands until the test moves it.
#pragma once

#include "frontend/qt/clock.h"

class HandMovedClock : public frontend::Clock {
public:
    runtime::Ms now() const override { return now_; }
    void set(runtime::Ms t) { now_ = t; }

private:
    runtime::Ms now_ = 0;
};
