// The computer in a fight, for one player: it looks at the battle screen every few
// milliseconds, sees the other fighter late by its reaction time, keeps in mind what it
// pressed itself, and presses the player's keys when it decides to walk, strike or guard.
#pragma once

#include <array>
#include <functional>
#include <optional>

#include "frontend/computer/chance.h"
#include "frontend/computer/moves.h"
#include "frontend/computer/sight.h"
#include "frontend/computer/style.h"
#include "movement/keyboard.h"

namespace computer {

// Presses the player's key for an action into the key box.
using Hands = std::function<void(movement::Action)>;

class Brain {
public:
    Brain(fighters::PlayerNo me, const Style& style);

    // Starts afresh at `now` (a new level or a new fight): forgets what it saw and did.
    void restart(runtime::Ms now);
    // When it next wants to look or press a key.
    runtime::Ms next_due() const;
    // Looks at the fight (`scene` is the screen as drawn now) and presses what it decides.
    void act(const Scene& scene, Chance& chance, const Hands& hands);

    // Everything it keeps in mind, field by field, as fields of `object` (runtime/snapshot.h).
    // A snapshot copies the whole brain.
    void describe(runtime::StateVisitor& visitor, std::string_view object) const;

private:
    // What it has made of the other fighter from the sightings it has taken in so far.
    struct Foe {
        bool seen = false;
        FighterSeen now;             // the latest sighting taken in
        runtime::Ms last_at = 0;     // when that sighting was made
        runtime::Ms since_low = 0;   // the frame shown appeared after this moment...
        runtime::Ms since_high = 0;  // ...and by this one
        int blow_serial = 0;         // counts the blows it has seen start
        bool falling = false;        // a fall is under way; it ends between these moments:
        runtime::Ms fall_end_low = 0;
        runtime::Ms fall_end_high = 0;
        runtime::Ms hurt_end = 0;      // a hurt that began with the frame shown ends by then
        int moved = 0;                 // its last move, in twips (left is negative)
        runtime::Ms last_blow_at = 0;  // when it was last seen striking
    };
    struct Sighting {
        runtime::Ms at = 0;
        FighterSeen foe;
    };
    struct Planned {
        runtime::Ms at;
        movement::Action action;
    };

    struct WalkCheck {
        runtime::Ms at;
        int from_left;
        bool toward;
    };

    void take_in(const Sighting& s);
    void watch_myself(const FighterSeen& me, runtime::Ms now);
    void decide(const FighterSeen& me, runtime::Ms now, Chance& chance);
    void guard(const FighterSeen& me, runtime::Ms now);
    bool defend(const FighterSeen& me, runtime::Ms now, Chance& chance);
    bool punish(const FighterSeen& me, runtime::Ms now);
    // A blow (or a step in for one) that lands while the other fighter is bound to a blow of
    // its own or hurt, if there is one now (hard only).
    std::optional<movement::Action> opening(const FighterSeen& me, runtime::Ms now) const;
    // The other fighter's quickest blow beats this fighter's and comes too quickly to be seen.
    bool outpaced(const FighterSeen& me) const;
    // Hard holds its guard up against a quicker fighter close by.
    bool wants_guard(const FighterSeen& me) const;
    bool follow_fall(const FighterSeen& me, runtime::Ms now);
    void neutral(const FighterSeen& me, runtime::Ms now, Chance& chance);
    void press(movement::Action action, const FighterSeen& me, runtime::Ms now);
    void strike(const Blow& blow, const FighterSeen& me, runtime::Ms now);
    // A blow of the other fighter is on its way and will land where this fighter stands.
    bool blow_coming(const FighterSeen& me) const;
    // The other fighter is knocked down (it cannot be hit until it stands again).
    bool foe_down() const;
    // The other fighter is walking this way.
    bool foe_coming(const FighterSeen& me) const;

    bool free(const FighterSeen& me, runtime::Ms now) const {
        return me.standing() && now >= free_at_;
    }
    movement::Action toward(const FighterSeen& me) const;
    movement::Action away(const FighterSeen& me) const;
    bool can_walk_away(const FighterSeen& me, runtime::Ms now) const;
    Blow pick_blow(const FighterSeen& me, Chance& chance) const;
    int my_gap(const FighterSeen& me) const {
        return fighters::reach_gap(me.left, me.facing(), foe_.now.left);
    }
    int foe_gap(const FighterSeen& me) const {
        return fighters::reach_gap(foe_.now.left, foe_.now.facing(), me.left);
    }
    Blow foe_blow() const;
    // Of its blows that land by `deadline` if pressed now, the knockdown when it has one that
    // does, else its quickest; nothing when none does.
    std::optional<Blow> blow_landing_by(const FighterSeen& me, runtime::Ms now,
                                        runtime::Ms deadline) const;

    fighters::PlayerNo me_;
    fighters::PlayerNo other_;
    const Style* style_;
    const Hands* hands_ = nullptr;  // during act
    Chance* chance_ = nullptr;      // during act

    runtime::Ms next_look_ = 0;
    // Sightings of the other fighter not yet taken in (they are, once they are as old as
    // the reaction time).
    static constexpr std::size_t kSightings = 64;
    std::array<Sighting, kSightings> sightings_{};
    std::size_t first_ = 0, count_ = 0;
    Foe foe_;

    // What it knows of itself: it acts again from free_at_ on; the action it pressed last
    // shows the Stand frame again at expected_stand_.
    runtime::Ms free_at_ = 0;
    std::optional<runtime::Ms> expected_stand_;
    bool was_standing_ = true;
    std::optional<WalkCheck> walk_check_;  // the step it pressed last, to see whether it moved
    std::optional<fighters::Reaction> last_blow_reaction_;
    runtime::Ms last_hit_at_ = 0;  // when its last blow was (or will be) judged
    bool fell_ = false;            // it reels from a blow or lies on the ground...
    runtime::Ms rose_at_ = 0;      // ...or got up at this moment
    runtime::Ms rising_guard_until_ = 0;
    runtime::Ms blocked_forward_until_ = 0;  // a step toward the other did not move it
    runtime::Ms blocked_back_until_ = 0;     // a step away did not move it
    runtime::Ms guard_until_ = 0;            // easy and normal hold a raised guard this long
    runtime::Ms breath_until_ = 0;           // after a blow of its own
    runtime::Ms next_think_ = 0;             // when it next decides to walk or strike
    bool walking_in_ = false;                // easy and normal, on their way to the other
    int defended_serial_ = -1;               // the blow it last decided about
    bool defend_this_ = false;
    std::optional<runtime::Ms> waiting_until_;  // hard, at the edge of reach
    runtime::Ms committed_until_ = 0;           // hard stepped in to strike
    runtime::Ms guard_raised_at_ = 0;           // hard's guard against a quicker fighter...
    runtime::Ms guard_patience_ = 0;            // ...stays up this long without a blow
    std::optional<Planned> planned_;
};

}  // namespace computer
