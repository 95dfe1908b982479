// How each level plays: one row a level. The levels differ in how quickly the computer sees
// and answers, how well it judges distance, how often it fails to defend or picks the slower
// blow, and which tactics it knows; none of them sees more than a person does. The rows were
// set with brawlbo2-computer-match (tools/computer-match), whose table is in the README.
#pragma once

#include <array>

#include "frontend/computer/level.h"

namespace computer {

struct Style {
    int look_ms;       // how often it looks at the fight
    int reaction_ms;   // how late it sees what the other fighter does
    int reach_error;   // its judgement of a distance is off by up to this many twips
    int reach_margin;  // how far inside the reach it wants the other fighter to strike
    // Between two decisions to walk or strike (not to defend) it thinks this long, a time
    // drawn between the two; 0 decides at every look.
    int think_low_ms;
    int think_high_ms;
    int defend_percent;   // blows it sees coming that it tries to avoid at all
    int fastest_percent;  // how often it picks its quicker blow; otherwise either at random
    // After a blow of its own it takes a breath (drawn between the two) before it strikes or
    // walks again; it still defends meanwhile.
    int breath_low_ms;
    int breath_high_ms;
    // Hard keeps its distance: at the edge of the other fighter's reach it waits this long (a
    // time drawn between the two) for the other to commit before it steps in itself.
    bool keeps_distance;
    int patience_low_ms;
    int patience_high_ms;
    // A slower fighter at the edge of reach strikes first, at this many of its looks while
    // the other walks its way, for the other to walk into the blow.
    int bait_percent;
    // It strikes as a fallen fighter begins to get up, so its blow comes as it stands.
    bool strikes_on_rising;
    // Hard times its blows from the frame table: it strikes into the other's slower blow,
    // steps back out of reach, punishes a miss and strikes a fallen fighter as it gets up.
    bool times_blows;
};

// clang-format off
inline constexpr std::array<Style, 3> kStyles = {{
    // easy: slow to see, misjudges reach badly, picks its blows at random, rarely defends
    {.look_ms = 60, .reaction_ms = 500, .reach_error = 250, .reach_margin = 200,
     .think_low_ms = 30, .think_high_ms = 100, .defend_percent = 20, .fastest_percent = 40,
     .breath_low_ms = 0, .breath_high_ms = 50,
     .keeps_distance = false, .patience_low_ms = 0, .patience_high_ms = 0, .bait_percent = 0,
     .strikes_on_rising = false, .times_blows = false},
    // normal: a fair reaction, some misjudgement, guards against half the blows it sees
    // coming, strikes as a fallen fighter gets up
    {.look_ms = 30, .reaction_ms = 260, .reach_error = 120, .reach_margin = 50,
     .think_low_ms = 60, .think_high_ms = 200, .defend_percent = 55, .fastest_percent = 70,
     .breath_low_ms = 50, .breath_high_ms = 200,
     .keeps_distance = false, .patience_low_ms = 0, .patience_high_ms = 0, .bait_percent = 0,
     .strikes_on_rising = true, .times_blows = false},
    // hard: quick and exact, answers every blow it sees, keeps its distance, times everything
    {.look_ms = 20, .reaction_ms = 160, .reach_error = 0, .reach_margin = 100,
     .think_low_ms = 0, .think_high_ms = 0, .defend_percent = 100, .fastest_percent = 100,
     .breath_low_ms = 0, .breath_high_ms = 0,
     .keeps_distance = true, .patience_low_ms = 300, .patience_high_ms = 1200, .bait_percent = 25,
     .strikes_on_rising = true, .times_blows = true},
}};
// clang-format on

// The style of a computer level (not of a person).
constexpr const Style& style_of(Level level) {
    return kStyles[std::size_t(int(level) - 1)];
}

}  // namespace computer
