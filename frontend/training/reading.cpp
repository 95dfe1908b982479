#include "frontend/training/reading.h"

#include <algorithm>
#include <array>

#include "fighters/rules.h"

namespace training {

using fighters::Pose;

namespace {

// The timer's interval as the scheduler counts it: below 1 ms means every millisecond.
runtime::Ms period_of(const runtime::Timer& timer) {
    return std::max(timer.interval(), 1);
}

// The one of `timers` that ticks first (in a tie, the one that ranks first), among those on.
const runtime::Timer* first_due(std::initializer_list<const runtime::Timer*> timers) {
    const runtime::Timer* first = nullptr;
    for (const runtime::Timer* t : timers) {
        if (!t->enabled() || t->due() == runtime::Timer::kNotDue) continue;
        if (!first || t->due() < first->due() ||
            (t->due() == first->due() && t->rank() < first->rank()))
            first = t;
    }
    return first;
}

// The timer that moves a fighter on from the frame it shows.
const runtime::Timer* timer_for(fighters::BattleForm& b, fighters::PlayerNo player,
                                const FrameShown& frame) {
    fighters::Side& s = b.side(player);
    const runtime::Timer* timer = nullptr;
    if (b.is_standing_picture(s.fighter.picture())) {
        // A standing fighter does next what its keys switched on, else it sways.
        timer = first_due({&s.punch, &s.kick, &s.walk_left, &s.walk_right});
        if (!timer) timer = s.idle[std::size_t(b.character(player))];
    } else if (frame.meaning) {
        switch (frame.meaning->pose) {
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
    return timer && timer->enabled() && timer->due() != runtime::Timer::kNotDue ? timer : nullptr;
}

// How long until an attack's hit frame: each tick shows the next frame of the attack's list,
// a standing fighter's first tick its first frame, and the tick that shows the last one
// judges the blow.
std::optional<runtime::Ms> hit_frame_in(fighters::BattleForm& b, fighters::PlayerNo player,
                                        const runtime::Timer& timer, runtime::Ms now) {
    fighters::Side& s = b.side(player);
    if (&timer != &s.punch && &timer != &s.kick) return std::nullopt;
    fighters::Attack attack = &timer == &s.punch ? fighters::Attack::Punch : fighters::Attack::Kick;
    const fighters::FrameList& frames = b.frames(player).attack(attack);
    const runtime::ImageArray& sheet = b.own_sheet(player);
    int ticks_to_hit = 0;
    if (b.is_standing_picture(s.fighter.picture())) {
        ticks_to_hit = frames.size();
    } else {
        std::optional<int> at;
        for (int k = 0; k < frames.size() && !at; ++k)
            if (fighters::ShowsFrame(s.fighter, sheet, frames[k])) at = k;
        if (!at) return std::nullopt;  // a frame of something else: the next tick ends it
        ticks_to_hit = frames.size() - 1 - *at;
    }
    if (ticks_to_hit == 0) return 0;
    return timer.due() - now + (ticks_to_hit - 1) * period_of(timer);
}

// The character whose sheet a group of pictures is.
std::optional<fighters::Character> sheet_of(const runtime::PictureBook& book, int group) {
    for (fighters::Character c : fighters::kAllCharacters)
        if (fighters::info(c).sheet == book.group_name(group)) return c;
    return std::nullopt;
}

}  // namespace

FrameShown read_frame(const fighters::BattleForm& b, const runtime::Image& fighter) {
    FrameShown frame;
    const runtime::PictureBook& book = b.runtime().pictures();
    frame.name = book.describe(fighter.picture());
    auto name = book.name_of(fighter.picture());
    if (!name) return frame;
    frame.index = name->index;
    frame.sheet = sheet_of(book, name->group);
    if (frame.sheet) frame.meaning = fighters::meaning_of(*frame.sheet, name->index);
    return frame;
}

std::optional<fighters::FrameMeaning> meaning_shown(const fighters::BattleForm& b,
                                                    const runtime::Image& fighter) {
    const runtime::PictureBook& book = b.runtime().pictures();
    auto name = book.name_of(fighter.picture());
    if (!name) return std::nullopt;
    auto sheet = sheet_of(book, name->group);
    if (!sheet) return std::nullopt;
    return fighters::meaning_of(*sheet, name->index);
}

Reach read_reach(fighters::BattleForm& b, fighters::PlayerNo player) {
    const runtime::Image& attacker = b.side(player).fighter;
    const runtime::Image& defender = b.opponent(player).fighter;
    bool right = b.facing(player) == fighters::Facing::Right;
    int half = attacker.width() / 2;
    Reach reach;
    reach.from = attacker.left() + half;
    reach.to = right ? reach.from + fighters::kReach : reach.from - fighters::kReach;
    reach.opponent = defender.left() + half;
    reach.gap = right ? defender.left() - attacker.left() : attacker.left() - defender.left();
    reach.opponent_inside = reach.gap < fighters::kReach;
    return reach;
}

FighterReading read_fighter(fighters::BattleForm& b, fighters::PlayerNo player, runtime::Ms now) {
    FighterReading reading;
    reading.frame = read_frame(b, b.side(player).fighter);
    reading.timer = timer_for(b, player, reading.frame);
    if (reading.timer) {
        reading.next_tick_in = reading.timer->due() - now;
        reading.hit_frame_in = hit_frame_in(b, player, *reading.timer, now);
    }
    reading.reach = read_reach(b, player);
    return reading;
}

std::string pose_text(const FrameShown& frame) {
    if (!frame.meaning) return "another frame";
    std::string text(fighters::pose_name(frame.meaning->pose));
    if (frame.meaning->length > 1)
        text += " " + std::to_string(frame.meaning->step + 1) + " of " +
                std::to_string(frame.meaning->length);
    return text;
}

}  // namespace training
