// A watch on a computer player, from the outside: how long its fighter has stood (on its Stand
// and Sway frames, free to act) since it last did anything of its own: a step, a blow or a
// guard. Time hurt or knocked down does not count, nor time away from the battle screen. A
// computer that walks into the stage's end for ever (the walk shows no step there) or stands
// still while it is hit runs this up.
#pragma once

#include "frontend/computer/sight.h"

namespace computer {

class Liveliness {
public:
    // Looks at the fighter at `now`; `on_battle_screen` says whether the fight is shown.
    void look(runtime::Ms now, bool on_battle_screen, const FighterSeen& fighter);
    // Starts over (a new fight).
    void restart() {
        last_.reset();
        idle_ = 0;
    }

    // How long it has gone without an action of its own, up to the last look.
    runtime::Ms idle() const { return idle_; }
    // The longest such stretch seen.
    runtime::Ms longest() const { return longest_; }

private:
    std::optional<runtime::Ms> last_;
    runtime::Ms idle_ = 0;
    runtime::Ms longest_ = 0;
};

}  // namespace computer
