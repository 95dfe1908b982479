#include "frontend/computer/brain.h"

#include <algorithm>

namespace computer {

using fighters::PlayerNo;
using fighters::Pose;
using movement::Action;
using runtime::Ms;

namespace {

Action action_of(fighters::Attack attack) {
    return attack == fighters::Attack::Punch ? Action::Punch : Action::Kick;
}

// Before the first change it sees, the computer cannot tell how long a frame has been on
// screen: it takes it as shown since long ago, so no timing is drawn from it.
constexpr Ms kLongAgo = 100'000;

}  // namespace

Brain::Brain(PlayerNo me, const Style& style)
    : me_(me), other_(fighters::other(me)), style_(&style) {}

void Brain::restart(Ms now) {
    next_look_ = now + 1;
    first_ = count_ = 0;
    foe_ = Foe{};
    free_at_ = now + 1;
    expected_stand_.reset();
    was_standing_ = true;
    walk_check_.reset();
    last_blow_reaction_.reset();
    blocked_forward_until_ = blocked_back_until_ = guard_until_ = breath_until_ = 0;
    defended_serial_ = -1;
    defend_this_ = false;
    waiting_until_.reset();
    committed_until_ = guard_raised_at_ = guard_patience_ = last_hit_at_ = 0;
    rose_at_ = -kLongAgo;
    rising_guard_until_ = 0;
    fell_ = false;
    next_think_ = 0;
    walking_in_ = false;
    planned_.reset();
}

Ms Brain::next_due() const {
    return planned_ ? std::min(next_look_, planned_->at) : next_look_;
}

void Brain::act(const Scene& scene, Chance& chance, const Hands& hands) {
    Ms now = scene.at;
    hands_ = &hands;
    chance_ = &chance;
    // A sighting of the other fighter now; those as old as the reaction time are taken in.
    if (count_ == kSightings) {
        take_in(sightings_[first_]);
        first_ = (first_ + 1) % kSightings;
        --count_;
    }
    sightings_[(first_ + count_) % kSightings] = Sighting{now, scene.of(other_)};
    ++count_;
    while (count_ > 0 && sightings_[first_].at + style_->reaction_ms <= now) {
        take_in(sightings_[first_]);
        first_ = (first_ + 1) % kSightings;
        --count_;
    }

    const FighterSeen& me = scene.of(me_);
    watch_myself(me, now);
    if (planned_) {
        if (now >= planned_->at) {
            Action action = planned_->action;
            planned_.reset();
            if (free(me, now)) press(action, me, now);
        }
    } else {
        decide(me, now, chance);
    }

    next_look_ = now + style_->look_ms;
    if (free_at_ > now) next_look_ = std::min(next_look_, free_at_);
    if (expected_stand_ && *expected_stand_ + 1 > now)
        next_look_ = std::min(next_look_, *expected_stand_ + 1);
    hands_ = nullptr;
    chance_ = nullptr;
}

void Brain::take_in(const Sighting& s) {
    const FighterSeen& seen = s.foe;
    if (!foe_.seen || !seen.same_frame(foe_.now)) {
        FighterSeen before = foe_.now;
        bool had = foe_.seen;
        foe_.since_low = had ? foe_.last_at + 1 : s.at - kLongAgo;
        foe_.since_high = s.at;
        if (seen.known) {
            switch (seen.pose()) {
                case Pose::Fall: {
                    // Each fall frame tells when the fall began, to within a look; together
                    // they pin down when the fighter stands again.
                    // (Fall k is the fall's place k.)
                    int offset = fighters::kFallMs - fighters::fall_frame_at(seen.frame.step + 1);
                    Ms low = foe_.since_low + offset, high = foe_.since_high + offset;
                    if (foe_.falling &&
                        std::max(low, foe_.fall_end_low) <= std::min(high, foe_.fall_end_high)) {
                        low = std::max(low, foe_.fall_end_low);
                        high = std::min(high, foe_.fall_end_high);
                    }
                    foe_.falling = true;
                    foe_.fall_end_low = low;
                    foe_.fall_end_high = high;
                    break;
                }
                case Pose::HighHurt:
                case Pose::LowHurt:
                    foe_.hurt_end = foe_.since_low + fighters::kHurtMs;
                    break;
                case Pose::Punch:
                case Pose::Kick:
                    if (!before.attacking() || before.pose() != seen.pose() ||
                        seen.frame.step <= before.frame.step)
                        ++foe_.blow_serial;
                    foe_.last_blow_at = s.at;
                    break;
                default:
                    break;
            }
        }
        if (!seen.known || (seen.pose() != Pose::Fall && seen.pose() != Pose::HighHurt))
            foe_.falling = false;
    }
    if (foe_.seen && seen.left != foe_.now.left) foe_.moved = seen.left - foe_.now.left;
    foe_.seen = true;
    foe_.now = seen;
    foe_.last_at = s.at;
}

bool Brain::foe_coming(const FighterSeen& me) const {
    // It shows a step and its last move took it toward this fighter.
    return foe_.now.pose() == Pose::Step && foe_.moved != 0 &&
           (foe_.moved > 0) == (me.left > foe_.now.left);
}

void Brain::watch_myself(const FighterSeen& me, Ms now) {
    bool standing = me.standing();
    if (me.known &&
        (me.pose() == Pose::Fall || me.pose() == Pose::HighHurt || me.pose() == Pose::LowHurt))
        fell_ = true;
    if (standing && fell_) {
        fell_ = false;
        rose_at_ = now;
    }
    if (standing && !was_standing_) {
        // On its feet again. Unless its own action ended at a moment it knows, this may have
        // happened this very millisecond, and the game sees it standing one check later.
        if (!(expected_stand_ && now > *expected_stand_)) free_at_ = std::max(free_at_, now + 1);
        expected_stand_.reset();
    }
    was_standing_ = standing;
    // A step that did not move the fighter: that way is shut for now (the other fighter is
    // as close as walking goes, or the stage ends).
    if (walk_check_ && now > walk_check_->at + fighters::kWalkTickMs) {
        if (me.left == walk_check_->from_left && me.pose() != Pose::Step) {
            if (walk_check_->toward)
                blocked_forward_until_ = now + 600;
            else
                blocked_back_until_ = now + 1500;
        }
        walk_check_.reset();
    }
}

void Brain::decide(const FighterSeen& me, Ms now, Chance& chance) {
    if (!me.known || !foe_.seen || !foe_.now.known) return;
    if (me.pose() == Pose::Block) {
        guard(me, now);
        return;
    }
    if (!free(me, now)) return;
    // Back on its feet after a blow with the other close by, it raises its guard first (hard
    // always, the others as often as they defend): while it was down or reeling, the other
    // may have started a blow it cannot see yet.
    if (now - rose_at_ <= style_->look_ms && foe_gap(me) < fighters::kReach + fighters::kWalkStep &&
        chance.percent(style_->defend_percent)) {
        press(Action::Block, me, now);
        // Until a blow pressed as it rose would have shown its first frame, and been seen.
        int first_frame = std::max(blow_of(foe_.now.who, fighters::Attack::Punch, other_).interval,
                                   blow_of(foe_.now.who, fighters::Attack::Kick, other_).interval);
        rising_guard_until_ = now + first_frame + style_->reaction_ms + style_->look_ms;
        return;
    }
    if (defend(me, now, chance)) return;
    if (punish(me, now)) return;
    if (follow_fall(me, now)) return;
    neutral(me, now, chance);
}

bool Brain::blow_coming(const FighterSeen& me) const {
    const FighterSeen& foe = foe_.now;
    return foe.attacking() && foe.phase() == fighters::BlowPhase::WindUp &&
           fighters::in_reach(foe_gap(me));
}

void Brain::guard(const FighterSeen& me, Ms now) {
    // The guard stays up while a blow is on its way. Hard also holds it while a quicker
    // fighter stands in reach, and lowers it as soon as it can answer; the others hold it a
    // while, or until it drops by itself.
    if (blow_coming(me) || now < rising_guard_until_) return;
    rising_guard_until_ = 0;
    if (!style_->times_blows) {
        if (now >= guard_until_) press(Action::Block, me, now);
        return;
    }
    if (wants_guard(me) && !opening(me, now)) {
        // Against a fighter that does not strike, a guard wins nothing: after a while without
        // a blow it lowers the guard to strike itself.
        Ms quiet_since = std::max(guard_raised_at_, foe_.last_blow_at);
        if (now - quiet_since < guard_patience_) return;
        committed_until_ = now + style_->look_ms + 2;
    }
    press(Action::Block, me, now);
}

bool Brain::wants_guard(const FighterSeen& me) const {
    // A quicker fighter in reach (or a step from it) that is not knocked down: its quick blow
    // would land before this fighter could see it coming.
    return foe_gap(me) < fighters::kReach + fighters::kWalkStep && outpaced(me) && !foe_down();
}

bool Brain::defend(const FighterSeen& me, Ms now, Chance& chance) {
    if (!blow_coming(me)) return false;
    const FighterSeen& foe = foe_.now;
    Blow theirs = foe_blow();
    Ms hit_low = foe_.since_low + theirs.hit_ms(foe.frame.step);
    Ms left = hit_low - now;
    if (left <= 0) return false;  // too late for anything
    if (foe_.blow_serial != defended_serial_) {
        defended_serial_ = foe_.blow_serial;
        defend_this_ = chance.percent(style_->defend_percent);
    }
    if (!defend_this_) return false;
    if (style_->times_blows) {
        // Strike into it when its own blow lands first; else step out of its reach in time.
        if (my_gap(me) < fighters::kReach - style_->reach_margin) {
            if (auto mine = blow_landing_by(me, now, hit_low - 1)) {
                strike(*mine, me, now);
                return true;
            }
        }
        int gap = foe_gap(me);
        bool one_tick =
            left > fighters::kWalkTickMs + 1 && gap + fighters::kWalkStep > fighters::kReach;
        bool two_ticks = left > kStepMs + 1 && gap + kStepLength > fighters::kReach;
        if ((one_tick || two_ticks) && can_walk_away(me, now)) {
            press(away(me), me, now);
            return true;
        }
    }
    press(Action::Block, me, now);
    return true;
}

std::optional<Action> Brain::opening(const FighterSeen& me, Ms now) const {
    if (!style_->times_blows || now < breath_until_) return std::nullopt;
    const FighterSeen& foe = foe_.now;
    bool in_reach = my_gap(me) < fighters::kReach - style_->reach_margin;
    if (foe.attacking()) {
        // The other fighter is bound to its blow until it stands again.
        Blow theirs = foe_blow();
        Ms hit_high = foe_.since_high + theirs.hit_ms(foe.frame.step);
        Ms stand_low = foe_.since_low + theirs.recover_ms(foe.frame.step);
        bool judged = now > hit_high;
        bool safe = judged || !fighters::in_reach(foe_gap(me));
        // It stands again at stand_low; its next blow cannot land before its quickest
        // blow's time after that. A blow of this fighter's that lands first wins the exchange.
        Ms deadline = stand_low + fastest_blow(foe.who, other_).hit_ms() - 1;
        if (in_reach && safe) {
            if (auto blow = blow_landing_by(me, now, deadline)) return action_of(blow->attack);
        }
        // Out of reach: a step in and its quickest blow, if they fit before it stands.
        Blow mine = fastest_blow(me.who, me_);
        if (judged && !in_reach && now >= blocked_forward_until_ &&
            my_gap(me) - kStepLength < fighters::kReach - style_->reach_margin &&
            now + kStepMs + 1 + mine.hit_ms() <= deadline)
            return toward(me);
        return std::nullopt;
    }
    // A hurt fighter stays helpless until its hurt ends; blows that land before keep it so.
    bool hurt = foe.pose() == Pose::LowHurt || (foe.pose() == Pose::HighHurt && !foe_down());
    if (hurt && in_reach) {
        if (auto blow = blow_landing_by(me, now, foe_.hurt_end - 1)) return action_of(blow->attack);
    }
    return std::nullopt;
}

bool Brain::punish(const FighterSeen& me, Ms now) {
    auto action = opening(me, now);
    if (!action) return false;
    press(*action, me, now);
    if (*action == Action::WalkLeft || *action == Action::WalkRight)
        committed_until_ = now + kStepMs + style_->look_ms + 1;
    return true;
}

bool Brain::outpaced(const FighterSeen& me) const {
    // Its quickest blow lands before this fighter's would, and too soon after its first frame
    // to be seen coming.
    Blow mine = fastest_blow(me.who, me_);
    Blow theirs = fastest_blow(foe_.now.who, other_);
    int warning = theirs.hit_ms(0);
    return theirs.hit_ms() < mine.hit_ms() && warning < style_->reaction_ms + style_->look_ms;
}

bool Brain::foe_down() const {
    // A knockdown's first frame is the HighHurt frame; it knows its own blow knocks down.
    return foe_.falling ||
           (foe_.now.pose() == Pose::HighHurt && last_blow_reaction_ == fighters::Reaction::Fall);
}

bool Brain::follow_fall(const FighterSeen& me, Ms now) {
    if (!foe_down()) return false;
    bool in_reach = my_gap(me) < fighters::kReach - style_->reach_margin;
    // What it sees is older than its own last blow's judgement: the fall it sees may be over,
    // and the blow may have knocked the other down again. It waits to see.
    if (foe_.last_at <= last_hit_at_) return true;
    if (in_reach) {
        if (style_->times_blows && foe_.falling) {
            // A blow timed to land just after the fall ends, before the other can guard;
            // the knockdown again when there is time for it.
            Ms target = foe_.fall_end_high + 2;
            Blow choice = fastest_blow(me.who, me_);
            if (auto knockdown = knockdown_blow(me.who, me_);
                knockdown && now + knockdown->hit_ms() <= target)
                choice = *knockdown;
            planned_ = Planned{std::max(now, target - choice.hit_ms()), action_of(choice.attack)};
        } else if (style_->strikes_on_rising && foe_.now.pose() == Pose::Fall &&
                   foe_.now.frame.step >= foe_.now.frame.length - 2) {
            strike(fastest_blow(me.who, me_), me, now);  // it is getting up
        }
        return true;  // a fallen fighter cannot be hit: wait for it to get up
    }
    if (now >= blocked_forward_until_) press(toward(me), me, now);
    return true;
}

void Brain::neutral(const FighterSeen& me, Ms now, Chance& chance) {
    if (now < breath_until_) return;
    int error = style_->reach_error ? chance.between(-style_->reach_error, style_->reach_error) : 0;
    int judged = my_gap(me) + error;
    bool in_reach =
        judged < fighters::kReach - style_->reach_margin || now < blocked_forward_until_;
    if (!style_->keeps_distance) {
        // Once on its way it walks on while the other seems out of reach; anything else
        // waits for its next thought.
        if (!in_reach && walking_in_) {
            press(toward(me), me, now);
            return;
        }
        if (now < next_think_) return;
        next_think_ = now + chance.between(style_->think_low_ms, style_->think_high_ms);
        if (in_reach) {
            strike(pick_blow(me, chance), me, now);
        } else {
            press(toward(me), me, now);
            walking_in_ = true;
        }
        return;
    }
    // Hard: in reach, it strikes when its blow is the quicker one (or it stepped in to
    // strike, or has no room to back off); otherwise it steps back out of reach.
    Blow mine = fastest_blow(me.who, me_);
    Blow theirs = fastest_blow(foe_.now.who, other_);
    bool quicker = mine.hit_ms() <= theirs.hit_ms();
    if (in_reach) {
        if (quicker || now < committed_until_) {
            strike(mine, me, now);
        } else if (wants_guard(me)) {
            press(Action::Block, me, now);  // a guard against what it could not see coming
        } else if (can_walk_away(me, now)) {
            press(away(me), me, now);
        } else {
            strike(mine, me, now);
        }
        return;
    }
    // At the edge of reach a slower fighter may strike first, for the other to walk into;
    // otherwise it waits for the other to commit, then steps in itself.
    if (judged < fighters::kReach + kStepLength) {
        if (!quicker && foe_coming(me) && chance.percent(style_->bait_percent)) {
            auto knockdown = knockdown_blow(me.who, me_);
            strike(knockdown ? *knockdown : mine, me, now);
            return;
        }
        if (!waiting_until_)
            waiting_until_ =
                now + chance.between(style_->patience_low_ms, style_->patience_high_ms);
        if (now < *waiting_until_) return;
        committed_until_ = now + kStepMs + style_->look_ms + 1;
    }
    press(toward(me), me, now);
}

void Brain::press(Action action, const FighterSeen& me, Ms now) {
    (*hands_)(action);
    waiting_until_.reset();
    walking_in_ = false;
    switch (action) {
        case Action::WalkLeft:
        case Action::WalkRight:
            free_at_ = now + fighters::kWalkTickMs + 1;
            expected_stand_ = now + kStepMs;
            walk_check_ = WalkCheck{now, me.left, action == toward(me)};
            return;
        case Action::Punch:
        case Action::Kick: {
            Blow blow = blow_of(
                me.who, action == Action::Punch ? fighters::Attack::Punch : fighters::Attack::Kick,
                me_);
            free_at_ = now + blow.interval + 1;
            expected_stand_ = now + blow.recover_ms();
            last_blow_reaction_ = blow.reaction;
            last_hit_at_ = now + blow.hit_ms();
            breath_until_ = *expected_stand_ + 1 +
                            (style_->breath_high_ms
                                 ? chance_->between(style_->breath_low_ms, style_->breath_high_ms)
                                 : 0);
            return;
        }
        case Action::Block:
            free_at_ = now + 1;
            if (me.pose() == Pose::Block) {
                expected_stand_ = now;  // lowered: the Stand frame is shown at once
            } else {
                guard_until_ = now + 700 + Ms(style_->reaction_ms);
                guard_raised_at_ = now;
                expected_stand_ = now + fighters::kBlockMs;  // the guard drops by itself then
                guard_patience_ =
                    style_->patience_high_ms
                        ? chance_->between(style_->patience_low_ms, style_->patience_high_ms)
                        : 0;
            }
            return;
    }
}

void Brain::strike(const Blow& blow, const FighterSeen& me, Ms now) {
    press(action_of(blow.attack), me, now);
}

Action Brain::toward(const FighterSeen& me) const {
    int other = foe_.now.left;
    if (other == me.left)
        return me.facing() == fighters::Facing::Right ? Action::WalkRight : Action::WalkLeft;
    return other > me.left ? Action::WalkRight : Action::WalkLeft;
}

Action Brain::away(const FighterSeen& me) const {
    return toward(me) == Action::WalkRight ? Action::WalkLeft : Action::WalkRight;
}

bool Brain::can_walk_away(const FighterSeen& me, Ms now) const {
    if (now < blocked_back_until_) return false;
    return away(me) == Action::WalkLeft ? me.left - kStepLength > fighters::kLeftLimit
                                        : me.left + kStepLength < fighters::kRightLimit;
}

Blow Brain::pick_blow(const FighterSeen& me, Chance& chance) const {
    if (chance.percent(style_->fastest_percent)) return fastest_blow(me.who, me_);
    return blow_of(me.who, chance.percent(50) ? fighters::Attack::Punch : fighters::Attack::Kick,
                   me_);
}

std::optional<Blow> Brain::blow_landing_by(const FighterSeen& me, Ms now, Ms deadline) const {
    Blow quickest = fastest_blow(me.who, me_);
    if (auto knockdown = knockdown_blow(me.who, me_);
        knockdown && now + knockdown->hit_ms() <= deadline)
        return knockdown;
    if (now + quickest.hit_ms() <= deadline) return quickest;
    return std::nullopt;
}

Blow Brain::foe_blow() const {
    fighters::Attack attack =
        foe_.now.pose() == Pose::Punch ? fighters::Attack::Punch : fighters::Attack::Kick;
    return blow_of(foe_.now.who, attack, other_);
}

namespace {

// The names of a sighting's fields, as fields of the brain.
struct SeenNames {
    std::string_view left, bar, known, who, pose, facing, step, length;
};
constexpr SeenNames kFoeNames{"Foe.Left", "Foe.Bar",    "Foe.Known", "Foe.Who",
                              "Foe.Pose", "Foe.Facing", "Foe.Step",  "Foe.Length"};
constexpr SeenNames kSightingNames{"Sighting.Left", "Sighting.Bar",   "Sighting.Known",
                                   "Sighting.Who",  "Sighting.Pose",  "Sighting.Facing",
                                   "Sighting.Step", "Sighting.Length"};

void describe_seen(runtime::StateVisitor& visitor, std::string_view object, const SeenNames& names,
                   const FighterSeen& seen) {
    visitor.number(object, names.left, seen.left);
    visitor.number(object, names.bar, seen.bar);
    visitor.flag(object, names.known, seen.known);
    visitor.number(object, names.who, int(seen.who));
    visitor.number(object, names.pose, int(seen.frame.pose));
    visitor.number(object, names.facing, int(seen.frame.facing));
    visitor.number(object, names.step, seen.frame.step);
    visitor.number(object, names.length, seen.frame.length);
}

}  // namespace

void Brain::describe(runtime::StateVisitor& visitor, std::string_view object) const {
    visitor.number(object, "Player", int(me_));
    visitor.number(object, "Style", style_ - kStyles.data());
    visitor.number(object, "NextLook", next_look_);
    visitor.number(object, "Sightings", std::int64_t(count_));
    for (std::size_t i = 0; i < count_; ++i) {
        const Sighting& s = sightings_[(first_ + i) % kSightings];
        visitor.number(object, "Sighting.At", s.at);
        describe_seen(visitor, object, kSightingNames, s.foe);
    }
    visitor.flag(object, "Foe.Seen", foe_.seen);
    describe_seen(visitor, object, kFoeNames, foe_.now);
    visitor.number(object, "Foe.LastAt", foe_.last_at);
    visitor.number(object, "Foe.SinceLow", foe_.since_low);
    visitor.number(object, "Foe.SinceHigh", foe_.since_high);
    visitor.number(object, "Foe.BlowSerial", foe_.blow_serial);
    visitor.flag(object, "Foe.Falling", foe_.falling);
    visitor.number(object, "Foe.FallEndLow", foe_.fall_end_low);
    visitor.number(object, "Foe.FallEndHigh", foe_.fall_end_high);
    visitor.number(object, "Foe.HurtEnd", foe_.hurt_end);
    visitor.number(object, "Foe.Moved", foe_.moved);
    visitor.number(object, "Foe.LastBlowAt", foe_.last_blow_at);
    visitor.number(object, "FreeAt", free_at_);
    visitor.moment(object, "ExpectedStand", expected_stand_);
    visitor.flag(object, "WasStanding", was_standing_);
    visitor.moment(object, "WalkCheck.At",
                   walk_check_ ? std::optional(walk_check_->at) : std::nullopt);
    visitor.number(object, "WalkCheck.FromLeft", walk_check_ ? walk_check_->from_left : 0);
    visitor.flag(object, "WalkCheck.Toward", walk_check_ && walk_check_->toward);
    visitor.number(object, "LastBlowReaction",
                   last_blow_reaction_ ? int(*last_blow_reaction_) : -1);
    visitor.number(object, "LastHitAt", last_hit_at_);
    visitor.flag(object, "Fell", fell_);
    visitor.number(object, "RoseAt", rose_at_);
    visitor.number(object, "RisingGuardUntil", rising_guard_until_);
    visitor.number(object, "BlockedForwardUntil", blocked_forward_until_);
    visitor.number(object, "BlockedBackUntil", blocked_back_until_);
    visitor.number(object, "GuardUntil", guard_until_);
    visitor.number(object, "BreathUntil", breath_until_);
    visitor.number(object, "NextThink", next_think_);
    visitor.flag(object, "WalkingIn", walking_in_);
    visitor.number(object, "DefendedSerial", defended_serial_);
    visitor.flag(object, "DefendThis", defend_this_);
    visitor.moment(object, "WaitingUntil", waiting_until_);
    visitor.number(object, "CommittedUntil", committed_until_);
    visitor.number(object, "GuardRaisedAt", guard_raised_at_);
    visitor.number(object, "GuardPatience", guard_patience_);
    visitor.moment(object, "Planned.At", planned_ ? std::optional(planned_->at) : std::nullopt);
    visitor.number(object, "Planned.Action", planned_ ? int(planned_->action) : -1);
}

}  // namespace computer
