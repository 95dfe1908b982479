// What random play reached. Play that never knocks anybody down, never leaves mid-action or
// never swaps the fighters' sides proves little, so the time spent in each pose of each
// character and in the unusual states is counted, millisecond by millisecond.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "screens/program.h"

namespace reliability {

struct Reach {
    static constexpr int kPoses = int(fighters::Pose::Fall) + 1;
    // Milliseconds a fighter (either) showed a frame of this pose of this character.
    std::array<std::array<std::uint64_t, kPoses>, fighters::kCharacterCount> pose_ms{};
    std::uint64_t battles_shown = 0;      // times the battle screen came back
    std::uint64_t hidden_action_ms = 0;   // the select screen shown while an action runs
    std::uint64_t foreign_frame_ms = 0;   // a fighter shows a sheet not its character's
    std::uint64_t sides_swapped_ms = 0;   // player 1 right of player 2
    std::uint64_t out_of_health_ms = 0;   // a health at 0 or below
    std::uint64_t keys_elsewhere_ms = 0;  // the battle shown, the focus not on the key box
    std::uint64_t both_busy_ms = 0;       // neither fighter standing
    std::uint64_t ms = 0;

    Reach& operator+=(const Reach& other);
    int poses_reached() const;                         // of kPoses x 5
    std::vector<std::string> poses_unreached() const;  // "Girl LowHurt", ...
    // One line a figure, for people.
    std::vector<std::string> describe() const;
};

class ReachWatch {
public:
    ReachWatch(screens::Program& program, Reach& reach);
    void look();  // once a millisecond

private:
    bool any_action_running() const;

    screens::Program& program_;
    Reach& reach_;
    std::vector<const runtime::Timer*> action_timers_;
    bool battle_was_shown_ = true;
};

}  // namespace reliability
