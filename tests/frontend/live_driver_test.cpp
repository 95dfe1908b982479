// The live game on a clock the test moves: input lands at the moment it arrives, held keys
// repeat each on their own, the focus follows the game, an idle fight lets the process
// sleep, and closing either window, `kill` or Ctrl+C ends the program.
#include "frontend/qt/live_driver.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "frontend/qt/end_signals.h"
#include "screens/program.h"
#include "tests/frontend/live_game.h"

namespace {

using fighters::Character;

TEST_F(LiveGame, InputIsHandedOnAtTheMomentItArrives) {
    run_to(100);
    ASSERT_TRUE(driver.planned_wake().has_value());
    clock.set(137);  // between two wake-ups
    press(Qt::Key_K, "k");
    EXPECT_EQ(program.runtime.now(), 137);
    EXPECT_TRUE(timer_on("P1Kick"));

    // Man's kick shows its first frame one interval (300 ms) after the key, to the millisecond.
    const runtime::ImageArray& man = program.battle.sheet(Character::Man);
    run_to(436);
    EXPECT_FALSE(program.battle.Player1.picture() == man.picture(10));
    run_to(437);
    EXPECT_TRUE(program.battle.Player1.picture() == man.picture(10));
}

TEST_F(LiveGame, AShiftedLetterActsAsThePlainOneAndTypesItsCapital) {
    run_to(10);
    press(Qt::Key_K, "K", Qt::ShiftModifier);
    EXPECT_TRUE(timer_on("P1Kick"));
    EXPECT_EQ(key_box().text(), "K");
    EXPECT_EQ(program.battle.KeyDownText.text(), "K");
    press(Qt::Key_T, "t");
    EXPECT_TRUE(timer_on("P2Punch"));
    EXPECT_EQ(program.battle.KeyDownText.text(), "Kt");
}

TEST_F(LiveGame, TwoHeldKeysBothKeepActing) {
    auto& b = program.battle;
    run_to(100);
    press(Qt::Key_Right);  // player 1 walks right
    run_to(300);
    press(Qt::Key_A, "a");  // player 2 walks left; from now on the keyboard repeats only A
    int player1_at_800 = 0, player2_at_800 = 0;
    for (runtime::Ms t = 800; t <= 1400; t += 33) {
        run_to(t);
        if (t == 800) player1_at_800 = b.Player1.left(), player2_at_800 = b.Player2.left();
        send_key(key_box(), QEvent::KeyRelease, Qt::Key_A, "a",
                 true);  // the keyboard's own repeat...
        send_key(key_box(), QEvent::KeyPress, Qt::Key_A, "a",
                 true);  // ...which the game must not see
    }
    run_to(1400);
    EXPECT_GE(b.Player1.left() - player1_at_800, 600)
        << "player 1 stopped walking when player 2 pressed a key";
    EXPECT_GE(player2_at_800 - b.Player2.left(), 600);

    release(Qt::Key_Right);
    run_to(1700);
    int player1_stopped = b.Player1.left(), player2_at_1700 = b.Player2.left();
    run_to(2200);
    EXPECT_EQ(b.Player1.left(), player1_stopped) << "player 1 walks on after the release";
    EXPECT_LT(b.Player2.left(), player2_at_1700) << "player 2 stopped with player 1's release";
    release(Qt::Key_A);
    run_to(2600);

    // One "a" for the press and one for each repeat, every 1000/30 ms from 800 to 2200
    // inclusive (43); none for the keyboard's own repeats.
    EXPECT_EQ(b.KeyDownText.text(), std::string(44, 'a'));
    EXPECT_EQ(key_box().text().toStdString(), b.KeyDownText.text());
}

TEST_F(LiveGame, Command3KeepsTheFocusSoGameKeysDoNothingUntilTheBoxIsClicked) {
    auto& b = program.battle;
    run_to(50);
    QTest::mouseClick(&button(b.Command3), Qt::LeftButton);
    EXPECT_EQ(b.Player1.left(), 9000);
    EXPECT_EQ(b.focus(), &b.Command3);

    press(Qt::Key_I, "i");
    EXPECT_FALSE(timer_on("P1Punch"));
    EXPECT_EQ(key_box().text(), "");

    QTest::mouseClick(&key_box(), Qt::LeftButton);
    EXPECT_EQ(b.focus(), &b.KeyDownText);
    press(Qt::Key_I, "i");
    EXPECT_TRUE(timer_on("P1Punch"));
    EXPECT_EQ(key_box().text(), "i");
}

TEST_F(LiveGame, TabMovesTheFocusTheGamesWay) {
    auto& b = program.battle;
    run_to(10);
    QTest::keyClick(&key_box(), Qt::Key_Tab);
    EXPECT_EQ(b.focus(), &b.Command1);
    EXPECT_EQ(b.KeyDownText.text(), "");
}

TEST_F(LiveGame, PortraitClicksPickAndTheNewFightTakesTheBoxBack) {
    auto& b = program.battle;
    run_to(10);
    press(Qt::Key_K, "k");
    QTest::mouseClick(&button(b.Command1), Qt::LeftButton);  // "Back"
    frontend::ScreenWindow& select = driver.window_of(program.select);
    EXPECT_TRUE(select.isVisible());
    EXPECT_FALSE(battle_window().isVisible());

    // The middle of Girl's portrait in player 1's row and of Slime's in player 2's row, under
    // the frames drawn over them.
    run_to(20);
    QTest::mouseClick(&select, Qt::LeftButton, {}, QPoint(114, 280));
    QTest::mouseClick(&select, Qt::LeftButton, {}, QPoint(522, 280));
    EXPECT_EQ(program.module.P1Character, int(Character::Girl));
    EXPECT_EQ(program.module.P2Character, int(Character::Slime));
    run_to(200);
    ASSERT_TRUE(button(program.select.GoCommandButton).isEnabled());
    QTest::mouseClick(&button(program.select.GoCommandButton), Qt::LeftButton);  // "Done"

    run_to(220);
    EXPECT_TRUE(battle_window().isVisible());
    EXPECT_FALSE(select.isVisible());
    EXPECT_TRUE(b.Player1.picture() == b.sheet(Character::Girl).picture(0));
    EXPECT_EQ(key_box().text(), "");
    EXPECT_EQ(battle_window().focusWidget(), &key_box());
}

TEST_F(LiveGame, AnIdleFightWakesOnlyAFewTimesASecond) {
    auto& b = program.battle;
    run_to(1000);
    std::uint64_t wakes_before = driver.wake_count(),
                  ticks_before = program.runtime.scheduler().ticks_run();
    runtime::Picture shown = b.Player1.picture();
    int frame_changes = 0;
    for (runtime::Ms t = 1100; t <= 11000; t += 100) {
        run_to(t);
        if (!(b.Player1.picture() == shown)) ++frame_changes, shown = b.Player1.picture();
    }
    std::uint64_t wakes = driver.wake_count() - wakes_before - 100;  // less the test's own
    EXPECT_LE(wakes, 200u) << wakes << " wake-ups in 10 s while both fighters only sway";
    EXPECT_GE(frame_changes, 20) << "the fighters stopped swaying";
    // Sleeping loses no tick: the three 1 ms timers alone tick 30000 times in 10 s.
    EXPECT_GE(program.runtime.scheduler().ticks_run() - ticks_before, 30000u);
}

// F1 and F2 are the front end's: the game never sees them, and each steps the computer for
// its player through easy, normal and hard and back to a person, with the tag to show it.
TEST_F(LiveGame, F1AndF2StepTheComputerThroughItsLevels) {
    using computer::Level;
    using fighters::PlayerNo;
    run_to(50);
    const std::pair<Level, const char*> steps[] = {{Level::Easy, "Computer: easy"},
                                                   {Level::Normal, "Computer: normal"},
                                                   {Level::Hard, "Computer: hard"},
                                                   {Level::Person, ""}};
    for (const auto& [level, tag] : steps) {
        front_end_key(battle_window(), Qt::Key_F2);
        EXPECT_EQ(driver.computer().level(PlayerNo::Two), level);
        EXPECT_EQ(driver.computer_labels().text(PlayerNo::Two), tag);
    }
    EXPECT_EQ(driver.computer().level(PlayerNo::One), Level::Person);
    front_end_key(battle_window(), Qt::Key_F1);
    EXPECT_EQ(driver.computer().level(PlayerNo::One), Level::Easy);
    EXPECT_EQ(program.battle.KeyDownText.text(), "");  // the game saw no key
    // On the select screen too.
    QTest::mouseClick(&button(program.battle.Command1), Qt::LeftButton);
    front_end_key(driver.window_of(program.select), Qt::Key_F1);
    EXPECT_EQ(driver.computer().level(PlayerNo::One), Level::Normal);
}

TEST_F(LiveGame, APersonsKeysForTheComputersFighterDoNothing) {
    run_to(100);
    press(Qt::Key_A, "a");  // player 2 starts walking, the key held
    run_to(200);
    front_end_key(battle_window(), Qt::Key_F2);  // the computer takes player 2 over
    press(Qt::Key_T, "t");
    EXPECT_FALSE(timer_on("P2Punch"));
    press(Qt::Key_I, "i");  // player 1 is still the person's
    EXPECT_TRUE(timer_on("P1Punch"));
    press(Qt::Key_B, "b");  // and a key that is no game key types
    // The held A typed once, before; it repeats no more (its first repeat would have come at
    // 600), and T typed nothing. The computer, easy, needs 450 ms before its first key.
    EXPECT_EQ(program.battle.KeyDownText.text(), "aib");
    run_to(640);
    EXPECT_EQ(program.battle.KeyDownText.text(), "aib");
    EXPECT_EQ(key_box().text().toStdString(), "aib");
}

// The driver wakes for the computer's moves, which land at their moments on the game's clock
// and show in the key box as a person's keys do.
TEST_F(LiveGame, WakesForTheComputersMoves) {
    run_to(1000);
    driver.computer().set_seed(3);
    front_end_key(battle_window(), Qt::Key_F2);
    ASSERT_TRUE(driver.planned_wake().has_value());
    ASSERT_TRUE(driver.computer().next_due().has_value());
    EXPECT_LE(*driver.planned_wake(), std::max<runtime::Ms>(*driver.computer().next_due(), 1017));
    run_to(6000);
    std::string typed = program.battle.KeyDownText.text();
    EXPECT_FALSE(typed.empty()) << "the computer pressed nothing";
    EXPECT_EQ(key_box().text().toStdString(), typed);
    EXPECT_NE(program.battle.Player2.left(), fighters::kPlayer2StartLeft);
    // Played again by a program on its own, the same seed presses the same keys.
    screens::Program alone;
    computer::Computer computer(alone);
    alone.run_until(1000);
    computer.set_seed(3);
    computer.set_level(fighters::PlayerNo::Two, computer::Level::Easy);
    computer.run_until(6000);
    EXPECT_EQ(alone.battle.KeyDownText.text(), typed);
}

class ClosingEitherWindow : public LiveGame, public testing::WithParamInterface<bool> {};

TEST_P(ClosingEitherWindow, EndsTheProgram) {
    bool close_select = GetParam();
    run_to(10);
    if (close_select) QTest::mouseClick(&button(program.battle.Command1), Qt::LeftButton);
    frontend::ScreenWindow& shown = driver.window_of(*program.shown_screen());
    ASSERT_TRUE(shown.isVisible());
    shown.close();
    EXPECT_EQ(quits, 1);
    for (const auto& window : driver.windows().all()) EXPECT_FALSE(window->isVisible());
}

INSTANTIATE_TEST_SUITE_P(BattleOrSelect, ClosingEitherWindow, testing::Bool(),
                         [](const auto& info) { return info.param ? "Select" : "Battle"; });

// `kill`, Ctrl+C and a closed terminal end the game as closing a window does, from the event
// loop.
class EndingBySignal : public LiveGame, public testing::WithParamInterface<int> {};

TEST_P(EndingBySignal, EndsTheProgramAsClosingAWindowDoes) {
    ::signal(GetParam(), SIG_DFL);  // as a game started from a terminal finds it
    frontend::EndOnSignals ending([this] { driver.quit(); });
    run_to(10);
    ASSERT_TRUE(battle_window().isVisible());
    ASSERT_EQ(::raise(GetParam()), 0);  // without a handler the test process ends here
    EXPECT_EQ(quits, 0) << "the game was ended inside the signal handler";
    for (int i = 0; i < 10 && quits == 0; ++i) QCoreApplication::processEvents();
    EXPECT_EQ(quits, 1);
    for (const auto& window : driver.windows().all()) EXPECT_FALSE(window->isVisible());
}

TEST_P(EndingBySignal, PutsBackTheHandlerItFound) {
    static volatile sig_atomic_t caught;
    caught = 0;
    struct sigaction counting = {}, before = {};
    counting.sa_handler = [](int) { caught = caught + 1; };
    ASSERT_EQ(::sigaction(GetParam(), &counting, &before), 0);
    std::optional<frontend::EndOnSignals> ending;
    ending.emplace([this] { driver.quit(); });
    ending.reset();
    ::raise(GetParam());
    ::sigaction(GetParam(), &before, nullptr);
    EXPECT_EQ(caught, 1);
    QCoreApplication::processEvents();
    EXPECT_EQ(quits, 0);
}

// Started with the signal ignored (`nohup brawlbo2`, a background job of a script), the game
// leaves it ignored.
TEST_P(EndingBySignal, LeavesASignalIgnoredThatWasIgnoredAtStart) {
    struct sigaction before = {};
    ASSERT_EQ(::sigaction(GetParam(), nullptr, &before), 0);
    ::signal(GetParam(), SIG_IGN);
    {
        frontend::EndOnSignals ending([this] { driver.quit(); });
        ::raise(GetParam());
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
        EXPECT_EQ(quits, 0);
    }
    struct sigaction after = {};
    ::sigaction(GetParam(), &before, &after);
    EXPECT_EQ(after.sa_handler, SIG_IGN);
}

INSTANTIATE_TEST_SUITE_P(TermIntAndHup, EndingBySignal, testing::Values(SIGTERM, SIGINT, SIGHUP),
                         [](const auto& info) {
                             return info.param == SIGTERM  ? "TERM"
                                    : info.param == SIGINT ? "INT"
                                                           : "HUP";
                         });

TEST_F(LiveGame, ClosingMidFallAndMidKickLeavesTheEventLoopCleanly) {
    auto& b = program.battle;
    run_to(10);
    b.Player1.set_left(6300);
    press(Qt::Key_K, "k");  // Man's kick knocks player 2 down at 610 and ends at 910
    run_to(700);
    ASSERT_TRUE(timer_on("P1Kick"));
    ASSERT_TRUE(timer_on("P2Fall"));
    driver.on_quit = nullptr;  // the real way out: Qt's event loop quits
    QTimer::singleShot(0, [this] { battle_window().close(); });
    EXPECT_EQ(QApplication::exec(), 0);
}

}  // namespace

