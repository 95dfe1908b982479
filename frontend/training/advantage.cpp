/*
 * Finds when each fighter can act from its reading and compares the two times to give who acts
 * first and by how much.
 */
#include "frontend/training/advantage.h"

#include "fighters/reading.h"

namespace training {

using fighters::PlayerNo;

runtime::Ms Advantage::of_attacker() const {
    // Defender's time less the attacker's: an attacker free at 1000 ms and a defender at 1150 ms
    // gives +150.
    PlayerNo defender = attacker == PlayerNo::One ? PlayerNo::Two : PlayerNo::One;
    return acts_at[std::size_t(defender)] - acts_at[std::size_t(attacker)];
}

std::optional<runtime::Ms> acts_at(fighters::BattleForm& b, PlayerNo player, runtime::Ms now) {
    fighters::Reading r = fighters::read_fighter(b, player);
    if (r.shown.standing() || r.action.activity == fighters::Activity::Block) return now;
    return r.stands_at;
}

std::optional<Advantage> advantage_now(fighters::BattleForm& b, PlayerNo attacker,
                                       runtime::Ms now) {
    Advantage a;
    a.attacker = attacker;
    for (PlayerNo p : fighters::kPlayers) {
        std::optional<runtime::Ms> at = acts_at(b, p, now);
        // One fighter that no tick will stand up again makes the whole advantage none.
        if (!at) return std::nullopt;
        a.acts_at[std::size_t(p)] = *at;
    }
    runtime::Ms one = a.acts_at[0], two = a.acts_at[1];
    // With equal times `first` stays empty and `by` stays 0.
    if (one != two) {
        a.first = one < two ? PlayerNo::One : PlayerNo::Two;
        a.by = one < two ? two - one : one - two;
    }
    return a;
}

}  // namespace training
