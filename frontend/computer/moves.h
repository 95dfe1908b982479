// What the computer knows of the game's timing, all of it read from the frame table and the
// game's numbers: how long each character's blows take from the key to their judgement and
// back to standing, how long a step and a fall last. A person learns these by playing.
#pragma once

#include <optional>

#include "fighters/reading.h"
#include "fighters/roster.h"
#include "fighters/rules.h"

namespace computer {

struct Blow {
    fighters::Attack attack = fighters::Attack::Punch;
    int interval = 0;  // ms from one frame to the next (and from the key to the first)
    fighters::AttackFrames frames;
    fighters::Reaction reaction = fighters::Reaction::HighHurt;

    // From the frame at `place` (-1: from the key) to the tick that shows the hit frame and
    // judges the blow, and to the tick that shows the Stand frame again.
    int hit_ms(int place = -1) const { return frames.ticks_to_hit(place) * interval; }
    int recover_ms(int place = -1) const { return frames.ticks_to_stand(place) * interval; }
};

inline Blow blow_of(fighters::Character c, fighters::Attack a, fighters::PlayerNo p) {
    const fighters::CharacterInfo& info = fighters::info(c);
    return Blow{a, info.attack_ms(a, p), info.right.attack(a), info.reaction(a)};
}

// The blow that is judged soonest after its key (the punch when both are as quick).
inline Blow fastest_blow(fighters::Character c, fighters::PlayerNo p) {
    Blow punch = blow_of(c, fighters::Attack::Punch, p);
    Blow kick = blow_of(c, fighters::Attack::Kick, p);
    return kick.hit_ms() < punch.hit_ms() ? kick : punch;
}

// The blow that knocks the other fighter down, if the character has one (the quicker one
// when both do).
inline std::optional<Blow> knockdown_blow(fighters::Character c, fighters::PlayerNo p) {
    std::optional<Blow> found;
    for (fighters::Attack a : {fighters::Attack::Punch, fighters::Attack::Kick}) {
        Blow b = blow_of(c, a, p);
        if (b.reaction == fighters::Reaction::Fall && (!found || b.hit_ms() < found->hit_ms()))
            found = b;
    }
    return found;
}

// A step: two walk ticks of one walk step each; the fighter is free again one standing check
// after the second.
inline constexpr int kStepMs = 2 * fighters::kWalkTickMs;
inline constexpr int kStepLength = 2 * fighters::kWalkStep;

}  // namespace computer
