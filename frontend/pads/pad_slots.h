// Which pad drives which player. The first pad connected drives player 1 and the second
// player 2. A player's slot remembers the pad that last held it, so a pad that drops out and
// comes back takes its player again, also when the other pad came back first. A further pad
// waits: it takes a free slot only when it is used, so that a spare pad lying about does not
// take the place of a wireless pad that dropped out for a moment.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "fighters/roster.h"

namespace pads {

class PadSlots {
public:
    // A pad was connected: the player it drives from now on, if a slot is free for it.
    std::optional<fighters::PlayerNo> connect(int pad, const std::string& identity);
    // A waiting pad was used: the first free player, if any.
    std::optional<fighters::PlayerNo> claim(int pad, const std::string& identity);
    // A pad went away: the player it drove, if any. The slot keeps its memory of the pad.
    std::optional<fighters::PlayerNo> disconnect(int pad);

    std::optional<fighters::PlayerNo> player_of(int pad) const;
    std::optional<int> pad_of(fighters::PlayerNo player) const;

private:
    struct Slot {
        std::optional<int> pad;  // the pad that holds the slot now
        std::string remembers;   // the identity of the pad that held it last; empty: none yet
    };
    std::optional<fighters::PlayerNo> take(std::size_t slot, int pad, const std::string& identity);

    std::array<Slot, 2> slots_;  // player 1's, player 2's
};

}  // namespace pads
