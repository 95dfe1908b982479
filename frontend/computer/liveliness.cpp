/*
 * Feeds a computer player's idle watch one look at a time; only free-standing frames on the battle
 * screen lengthen the stretch.
 */
#include "frontend/computer/liveliness.h"

#include <algorithm>

namespace computer {

using fighters::Pose;

void Liveliness::look(runtime::Ms now, bool on_battle_screen, const FighterSeen& fighter) {
    // The first look after a restart adds nothing: there is no earlier look.
    runtime::Ms since = last_ ? now - *last_ : 0;
    // Set before the screen check, so time spent away from the battle screen is never added later.
    last_ = now;
    if (!on_battle_screen || !fighter.known) return;
    switch (fighter.pose()) {
        case Pose::Step:
        case Pose::Punch:
        case Pose::Kick:
        case Pose::Block:
            idle_ = 0;
            return;
        case Pose::Stand:
        case Pose::Sway:
            idle_ += since;
            longest_ = std::max(longest_, idle_);
            return;
        default:
            return;  // hurt or knocked down: nothing it could do
    }
}

}  // namespace computer
