#include "frontend/training/reading.h"

#include <algorithm>

#include "fighters/reading.h"
#include "fighters/rules.h"

namespace training {

namespace {

// The reach as a line, from what the fighter's reading says of its blows.
Reach reach_line(fighters::BattleForm& b, fighters::PlayerNo player, int gap) {
    const runtime::Image& attacker = b.side(player).fighter;
    const runtime::Image& defender = b.opponent(player).fighter;
    bool right = b.facing(player) == fighters::Facing::Right;
    int half = attacker.width() / 2;
    Reach reach;
    reach.from = attacker.left() + half;
    reach.to = right ? reach.from + fighters::kReach : reach.from - fighters::kReach;
    reach.opponent = defender.left() + half;
    reach.gap = gap;
    reach.opponent_inside = fighters::in_reach(gap);
    return reach;
}

}  // namespace

Reach read_reach(fighters::BattleForm& b, fighters::PlayerNo player) {
    return reach_line(b, player, fighters::reach_gap(b, player));
}

FighterReading read_fighter(fighters::BattleForm& b, fighters::PlayerNo player, runtime::Ms now) {
    const fighters::Reading r = fighters::read_fighter(b, player);
    FighterReading reading;
    reading.frame = {b.runtime().pictures().describe(b.side(player).fighter.picture()), r.shown};
    reading.timer = r.mover;
    if (r.next_tick_at) reading.next_tick_in = *r.next_tick_at - now;
    // While the hit frame shows, the moment it came lies behind: 0.
    if (r.hit_frame_at) reading.hit_frame_in = std::max<runtime::Ms>(*r.hit_frame_at - now, 0);
    reading.reach = reach_line(b, player, r.reach_gap);
    return reading;
}

std::string pose_text(const FrameShown& frame) {
    if (!frame.shown.known) return "another frame";
    const fighters::FrameMeaning& meaning = frame.shown.frame;
    std::string text(fighters::pose_name(meaning.pose));
    if (meaning.length > 1) {
        // Appended piece by piece: GCC 12 at -O3 warns (-Wrestrict) of a text put before a
        // temporary string, where nothing overlaps.
        text += ' ';
        text += std::to_string(meaning.step + 1);
        text += " of ";
        text += std::to_string(meaning.length);
    }
    return text;
}

}  // namespace training
