// One reading of a fighter, for every rule and front end that asks about one: what its picture
// shows, what it is doing and where in it, how far its blows reach and whether one would land
// now, what a blow does to it, and when its timers move it on. Everything comes from the frame
// table (roster.h), the game's numbers (rules.h) and the battle screen's flags and timers, and
// reading changes nothing.
//
// Three depths, the cheapest first:
//  - the reach test, what a landing blow does, and a fall's clock: functions of numbers, for
//    anyone (the rules judge blows with them; the computer reckons with what it sees);
//  - `Shown`: what a picture shows, through the frame table alone, as much as a person sees;
//    the battle screen keeps it for every picture of its sheets, so it costs one look-up;
//  - `Reading`: all of it for one fighter of the battle screen, its flags and timers too.
#pragma once

#include <cstdint>
#include <optional>

#include "fighters/roster.h"
#include "fighters/rules.h"
#include "runtime/timer.h"

namespace fighters {

class BattleForm;

// The reach gap of a blow: how far ahead of the attacker, in its facing, the defender stands
// (between their left edges); negative when the defender is behind the attacker.
constexpr int reach_gap(int attacker_left, Facing attacker_facing, int defender_left) {
    return attacker_facing == Facing::Right ? defender_left - attacker_left
                                            : attacker_left - defender_left;
}
// A blow lands while its reach gap is strictly below the reach: so also at any distance behind.
constexpr bool in_reach(int gap) {
    return gap < kReach;
}
// The reach gap of a blow of `attacker` now, its facing taken from its direction.
int reach_gap(BattleForm& b, PlayerNo attacker);

// What a blow that lands does to its defender, by the defender's block and falling flags. The
// guard comes first: a blocking fighter takes the blocked blow even while it falls, and a
// fighter falling or lying takes nothing.
enum class Takes : std::uint8_t { CleanHit, BlockedHit, Nothing };
constexpr Takes takes(int block_flag, int fall_flag) {
    if (block_flag == -1) return Takes::BlockedHit;
    if (fall_flag != 0) return Takes::Nothing;
    return Takes::CleanHit;
}

// A fall's places, one a tick of its timer: 0 its first frame (the HighHurt frame the blow
// showed), 1 to 5 Fall 1 to Fall 5, and kFallEnd, the Stand frame it ends on.
inline constexpr int kFallEnd = int(kFallSteps.size()) + 1;

constexpr bool every_fall_has_its_steps() {
    for (const CharacterInfo& c : kRoster)
        if (c.right.fall.size() != int(kFallSteps.size()) ||
            c.left.fall.size() != int(kFallSteps.size()))
            return false;
    return true;
}
static_assert(every_fall_has_its_steps(),
              "a character's fall has a frame more or less than its steps");

// How long until a fall shows place `to`, for a fighter that shows place `from` now, its fall
// timer ticking next in `next_tick_in` ms and then every `interval_ms`, as kFallSteps sets it.
constexpr runtime::Ms fall_ms(int from, int to, runtime::Ms next_tick_in, int interval_ms) {
    if (to <= from) return 0;
    runtime::Ms t = next_tick_in;
    for (int place = from + 1; place < to; ++place) {
        // The tick that showed `place` may have set the interval to the next.
        if (int set = kFallSteps[std::size_t(place - 1)].interval_ms) interval_ms = set;
        t += interval_ms;
    }
    return t;
}
// When an undisturbed fall shows place `place`, counted from the blow that started it (every
// fall starts with its timer's interval at kFallFrameMs, as the fall before left it).
constexpr int fall_frame_at(int place) {
    return int(fall_ms(0, place, kFallFrameMs, kFallFrameMs));
}
inline constexpr int kFallMs = fall_frame_at(kFallEnd);
static_assert(kFallMs == 2000, "a fall lasts two seconds from the blow to standing again");

// What a picture shows, read through the frame table alone.
struct Shown {
    bool known = false;                              // a frame of one of the five sheets
    Character who = Character::Man;                  // whose sheet the frame is from
    int index = 0;                                   // its index on that sheet
    FrameMeaning frame{Pose::Stand, Facing::Right};  // pose, facing, place in the pose's frames

    Pose pose() const { return frame.pose; }
    Facing facing() const { return frame.facing; }
    bool standing() const { return known && (pose() == Pose::Stand || pose() == Pose::Sway); }
    bool attacking() const { return known && (pose() == Pose::Punch || pose() == Pose::Kick); }
    // An attack frame's attack, and where the frame lies against the attack's hit frame.
    Attack attack() const { return pose() == Pose::Kick ? Attack::Kick : Attack::Punch; }
    BlowPhase phase() const {
        return info(who).facing(facing()).attack(attack()).phase(frame.step);
    }
    // The same frame as `other` shows (two pictures that are no frame count as the same).
    bool same_frame(const Shown& other) const {
        return known == other.known && who == other.who && frame.pose == other.frame.pose &&
               frame.facing == other.frame.facing && frame.step == other.frame.step;
    }
};
// What index `index` of `c`'s sheet shows.
Shown shown_on_sheet(Character c, int index);

// What a fighter does, by the frame it shows.
enum class Activity : std::uint8_t { None, Walk, Punch, Kick, Block, Hurt, Fall };

struct Action {
    Activity activity = Activity::None;  // None: it stands or sways, or shows no fighter's frame
    // Where in it: an attack's frame `place` of `places`, before, on or after its hit frame
    // (`phase`); a fall's place, 0 on the HighHurt frame that starts it and k on Fall k, of 5.
    // A step, a hurt and a guard have one frame.
    int place = 0;
    int places = 1;
    BlowPhase phase = BlowPhase::WindUp;
};
// What a fighter showing `shown` does; `falling` (its falling flag is up) tells the first frame
// of a fall from a hurt.
Action action_of(const Shown& shown, bool falling);

// All of one fighter of the battle screen at one moment.
struct Reading {
    Shown shown;
    Action action;
    int reach_gap = 0;              // of its blows, to the opponent (its facing by its direction)
    bool in_reach = false;          // a blow of its judged now would land
    Takes takes = Takes::CleanHit;  // what a blow that lands on it now does
    // The timer whose next tick moves it on: its action's own; for a standing fighter an attack
    // or a walk its keys switched on, else its idle sway. None when nothing will.
    const runtime::Timer* mover = nullptr;
    std::optional<runtime::Ms> next_tick_at;  // when `mover` ticks
    // An attack `mover` runs, up to its hit frame: when the tick that shows the hit frame and
    // judges the blow comes, if nothing cuts the attack short. While the hit frame shows, one
    // interval before the next tick: the moment it came, and no later than now.
    std::optional<runtime::Ms> hit_frame_at;
    // A fall `mover` runs: when the tick comes that ends it.
    std::optional<runtime::Ms> fall_ends_at;
    // When it shows a standing frame again, free to act, if nothing cuts in: the tick that ends
    // its step, hurt or guard, the tick after its attack's hit frame, or the end of its fall (on
    // a fall's first frame, the HighHurt tick if that comes first: it finds its own frame and
    // stands the fighter up). None while it stands, or when no tick will stand it up.
    std::optional<runtime::Ms> stands_at;
};
Reading read_fighter(BattleForm& b, PlayerNo player);

}  // namespace fighters
