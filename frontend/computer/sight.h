// What a person sees of the fight, and all the computer reads of it: where each fighter
// stands, the frame it shows (so who it is, which way it faces and what it is doing) and the
// width of its green health bar. The frame is recognised as a person recognises a picture:
// what the frame table says it shows (fighters::Shown). No variable of the game and no timer
// is read.
#pragma once

#include <array>

#include "fighters/reading.h"
#include "runtime/timer.h"
#include "screens/program.h"

namespace computer {

// What its picture shows, and where it stands.
struct FighterSeen : fighters::Shown {
    int left = 0;  // twips, the fighter's left edge
    int bar = 0;   // twips, the width of its green health bar
};

// Both fighters at one moment, by player.
struct Scene {
    runtime::Ms at = 0;
    std::array<FighterSeen, 2> fighters{};

    const FighterSeen& of(fighters::PlayerNo p) const { return fighters[std::size_t(p)]; }
};

class Sight {
public:
    explicit Sight(const screens::Program& program);

    // The battle screen as it is drawn now.
    Scene look(runtime::Ms now) const;
    FighterSeen look_at(fighters::PlayerNo player) const;

private:
    const fighters::BattleForm& battle_;
};

}  // namespace computer
