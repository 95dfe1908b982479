// Who can act first after a judged blow, and by how many milliseconds: the frame advantage of
// the attacker on a hit, on a blocked blow, or after a miss.
//
// A fighter can act once it shows a standing frame again: from then on its keys walk, guard
// and attack. A fighter that holds its guard can act at once, since its guard key lets the
// guard drop at any moment. Everything is read from the fighter's one reading
// (fighters/reading.h): the tick that stands it up again, as the frame table and its timers
// say, if nothing else cuts in.
#pragma once

#include <array>
#include <optional>

#include "fighters/battle_form.h"

namespace training {

struct Advantage {
    fighters::PlayerNo attacker = fighters::PlayerNo::One;
    std::array<runtime::Ms, 2> acts_at{};  // when each player can act, by player
    std::optional<fighters::PlayerNo> first =
        std::nullopt;    // none when both can act at the same moment
    runtime::Ms by = 0;  // how long before the other
    friend bool operator==(const Advantage&, const Advantage&) = default;

    // The attacker's advantage: positive when it can act first.
    runtime::Ms of_attacker() const;
};

// When player `player` can act, read at `now`: now for a fighter that stands or holds its
// guard; none for one no tick will stand up again.
std::optional<runtime::Ms> acts_at(fighters::BattleForm& b, fighters::PlayerNo player,
                                   runtime::Ms now);

// The advantage of `attacker` read at `now`, right after its blow was judged. None when a
// fighter shows a frame no tick will end.
std::optional<Advantage> advantage_now(fighters::BattleForm& b, fighters::PlayerNo attacker,
                                       runtime::Ms now);

}  // namespace training
