// Training's keys in the live game, on a wall clock the tests move by hand: F7 keeps the
// fight and F8 puts it back with every held key let go, F9 records player 2 and F10 plays the
// recording from the kept fight, once or (Shift+F10) round after round; the caption says so.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <string>
#include <utility>
#include <vector>

#include "fighters/reading.h"
#include "frontend/qt/live_driver.h"
#include "frontend/scenario/names.h"
#include "tests/frontend/hand_moved_clock.h"

namespace {

using fighters::Activity;
using fighters::PlayerNo;

class LiveTraining {
public:
    LiveTraining() {
        driver.computer().set_seed(1);
        driver.start();
    }
    void run_to_game(runtime::Ms t) {
        auto wall = driver.game_clock().wall_time_of(t);
        ASSERT_TRUE(wall.has_value());
        run_driver_to(driver, clock, *wall);
        ASSERT_EQ(driver.game_clock().now(), t);
    }
    void key(QEvent::Type type, Qt::Key key, const char* text,
             Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QKeyEvent event(type, key, modifiers, QString::fromLatin1(text));
        QApplication::sendEvent(&key_box(), &event);
    }
    void press(Qt::Key k, const char* text = "", Qt::KeyboardModifiers m = Qt::NoModifier) {
        key(QEvent::KeyPress, k, text, m);
        key(QEvent::KeyRelease, k, text, m);
    }
    QLineEdit& key_box() {
        return *driver.window_of(program.battle).edit_for(program.battle.KeyDownText);
    }
    std::vector<std::pair<std::string, std::string>> dump() {
        return scenario::Names(program, driver.computer()).dump();
    }
    Activity doing(PlayerNo p) { return fighters::read_fighter(program.battle, p).action.activity; }
    std::string caption() { return driver.training_keys().caption(); }

    session::Session session{session::RepeatTiming{.delay_ms = 500, .per_second = 30}};
    screens::Program& program = session.program();
    HandMovedClock clock;
    frontend::LiveDriver driver{session, clock};
};

TEST(TrainingKeys, PutTheSavedFightBackWithTheHeldKeysLetGo) {
    LiveTraining live;
    live.press(Qt::Key_F8);
    EXPECT_EQ(live.caption(), "No state saved: F7 saves one");
    live.run_to_game(500);
    live.press(Qt::Key_F7);
    EXPECT_EQ(live.caption(), "State saved");
    const auto saved = live.dump();

    live.press(Qt::Key_K, "k");                  // player 1 kicks
    live.key(QEvent::KeyPress, Qt::Key_A, "a");  // player 2 holds its walk
    live.run_to_game(1400);
    EXPECT_NE(live.dump(), saved);
    ASSERT_TRUE(live.session.keyboard_holds('A'));

    live.press(Qt::Key_F8);
    EXPECT_EQ(live.caption(), "State restored");
    EXPECT_EQ(live.driver.game_clock().now(), 500);
    EXPECT_EQ(live.dump(), saved);
    EXPECT_FALSE(live.session.keyboard_holds_any());
    // The game goes on from there on the wall clock, as it went the first time.
    live.run_to_game(900);
    EXPECT_EQ(live.doing(PlayerNo::One), Activity::None);
    EXPECT_EQ(live.doing(PlayerNo::Two), Activity::None);
    live.key(QEvent::KeyRelease, Qt::Key_A, "a");
}

TEST(TrainingKeys, LoopTheDummyFromTheSavedFight) {
    LiveTraining live;
    live.press(Qt::Key_F10);
    EXPECT_EQ(live.caption(), "Nothing recorded: F9 records player 2");
    live.run_to_game(500);
    live.press(Qt::Key_F7);
    live.press(Qt::Key_F9);
    EXPECT_EQ(live.caption(), "Recording player 2");
    live.run_to_game(700);
    live.press(Qt::Key_T, "t");  // player 2 punches: every 200 ms, its first frame at 900
    live.press(Qt::Key_I, "i");  // player 1's key is not the dummy's
    live.run_to_game(1500);
    live.press(Qt::Key_F9);
    EXPECT_EQ(live.caption(), "Recorded 1.0 s of player 2");
    ASSERT_EQ(live.driver.training_keys().dummy().recording().inputs.size(), 1u);

    live.press(Qt::Key_F10, "", Qt::ShiftModifier);
    EXPECT_EQ(live.caption(), "Dummy: playing, loop");
    EXPECT_EQ(live.driver.game_clock().now(), 500);
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        live.run_to_game(850);
        EXPECT_EQ(live.doing(PlayerNo::Two), Activity::None);
        EXPECT_EQ(live.doing(PlayerNo::One), Activity::None);
        live.run_to_game(950);
        EXPECT_EQ(live.doing(PlayerNo::Two), Activity::Punch);
        live.run_to_game(1499);
        // The round ends with the recording: the fight goes back to the saved moment.
        run_driver_to(live.driver, live.clock, live.clock.now() + 1);
        EXPECT_EQ(live.driver.game_clock().now(), 500);
    }
    live.press(Qt::Key_F10, "", Qt::ShiftModifier);
    EXPECT_EQ(live.caption(), "Dummy stopped");
    live.run_to_game(1000);
    EXPECT_EQ(live.doing(PlayerNo::Two), Activity::None);

    // Once: one round, and the dummy stops by itself where the recording ended.
    live.press(Qt::Key_F10);
    EXPECT_EQ(live.caption().rfind("Dummy: playing", 0), 0u);
    live.run_to_game(950);
    EXPECT_EQ(live.doing(PlayerNo::Two), Activity::Punch);
    live.run_to_game(1600);
    EXPECT_EQ(live.driver.training_keys().dummy().state(), training::Dummy::State::Idle);
}

}  // namespace
