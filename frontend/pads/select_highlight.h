// Where each player's pad points on the select screen: at one of the player's own five
// portraits, Man to Slime from left to right. Left and right step along the row and go round
// at its ends; each visit starts on the player's current character.
#pragma once

#include <array>

#include "fighters/roster.h"
#include "frontend/pads/player_input.h"

namespace pads {

class SelectHighlight {
public:
    void start(fighters::PlayerNo player, int character) {
        bool known = character >= 0 && character < fighters::kCharacterCount;
        at_[std::size_t(player)] = known ? character : 0;
    }
    // A walk action moves the player's highlight one portrait that way.
    void step(fighters::PlayerNo player, Action way) {
        int& at = at_[std::size_t(player)];
        at = (at + (way == Action::WalkLeft ? -1 : 1) + fighters::kCharacterCount) %
             fighters::kCharacterCount;
    }
    fighters::Character at(fighters::PlayerNo player) const {
        return fighters::Character(at_[std::size_t(player)]);
    }

private:
    std::array<int, 2> at_{};
};

}  // namespace pads