namespace {

// Qt's warnings while a test runs.
class QtWarnings {
public:
    QtWarnings() { previous_ = qInstallMessageHandler(&QtWarnings::record); }
    ~QtWarnings() { qInstallMessageHandler(previous_); }
    static std::vector<std::string>& seen() {
        static std::vector<std::string> messages;
        return messages;
    }

private:
    static void record(QtMsgType, const QMessageLogContext&, const QString& message) {
        seen().push_back(message.toStdString());
    }
    QtMessageHandler previous_;
};

// The catch-up before a paint runs ticks; a tick that asks for a repaint of its screen
// (Refresh) gets a paint of its own after that paint, not one inside it.
TEST_F(LiveGame, ARefreshAskedForDuringAPaintIsPaintedAfterThatPaint) {
    frontend::ScreenWindow& window = battle_window();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    run_to(10);
    int paints = 0, refreshes = 0, paints_at_refresh = -1;
    window.on_painted = [&paints, painted = window.on_painted] {
        ++paints;
        if (painted) painted();
    };
    program.battle.timer_named("testtimer").on_tick = [&] {
        if (program.runtime.now() > 40) return;
        if (++refreshes == 1) paints_at_refresh = paints;
        program.battle.refresh();
    };
    QtWarnings warnings;
    QtWarnings::seen().clear();
    clock.set(40);  // the ticks of 11..40 ms are due: the paint's catch-up runs them
    window.repaint();
    EXPECT_EQ(refreshes, 30);
    EXPECT_EQ(paints_at_refresh, 0) << "the refresh came inside the first paint";
    EXPECT_EQ(paints, 1);
    for (runtime::Ms t = 50; t <= 200 && paints < 2; t += 10) {
        QCoreApplication::processEvents();
        run_to(t);
    }
    EXPECT_GE(paints, 2) << "the refreshed screen was never painted";
    for (const std::string& message : QtWarnings::seen())
        EXPECT_EQ(message.find("epaint"), std::string::npos) << message;
}

}  // namespace
