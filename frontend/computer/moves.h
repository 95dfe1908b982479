// What the computer knows of the game's timing, all of it read from the frame table and the
// game's numbers: how long each character's blows take from the key to their judgement and
// back to standing, how long a step and a fall last. A person learns these by playing.
#pragma once

#include "fighters/roster.h"
#include "fighters/rules.h"

namespace computer {

struct Blow {
    fighters::Attack attack = fighters::Attack::Punch;
    int interval = 0;  // ms from one frame to the next (and from the key to the first)
    int frames = 0;    // the last is the hit frame
    fighters::Reaction reaction = fighters::Reaction::HighHurt;

    // From the key to the tick that shows the hit frame and judges the blow.
    int hit_ms() const { return frames * interval; }
    // From the key to the tick that shows the Stand frame again.
    int recover_ms() const { return (frames + 1) * interval; }
};

inline Blow blow_of(fighters::Character c, fighters::Attack a, fighters::PlayerNo p) {
    const fighters::CharacterInfo& info = fighters::info(c);
    return Blow{a, info.attack_ms(a, p), info.right.attack(a).size(), info.reaction(a)};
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

// When frame k (0 for Fall 1 .. 4 for Fall 5) of a fall appears, counted from the blow that
// started it (which shows the HighHurt frame), and when the fighter stands again (k = 5).
constexpr int fall_frame_at(int k) {
    return k <= 2 ? (k + 1) * fighters::kFallFrameMs
                  : k * fighters::kFallFrameMs + fighters::kLyingFrameMs;
}
inline constexpr int kFallMs = fall_frame_at(5);
static_assert(kFallMs == 2000, "a fall lasts two seconds from the blow to standing again");

// The reach gap of a blow: how far ahead of the attacker, in its facing, the defender
// stands. A blow lands while it is below the reach, also when the defender is behind.
constexpr int reach_gap(int attacker_left, fighters::Facing attacker_facing, int defender_left) {
    return attacker_facing == fighters::Facing::Right ? defender_left - attacker_left
                                                      : attacker_left - defender_left;
}

}  // namespace computer
