// Player 1's punch and kick: the actions these tests rebind most.
#pragma once

#include "frontend/controls/bindings.h"

inline constexpr controls::Slot kP1Punch{fighters::PlayerNo::One, controls::Action::Punch};
inline constexpr controls::Slot kP1Kick{fighters::PlayerNo::One, controls::Action::Kick};
