// What the training view shows of one fighter at one moment, in its own words: the frame it
// shows (its pose word, its place in the pose's frames, the sheet index), the timer that moves
// it on next and how long until that timer ticks, for an attack how long until its hit frame,
// and the reach of its blows as a line on the stage. Every fact is the fighter's one reading
// (fighters/reading.h); this only counts from now and lays the reach out. Reading writes nothing.
#pragma once

#include <optional>
#include <string>

#include "fighters/battle_form.h"
#include "fighters/reading.h"
#include "runtime/timer.h"

namespace training {

// The frame a fighter shows.
struct FrameShown {
    std::string name = "none";  // as scripts print it: "ManImages(11)"
    fighters::Shown shown;      // what the frame table says it shows
};

// The reach of a fighter's blows along the stage, in twips. A blow lands while the gap
// between the two fighters' left edges, counted in the attacker's facing, is below the reach
// (and at any distance behind the attacker). Both fighters' pictures are the same size, so
// the same holds between their middles: the reach runs from the attacker's middle, and the
// opponent is inside it while its middle is short of the reach's end.
struct Reach {
    int from = 0;      // the attacker's middle
    int to = 0;        // where a blow stops landing: `from` plus or minus the reach
    int opponent = 0;  // the opponent's middle
    int gap = 0;       // the reach gap: negative with the opponent behind the attacker
    bool opponent_inside = false;
};

struct FighterReading {
    FrameShown frame;
    // The timer whose next tick moves the fighter on: the action's own timer, for a standing
    // fighter an attack or walk its keys switched on or else its idle sway; none when nothing
    // will move it.
    const runtime::Timer* timer = nullptr;
    std::optional<runtime::Ms> next_tick_in;
    // For an attack on its way: how long until the tick that shows its hit frame and judges
    // the blow (0 while the hit frame shows); counted as if nothing else cuts it short.
    std::optional<runtime::Ms> hit_frame_in;
    Reach reach;
    // What the fighter does and where in it, as its reading says.
    fighters::Action action;
    // The attack the timer runs (also one keyed but not yet begun), and how many frames of it
    // come before its hit frame.
    std::optional<fighters::Attack> attack;
    int wind_up_frames = 0;
    // For a fall: how long until the fighter stands again.
    std::optional<runtime::Ms> fall_ends_in;
    fighters::Takes takes = fighters::Takes::CleanHit;  // what a blow landing now does to it
};

// Reads player `player`'s fighter at `now`, the game's clock. `b` is only read.
FighterReading read_fighter(fighters::BattleForm& b, fighters::PlayerNo player, runtime::Ms now);
Reach read_reach(fighters::BattleForm& b, fighters::PlayerNo player);

// "Kick 1 of 2", "Stand", "Sway 2 of 2", or "another frame" for one no pose of its sheet holds.
std::string pose_text(const FrameShown& frame);

// The reading in a player's words, a line each:
// what the fighter does: "Kick: wind-up 2 of 3, hits in 203 ms", "Kick: hit frame",
// "Punch: recovery 1 of 1", "Sway", "Stand", "Walking", "Blocking", "Hurt", "Falling 3 of 5";
std::string doing_words(const FighterReading& reading);
// when it moves on: "next frame in 137 ms", "up again in 1200 ms", "stays so";
std::string next_words(const FighterReading& reading);
// its blows' reach as a gap and a verdict: "gap 650 (reach 800): in reach",
// "gap 1050 (reach 800): out of reach by 251", "opponent behind: in reach";
std::string reach_words(const Reach& reach);
// what a blow landing on it now does: "a blow now hurts", "a blow now is blocked",
// "a blow now does nothing".
std::string takes_words(fighters::Takes takes);

}  // namespace training
