/*
 * Builds the computer's view only from what the battle form draws: each fighter's picture read
 * through the frame table, its left edge and the width of its health bar.
 */
#include "frontend/computer/sight.h"

namespace computer {

using fighters::PlayerNo;

Sight::Sight(const screens::Program& program) : battle_(program.battle) {}

FighterSeen Sight::look_at(PlayerNo player) const {
    bool one = player == PlayerNo::One;
    const runtime::Image& fighter = one ? battle_.Player1 : battle_.Player2;
    const runtime::Shape& bar = one ? battle_.Player1HealthBar : battle_.Player2HealthBar;
    return FighterSeen{battle_.shown(fighter.picture()), fighter.left(), bar.width()};
}

Scene Sight::look(runtime::Ms now) const {
    return Scene{now, {look_at(PlayerNo::One), look_at(PlayerNo::Two)}};
}

}  // namespace computer
