// The numbers of the game's rules that belong to no single character. Every rule reads
// them from here.
#pragma once

#include <array>

namespace fighters {

// The stage. A fighter is moved left only while its Left is above the left limit and right
// only while it is below the right limit, tested before the move, so it can end one move
// beyond a limit. Walking, the push of a blow and the knock-back of a fall all use these.
inline constexpr int kLeftLimit = -400;
inline constexpr int kRightLimit = 9800;

// Start places (left, top) of the two fighters, in twips.
inline constexpr int kPlayer1StartLeft = 3000;
inline constexpr int kPlayer2StartLeft = 7000;
inline constexpr int kFighterTop = 5100;
// Where the battle screen's Command3 button puts player 1: across the stage.
inline constexpr int kCommand3Left = 9000;

// Walking: two ticks of 100 twips, 75 ms apart; a forward walk keeps a gap to the opponent.
inline constexpr int kWalkTickMs = 75;
inline constexpr int kWalkStep = 100;
inline constexpr int kApproachGap = 500;

// Blows: a blow lands when the reach gap is strictly below the reach.
inline constexpr int kReach = 800;
inline constexpr int kPush = 50;
inline constexpr int kCleanHitDamage = 200;
inline constexpr int kBlockedHitDamage = 50;

// Reactions.
inline constexpr int kHurtMs = 500;
inline constexpr int kBlockMs = 2000;
inline constexpr int kFallFrameMs = 200;    // every fall frame but the lying one
inline constexpr int kLyingFrameMs = 1000;  // the lying frame (Fall 3)
inline constexpr int kKnockBack = 500;

// A fall, one frame a tick of the fall timer: the HighHurt frame the blow showed, then Fall 1
// .. Fall 5, then the Stand frame that ends it. What each tick does besides showing the next
// frame, by the frame it moves on to:
struct FallStep {
    int interval_ms;  // the timer's interval from this tick on; 0 leaves it as it is
    bool knock_back;  // thrown back kKnockBack against its facing
};
inline constexpr std::array<FallStep, 5> kFallSteps = {{
    {0, true},              // Fall 1, thrown back
    {0, true},              // Fall 2 (upside down), thrown back
    {kLyingFrameMs, true},  // Fall 3 (lying), which stays longer
    {kFallFrameMs, false},  // Fall 4
    {0, false},             // Fall 5
}};

// Health and its bars: one twip of bar width per point of health.
inline constexpr int kFullHealth = 5000;
inline constexpr int kHealthBarTickMs = 10;
inline constexpr int kTrailDrainPerTick = 50;

// The checks that keep the flags and the facing fresh.
inline constexpr int kStandCheckMs = 1;
inline constexpr int kDirectionCheckMs = 25;

}  // namespace fighters
