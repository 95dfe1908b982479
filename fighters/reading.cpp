#include "fighters/reading.h"

#include <algorithm>
#include <initializer_list>

#include "fighters/battle_form.h"

namespace fighters {

namespace {

// The timer's interval as the scheduler counts it: below 1 ms means every millisecond.
runtime::Ms period_of(const runtime::Timer& timer) {
    return std::max(timer.interval(), 1);
}

bool ticks(const runtime::Timer& timer) {
    return timer.enabled() && timer.due() != runtime::Timer::kNotDue;
}

// The one of `timers` that ticks first (in a tie, the one that ranks first), among those on.
const runtime::Timer* first_due(std::initializer_list<const runtime::Timer*> timers) {
    const runtime::Timer* first = nullptr;
    for (const runtime::Timer* t : timers) {
        if (!ticks(*t)) continue;
        if (!first || t->due() < first->due() ||
            (t->due() == first->due() && t->rank() < first->rank()))
            first = t;
    }
    return first;
}

// The timer that moves a fighter on from the frame it shows.
const runtime::Timer* mover_of(BattleForm& b, PlayerNo player, const Shown& shown) {
    Side& s = b.side(player);
    const runtime::Timer* timer = nullptr;
    if (shown.standing()) {
        // A standing fighter does next what its keys switched on, else it sways.
        timer = first_due({&s.punch, &s.kick, &s.walk_left, &s.walk_right});
        if (!timer) timer = s.idle[std::size_t(b.character(player))];
    } else if (shown.known) {
        switch (shown.pose()) {
            case Pose::Step:
                timer = first_due({&s.walk_left, &s.walk_right});
                break;
            case Pose::Punch:
                timer = &s.punch;
                break;
            case Pose::Kick:
                timer = &s.kick;
                break;
            case Pose::HighHurt:
                // Also the first frame of a fall.
                timer = s.fall != 0 && s.fall_timer.enabled() ? &s.fall_timer : &s.high_hurt;
                if (!timer->enabled()) timer = &s.fall_timer;
                break;
            case Pose::LowHurt:
                timer = &s.low_hurt;
                break;
            case Pose::Block:
                timer = &s.block_timer;
                break;
            case Pose::Fall:
                timer = &s.fall_timer;
                break;
            case Pose::Stand:
            case Pose::Sway:
                break;
        }
    }
    return timer && ticks(*timer) ? timer : nullptr;
}

// Whether the fighter shows a frame of its own sheet in the facing of its direction: the frames
// the rules look for when they move an action on.
bool own_frame(BattleForm& b, PlayerNo player, const Shown& shown) {
    return shown.known && shown.who == b.character(player) && shown.facing() == b.facing(player);
}

// The attack's hit frame, as its timer goes on: each tick shows the next frame of the attack, a
// standing fighter's first tick the first frame. Nothing for a frame the attack does not hold
// (the next tick ends it) or one after the hit frame.
std::optional<runtime::Ms> hit_frame_at(BattleForm& b, PlayerNo player, const Shown& shown,
                                        const runtime::Timer& timer) {
    Side& s = b.side(player);
    if (&timer != &s.punch && &timer != &s.kick) return std::nullopt;
    Attack attack = &timer == &s.punch ? Attack::Punch : Attack::Kick;
    int place = -1;  // before the first frame
    if (!shown.standing()) {
        bool holds = own_frame(b, player, shown) && shown.attacking() && shown.attack() == attack;
        if (!holds) return std::nullopt;
        place = shown.frame.step;
    }
    int ticks = b.frames(player).attack(attack).ticks_to_hit(place);
    if (ticks < 0) return std::nullopt;
    return timer.due() + (ticks - 1) * period_of(timer);
}

// The tick that ends the fall: the fall goes on a frame a tick as its table says; a frame that
// is no place of the fall ends it at the next tick.
runtime::Ms fall_ends_at(BattleForm& b, PlayerNo player, const Shown& shown,
                         const runtime::Timer& timer) {
    int place = kFallEnd - 1;
    if (own_frame(b, player, shown) && shown.pose() == Pose::HighHurt)
        place = 0;
    else if (own_frame(b, player, shown) && shown.pose() == Pose::Fall)
        place = shown.frame.step + 1;
    return fall_ms(place, kFallEnd, timer.due(), int(period_of(timer)));
}

// When a fighter that does not stand shows a standing frame again, by its reading so far.
std::optional<runtime::Ms> stands_at(BattleForm& b, PlayerNo player, const Reading& r) {
    if (!r.mover || r.shown.standing()) return std::nullopt;
    Side& s = b.side(player);
    if (r.fall_ends_at) {
        // A HighHurt started before the fall ticks on: at its tick it finds the fall's first
        // frame, its own, and shows the Stand frame.
        if (r.action.place == 0 && own_frame(b, player, r.shown) && ticks(s.high_hurt))
            return std::min(*r.fall_ends_at, s.high_hurt.due());
        return r.fall_ends_at;
    }
    if (r.mover == &s.punch || r.mover == &s.kick) {
        if (!r.hit_frame_at) return std::nullopt;  // its next tick ends it where it stands
        return *r.hit_frame_at + period_of(*r.mover);
    }
    // A step, a hurt and a guard end at their timer's next tick, if it finds their own frame.
    if (!own_frame(b, player, r.shown)) return std::nullopt;
    return r.next_tick_at;
}

}  // namespace

int reach_gap(BattleForm& b, PlayerNo attacker) {
    return reach_gap(b.side(attacker).fighter.left(), b.facing(attacker),
                     b.opponent(attacker).fighter.left());
}

Shown shown_on_sheet(Character c, int index) {
    Shown shown;
    shown.who = c;
    shown.index = index;
    if (auto meaning = meaning_of(c, index)) {
        shown.known = true;
        shown.frame = *meaning;
    }
    return shown;
}

Action action_of(const Shown& shown, bool falling) {
    if (!shown.known) return {};
    switch (shown.pose()) {
        case Pose::Stand:
        case Pose::Sway:
            return {};
        case Pose::Step:
            return {.activity = Activity::Walk};
        case Pose::Punch:
        case Pose::Kick:
            return {.activity = shown.attack() == Attack::Punch ? Activity::Punch : Activity::Kick,
                    .place = shown.frame.step,
                    .places = shown.frame.length,
                    .phase = shown.phase()};
        case Pose::Block:
            return {.activity = Activity::Block};
        case Pose::HighHurt:
            // The first frame of a fall is the HighHurt frame.
            if (falling) return {.activity = Activity::Fall, .place = 0, .places = kFallEnd - 1};
            return {.activity = Activity::Hurt};
        case Pose::LowHurt:
            return {.activity = Activity::Hurt};
        case Pose::Fall:
            return {.activity = Activity::Fall,
                    .place = shown.frame.step + 1,
                    .places = shown.frame.length};
    }
    return {};
}

Reading read_fighter(BattleForm& b, PlayerNo player) {
    Side& me = b.side(player);
    Reading r;
    r.shown = b.shown(me.fighter.picture());
    r.action = action_of(r.shown, me.fall != 0);
    r.reach_gap = reach_gap(b, player);
    r.in_reach = in_reach(r.reach_gap);
    r.takes = takes(me.block, me.fall);
    r.mover = mover_of(b, player, r.shown);
    if (!r.mover) return r;
    r.next_tick_at = r.mover->due();
    r.hit_frame_at = hit_frame_at(b, player, r.shown, *r.mover);
    if (r.mover == &me.fall_timer) r.fall_ends_at = fall_ends_at(b, player, r.shown, *r.mover);
    r.stands_at = stands_at(b, player, r);
    return r;
}

}  // namespace fighters
