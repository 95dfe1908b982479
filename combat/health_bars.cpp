/*
 * Each call sets both green bars to their player's health, floored at zero, then shrinks each
 * trailing bar by kTrailDrainPerTick while it is still wider than its green bar.
 */
#include "combat/health_bars.h"

#include <algorithm>

#include "fighters/rules.h"

namespace combat {

using namespace fighters;

void HealthBarUpdater(BattleForm& b) {
    for (PlayerNo p : fighters::kPlayers) {
        Side& s = b.side(p);
        s.health_bar.set_width(std::max<int>(s.health, 0));
    }
    for (PlayerNo p : fighters::kPlayers) {
        Side& s = b.side(p);
        if (s.trailing_bar.width() > s.health_bar.width())
            s.trailing_bar.set_width(s.trailing_bar.width() - kTrailDrainPerTick);
    }
}

}  // namespace combat
