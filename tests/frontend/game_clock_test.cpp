// The game's clock of the live game: the wall clock's pace, paused, slowed and stepped; it
// never goes back and never skips on at a change.
#include "frontend/qt/game_clock.h"

#include <gtest/gtest.h>

#include "tests/frontend/hand_moved_clock.h"

namespace {

struct Moment {
    runtime::Ms wall;
    enum { Look, Pause, Resume, Slow, Step } what;
    int value;  // the game's time expected (Look), the slowdown (Slow), the step's target
};

TEST(GameClock, FollowsTheWallClockAsThePlayerAsks) {
    HandMovedClock wall;
    frontend::GameClock game(wall);
    const Moment timeline[] = {
        {0, Moment::Look, 0},
        {1234, Moment::Look, 1234},  // millisecond for millisecond
        {1234, Moment::Slow, 8},
        {1241, Moment::Look, 1234},  // an eighth
        {1242, Moment::Look, 1235},
        {2034, Moment::Look, 1334},
        {2037, Moment::Slow, 2},
        {2038, Moment::Look, 1334},  // a half, from 1334 on
        {2039, Moment::Look, 1335},
        {2040, Moment::Pause, 0},  // paused at 1335
        {9'000'000, Moment::Look, 1335},
        {9'000'000, Moment::Step, 1400},
        {9'000'100, Moment::Look, 1400},
        {9'000'100, Moment::Slow, 1},
        {9'000'200, Moment::Look, 1400},
        {9'000'200, Moment::Resume, 0},
        {9'000'200, Moment::Look, 1400},
        {9'000'250, Moment::Look, 1450},
    };
    for (const Moment& m : timeline) {
        wall.set(m.wall);
        switch (m.what) {
            case Moment::Look:
                EXPECT_EQ(game.now(), m.value) << "at " << m.wall << " on the wall clock";
                break;
            case Moment::Pause:
                game.set_paused(true);
                break;
            case Moment::Resume:
                game.set_paused(false);
                break;
            case Moment::Slow:
                game.set_slowdown(m.value);
                break;
            case Moment::Step:
                game.step_to(m.value);
                break;
        }
    }
}

TEST(GameClock, SaysWhenTheWallClockReachesAMomentOfTheGame) {
    HandMovedClock wall;
    frontend::GameClock game(wall);
    EXPECT_EQ(game.wall_time_of(500), 500);
    wall.set(100);
    game.set_slowdown(4);
    EXPECT_EQ(game.wall_time_of(150), 300);
    wall.set(300);
    EXPECT_EQ(game.now(), 150);
    game.set_paused(true);
    EXPECT_FALSE(game.wall_time_of(151).has_value());
    EXPECT_EQ(frontend::GameClock::next_slowdown(1), 2);
    EXPECT_EQ(frontend::GameClock::next_slowdown(8), 1);
}

}  // namespace
