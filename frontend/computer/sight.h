// What a person sees of the fight, and all the computer reads of it: where each fighter
// stands, the frame it shows (so who it is, which way it faces and what it is doing) and the
// width of its green health bar. The frame is recognised as a person recognises a picture:
// by its sheet and index, read backwards through the frame table. No variable of the game
// and no timer is read.
#pragma once

#include <array>
#include <vector>

#include "fighters/roster.h"
#include "runtime/timer.h"
#include "screens/program.h"

namespace computer {

struct FighterSeen {
    int left = 0;        // twips, the fighter's left edge
    int bar = 0;         // twips, the width of its green health bar
    bool known = false;  // it shows a frame of one of the five sheets
    fighters::Character who = fighters::Character::Man;  // whose sheet the frame is from
    fighters::FrameMeaning frame{fighters::Pose::Stand, fighters::Facing::Right};

    fighters::Pose pose() const { return frame.pose; }
    fighters::Facing facing() const { return frame.facing; }
    bool standing() const {
        return known && (frame.pose == fighters::Pose::Stand || frame.pose == fighters::Pose::Sway);
    }
    bool attacking() const {
        return known && (frame.pose == fighters::Pose::Punch || frame.pose == fighters::Pose::Kick);
    }
    // The same picture as `other` shows.
    bool same_frame(const FighterSeen& other) const {
        return known == other.known && who == other.who && frame.pose == other.frame.pose &&
               frame.facing == other.frame.facing && frame.step == other.frame.step;
    }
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
    struct Recognised {
        bool known = false;
        fighters::Character who = fighters::Character::Man;
        fighters::FrameMeaning frame{fighters::Pose::Stand, fighters::Facing::Right};
    };

    const fighters::BattleForm& battle_;
    std::vector<Recognised> by_handle_;  // what each picture of the book shows
};

}  // namespace computer
