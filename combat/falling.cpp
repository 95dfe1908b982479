#include "combat/falling.h"

#include <array>

#include "fighters/rules.h"
#include "movement/idle.h"

namespace combat {

using namespace fighters;

namespace {

// One step of the fall per tick: the frame found on screen (First is the HighHurt frame,
// then Fall 1 .. Fall 5) decides what the tick does after showing the next frame.
struct FallStep {
    int next_interval_ms;  // 0: leave the timer's interval as it is
    bool knock_back;
};
constexpr std::array<FallStep, 5> kFallSteps = {{
    {0, true},              // First  -> Fall 1, thrown back
    {0, true},              // Fall 1 -> Fall 2 (upside down), thrown back
    {kLyingFrameMs, true},  // Fall 2 -> Fall 3 (lying), which stays longer
    {kFallFrameMs, false},  // Fall 3 -> Fall 4
    {0, false},             // Fall 4 -> Fall 5
}};                         // Fall 5 -> Stand: the end of the fall

void knock_back(Side& me, Facing facing) {
    int left = me.fighter.left();
    if (facing == Facing::Right && left > kLeftLimit) me.fighter.set_left(left - kKnockBack);
    if (facing == Facing::Left && left < kRightLimit) me.fighter.set_left(left + kKnockBack);
}

void end_fall(BattleForm& b, PlayerNo player) {
    Side& me = b.side(player);
    me.fall_timer.set_enabled(false);
    me.fall_timer.set_interval(kFallFrameMs);
    me.fall = 0;
    movement::ResumeIdle(b, player);
}

}  // namespace

void StartFall(BattleForm& b, PlayerNo player) {
    Side& me = b.side(player);
    ShowFrame(me.fighter, b.own_sheet(player), b.frames(player).high_hurt);
    me.fall_timer.set_enabled(true);
    me.fall = -1;
    movement::SuspendIdle(b, player);
}

void FallTick(BattleForm& b, PlayerNo player) {
    Side& me = b.side(player);
    Facing facing = b.facing(player);
    const runtime::ImageArray& sheet = b.own_sheet(player);
    const FacingFrames& frames = b.frames(player);

    // The sequence as shown: First, Fall 1 .. Fall 5, then the Stand frame.
    std::array<int, 7> sequence{frames.high_hurt};
    for (int k = 0; k < 5; ++k) sequence[std::size_t(k + 1)] = frames.fall[k];
    sequence[6] = frames.stand;

    for (std::size_t k = 0; k + 1 < sequence.size(); ++k) {
        if (!ShowsFrame(me.fighter, sheet, sequence[k])) continue;
        ShowFrame(me.fighter, sheet, sequence[k + 1]);
        if (k == kFallSteps.size()) {  // Fall 5 gave way to the Stand frame
            end_fall(b, player);
            return;
        }
        const FallStep& step = kFallSteps[k];
        if (step.next_interval_ms) me.fall_timer.set_interval(step.next_interval_ms);
        if (step.knock_back) knock_back(me, facing);
        return;
    }
    end_fall(b, player);  // the fall's frame was replaced: the frame on screen stays
}

}  // namespace combat
