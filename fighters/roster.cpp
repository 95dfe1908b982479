// Reading the frame table backwards: what a sheet index shows.
#include "fighters/roster.h"

#include <cstdio>
#include <cstdlib>

namespace fighters {

Character checked_character(int index) {
    if (auto c = character_from_index(index)) return *c;
    std::fprintf(stderr, "brawlbo2: a character index of %d; only 0 to 4 name a character\n",
                 index);
    std::abort();
}

// Tries the Right facing's frames, then the Left's, and returns the first match. The compiled
// table checks give each sheet index exactly one pose of one facing, so this order never changes
// the answer. For example, Man's index 11 is found at place 1 of the Right kick {10, 11}, giving
// Kick, Right, step 1, length 2.
std::optional<FrameMeaning> meaning_of(Character c, int frame) {
    for (Facing facing : kBothFacings) {
        const FacingFrames& f = info(c).facing(facing);
        // A hit in a list records the frame's place in the list as `step` and the list's size as
        // `length`; single-frame poses keep step 0 and length 1.
        auto in = [&](Pose pose, const FrameList& list) -> std::optional<FrameMeaning> {
            if (auto k = list.find(frame)) return FrameMeaning{pose, facing, *k, list.size()};
            return std::nullopt;
        };
        if (frame == f.stand) return FrameMeaning{Pose::Stand, facing};
        if (auto m = in(Pose::Sway, f.sway)) return m;
        if (frame == f.step) return FrameMeaning{Pose::Step, facing};
        if (auto m = in(Pose::Punch, f.punch.frames)) return m;
        if (auto m = in(Pose::Kick, f.kick.frames)) return m;
        if (frame == f.high_hurt) return FrameMeaning{Pose::HighHurt, facing};
        if (frame == f.low_hurt) return FrameMeaning{Pose::LowHurt, facing};
        if (frame == f.block) return FrameMeaning{Pose::Block, facing};
        if (auto m = in(Pose::Fall, f.fall)) return m;
    }
    // Reached for any index on no list of either facing, such as a negative index or Man's index
    // 30 (his sheet holds 0 to 29).
    return std::nullopt;
}

std::string_view pose_name(Pose p) {
    switch (p) {
        case Pose::Stand:
            return "Stand";
        case Pose::Sway:
            return "Sway";
        case Pose::Step:
            return "Step";
        case Pose::Punch:
            return "Punch";
        case Pose::Kick:
            return "Kick";
        case Pose::HighHurt:
            return "HighHurt";
        case Pose::LowHurt:
            return "LowHurt";
        case Pose::Block:
            return "Block";
        case Pose::Fall:
            return "Fall";
    }
    // Reached only for a Pose value outside the named ones, since every named pose returns above.
    return "?";
}

}  // namespace fighters
