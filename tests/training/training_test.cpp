// Training's steps as the player works them, without a window: what each says, when the game
// goes back to the saved fight, and the dummy's rounds in a loop with player 2 its own.
#include "frontend/training/training.h"

#include <gtest/gtest.h>

#include "frontend/scenario/names.h"
#include "tests/training/key_event.h"

namespace {

using fighters::PlayerNo;
using training::Dummy;

TEST(Training, SaysWhatEachStepDidAndGoesBackOnlyToTheSavedFight) {
    session::Session s;
    training::Training t(s.program());
    int went_back = 0;
    t.before_going_back = [&] { ++went_back; };

    EXPECT_EQ(t.restore(s).news, "No state saved: F7 saves one");
    EXPECT_EQ(t.play(s, false).news, "Nothing recorded: F9 records player 2");
    EXPECT_EQ(t.record(s).news, "");
    EXPECT_EQ(t.doing(), "Recording player 2");
    s.run_until(300);
    s.press(key('T'));
    s.run_until(1250);
    EXPECT_EQ(t.record(s).news, "Recorded 1.3 s of player 2");
    EXPECT_EQ(t.doing(), "");
    EXPECT_EQ(t.play(s, true).news, "No state saved: F7 saves one");
    EXPECT_FALSE(t.play(s, true).went_back);
    EXPECT_EQ(went_back, 0);

    EXPECT_EQ(t.save(s).news, "State saved");
    const auto saved = scenario::Names(s).dump();
    s.run_until(2000);
    training::Training::Outcome back = t.restore(s);
    EXPECT_EQ(back.news, "State restored");
    EXPECT_TRUE(back.went_back);
    EXPECT_EQ(went_back, 1);
    EXPECT_EQ(s.now(), 1250);
    EXPECT_EQ(scenario::Names(s).dump(), saved);
}

TEST(Training, LoopsTheDummyFromTheSavedFightWithPlayer2ItsOwn) {
    session::Session s;
    training::Training t(s.program());
    s.run_until(100);
    t.save(s);
    t.record(s);
    s.run_until(400);
    s.press(key('Y'));  // player 2 raises its guard 300 ms in
    s.run_until(1100);
    t.record(s);
    ASSERT_EQ(t.dummy().recording().inputs.size(), 1u);

    s.set_computer(PlayerNo::Two, computer::Level::Easy);
    training::Training::Outcome playing = t.play(s, true);
    EXPECT_TRUE(playing.went_back);
    EXPECT_EQ(playing.news, "");
    EXPECT_EQ(t.doing(), "Dummy: playing, loop");
    EXPECT_EQ(s.computer().level(PlayerNo::Two), computer::Level::Person);
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(s.now(), 100);
        EXPECT_FALSE(t.run_until(s, 450));
        EXPECT_NE(s.program().battle.side(PlayerNo::Two).block, 0);
        EXPECT_TRUE(t.run_until(s, 5000)) << "the round ends 1000 ms on, and the game goes back";
    }
    // A restore while it plays starts its round again; F10 again stops it.
    EXPECT_FALSE(t.run_until(s, 700));
    EXPECT_TRUE(t.restore(s).went_back);
    EXPECT_EQ(t.dummy().next_due(), 400);
    EXPECT_EQ(t.play(s, true).news, "Dummy stopped");
    EXPECT_EQ(t.doing(), "");
    EXPECT_FALSE(t.run_until(s, 5000));
    EXPECT_EQ(s.now(), 5000);
}

}  // namespace
