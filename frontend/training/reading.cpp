#include "frontend/training/reading.h"

#include <algorithm>
#include <cstdlib>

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
    reading.action = r.action;
    reading.takes = r.takes;
    if (r.fall_ends_at) reading.fall_ends_in = std::max<runtime::Ms>(*r.fall_ends_at - now, 0);
    const fighters::Side& side = b.side(player);
    for (fighters::Attack a : {fighters::Attack::Punch, fighters::Attack::Kick}) {
        if (r.mover != &side.attack_timer(a)) continue;
        reading.attack = a;
        reading.wind_up_frames =
            fighters::info(b.character(player)).facing(b.facing(player)).attack(a).hit;
    }
    return reading;
}

namespace {

std::string ms_words(runtime::Ms ms) {
    return std::to_string(ms) + " ms";
}

const char* attack_word(fighters::Attack attack) {
    return attack == fighters::Attack::Punch ? "Punch" : "Kick";
}

}  // namespace

std::string doing_words(const FighterReading& reading) {
    using fighters::Activity;
    const fighters::Action& action = reading.action;
    std::string hits = reading.hit_frame_in && *reading.hit_frame_in > 0
                           ? ", hits in " + ms_words(*reading.hit_frame_in)
                           : "";
    switch (action.activity) {
        case Activity::Punch:
        case Activity::Kick: {
            std::string attack = action.activity == Activity::Punch ? "Punch: " : "Kick: ";
            int hit = reading.wind_up_frames;
            switch (action.phase) {
                case fighters::BlowPhase::WindUp:
                    return attack + "wind-up " + std::to_string(action.place + 1) + " of " +
                           std::to_string(std::max(hit, action.place + 1)) + hits;
                case fighters::BlowPhase::HitFrame:
                    return attack + "hit frame";
                case fighters::BlowPhase::Recovery:
                    return attack + "recovery " + std::to_string(action.place - hit) + " of " +
                           std::to_string(action.places - hit - 1);
            }
            return attack;
        }
        case Activity::Walk:
            return "Walking";
        case Activity::Block:
            return "Blocking";
        case Activity::Hurt:
            return "Hurt";
        case Activity::Fall:
            if (action.place == 0) return "Knocked down";
            return "Falling " + std::to_string(action.place) + " of " +
                   std::to_string(action.places);
        case Activity::None:
            break;
    }
    // Standing or swaying; an attack keyed begins at the next tick.
    if (reading.attack && reading.hit_frame_in)
        return std::string(attack_word(*reading.attack)) + ": starting" + hits;
    if (!reading.frame.shown.known) return "another frame";
    return std::string(fighters::pose_name(reading.frame.shown.pose()));
}

std::string next_words(const FighterReading& reading) {
    if (reading.fall_ends_in) return "up again in " + ms_words(*reading.fall_ends_in);
    if (!reading.timer || !reading.next_tick_in) return "stays so";
    return "next frame in " + ms_words(*reading.next_tick_in);
}

std::string reach_words(const Reach& reach) {
    if (reach.gap < 0) return "opponent behind: in reach";
    int length = std::abs(reach.to - reach.from);
    std::string gap =
        "gap " + std::to_string(reach.gap) + " (reach " + std::to_string(length) + ")";
    if (reach.opponent_inside) return gap + ": in reach";
    // A blow lands while the gap is below the reach: this much closer, it would.
    return gap + ": out of reach by " + std::to_string(reach.gap - length + 1);
}

std::string takes_words(fighters::Takes takes) {
    switch (takes) {
        case fighters::Takes::CleanHit:
            return "a blow now hurts";
        case fighters::Takes::BlockedHit:
            return "a blow now is blocked";
        case fighters::Takes::Nothing:
            return "a blow now does nothing";
    }
    return "";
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
