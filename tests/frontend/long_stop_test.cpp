// A long stop (a debugger, a machine put to sleep): the wall clock jumps on by an hour. The game
// runs the hour in slices, every tick in its order and none lost, and the windows paint between
// two slices; a key that comes meanwhile reaches the game at its own moment. A paused game
// stays where it stood, and a slowed one runs its own share of the hour.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <cstdint>
#include <functional>

#include "tests/frontend/live_game.h"

namespace {

constexpr runtime::Ms kHour = 3'600'000;

// Counts the paints of the widget it watches, and how often it was shown or hidden while
// `catching_up` said the game was still on its way (the windows follow their screens again in
// the very slice that brings the game there, and that is no coming and going).
class PaintCount : public QObject {
public:
    int paints = 0;
    int shown_or_hidden = 0;
    std::function<bool()> catching_up = [] { return true; };

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        if ((event->type() == QEvent::Show || event->type() == QEvent::Hide) && catching_up())
            ++shown_or_hidden;
        return false;
    }
};

class LongStop : public LiveGame {
protected:
    void SetUp() override {
        LiveGame::SetUp();
        // Player1StandCheck ticks every millisecond: its ticks count the game's milliseconds.
        runtime::Timer& check = program.battle.timer_named("Player1StandCheck");
        check.on_tick = [this, tick = std::move(check.on_tick)] {
            ++ticks;
            tick();
        };
    }
    // One wake of the driver, as its alarm would ring it at once; the slice takes a display
    // refresh of the wall clock, and the windows may paint after it.
    void wake_once() {
        ASSERT_EQ(driver.planned_wake(), clock.now()) << "the driver does not come back at once";
        driver.wake();
        ++wakes;
        clock.set(clock.now() + 17);
        int before = painted.paints;
        QCoreApplication::processEvents();
        if (painted.paints > before && behind()) ++paints_before_caught_up;
    }

    bool behind() const { return program.runtime.now() < driver.game_clock().now(); }

    std::uint64_t ticks = 0;
    int wakes = 0;
    PaintCount painted;
    int paints_before_caught_up = 0;  // paints after which the game still had more to run
};

TEST_F(LongStop, AnHourIsRunInSlicesWithEveryTickWhileTheWindowsPaint) {
    run_to(100);
    press(Qt::Key_K, "k");
    release(Qt::Key_K);
    QCoreApplication::processEvents();
    battle_window().installEventFilter(&painted);
    clock.set(100 + kHour);
    driver.wake();
    EXPECT_TRUE(behind()) << "an hour ran in one slice: the windows waited for all of it";
    while (behind() && wakes < 100'000) wake_once();
    EXPECT_GT(paints_before_caught_up, 0) << "the window did not paint while the game caught up";
    EXPECT_EQ(program.runtime.now(), clock.now());
    EXPECT_EQ(ticks, std::uint64_t(clock.now())) << "a tick was lost or run twice";
    EXPECT_FALSE(timer_on("P1Kick")) << "the kick never ended";
    // Caught up, the driver shows what changed and sleeps again until something is due.
    driver.wake();
    ASSERT_TRUE(driver.planned_wake().has_value());
    EXPECT_GT(*driver.planned_wake(), clock.now());
}

TEST_F(LongStop, AKeyDuringTheCatchUpReachesTheGameAtItsOwnMoment) {
    run_to(100);
    clock.set(100 + kHour);
    driver.wake();
    ASSERT_TRUE(behind());
    press(Qt::Key_K, "k");
    EXPECT_EQ(program.runtime.now(), 100 + kHour) << "the key came before the ticks due by then";
    EXPECT_TRUE(timer_on("P1Kick"));
    EXPECT_EQ(ticks, std::uint64_t(100 + kHour));
    EXPECT_EQ(program.battle.KeyDownText.text(), "k");
}

TEST_F(LongStop, TheWindowsHoldStillWhileADemoCatchesUpAndThenFollowTheScreens) {
    int visits = 0;  // to the select screen
    run_to(100);
    front_end_key(battle_window(), Qt::Key_F1);  // the computer plays both fighters: a demo
    front_end_key(battle_window(), Qt::Key_F2);
    run_to(200);
    program.select.on_activate = [this, &visits, activate = program.select.on_activate] {
        ++visits;
        if (activate) activate();
    };
    painted.catching_up = [this] { return behind(); };
    battle_window().installEventFilter(&painted);
    clock.set(200 + kHour);
    driver.wake();
    while (behind() && wakes < 100'000) wake_once();
    EXPECT_GT(visits, 10) << "the demo never went to the select screen";
    EXPECT_EQ(painted.shown_or_hidden, 0) << "the window came and went while the game caught up";
    driver.wake();
    // The window that goes stays until the next one is on screen: the hand-over takes a paint.
    auto follow = [this] {
        return battle_window().isVisible() == program.battle.visible() &&
               driver.window_of(program.select).isVisible() == program.select.visible();
    };
    (void)QTest::qWaitFor(follow, 2000);
    EXPECT_EQ(battle_window().isVisible(), program.battle.visible());
    EXPECT_EQ(driver.window_of(program.select).isVisible(), program.select.visible());
}

TEST_F(LongStop, APausedGameStaysWhereItStoodAndASlowOneRunsItsShare) {
    run_to(100);
    front_end_key(battle_window(), Qt::Key_Pause);
    clock.set(100 + kHour);
    driver.wake();
    EXPECT_EQ(program.runtime.now(), 100);
    EXPECT_FALSE(driver.planned_wake().has_value()) << "a paused game wakes for nothing";

    front_end_key(battle_window(), Qt::Key_Pause);  // on again, at an eighth of the pace
    for (int i = 0; i < 3; ++i) front_end_key(battle_window(), Qt::Key_F5);
    clock.set(100 + 2 * kHour);
    driver.wake();
    while (behind() && wakes < 100'000) wake_once();
    const runtime::Ms wall_since = clock.now() - (100 + kHour);
    EXPECT_EQ(program.runtime.now(), 100 + wall_since / 8);
    EXPECT_EQ(ticks, std::uint64_t(program.runtime.now()));
}

}  // namespace
