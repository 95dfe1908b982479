// The way between the two windows: the window that comes takes the place, the size and the
// full-screen or maximised state of the one that goes, and is on screen (shown and painted)
// before the other goes, so that at no event of the application is no window of the game on
// screen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <map>
#include <string>

#include "frontend/computer/computer.h"
#include "tests/frontend/live_game.h"

namespace {

// Looks at every event the application hands out, and after the first window came on screen
// counts those at which no window of the game was shown and painted since it was shown.
class OnScreenWatch : public QObject {
public:
    explicit OnScreenWatch(const frontend::Windows& windows) : windows_(windows) {
        qApp->installEventFilter(this);
    }
    ~OnScreenWatch() override { qApp->removeEventFilter(this); }

    int events_without_a_window = 0;
    int events_seen = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        for (const auto& window : windows_.all()) {
            if (watched != window.get()) continue;
            if (event->type() == QEvent::Show) painted_[window.get()] = false;
            if (event->type() == QEvent::Paint) painted_[window.get()] = true;
        }
        bool on_screen = false;
        for (const auto& window : windows_.all())
            on_screen = on_screen || (window->isVisible() && painted_[window.get()]);
        if (on_screen) seen_one_ = true;
        ++events_seen;
        if (seen_one_ && !on_screen) ++events_without_a_window;
        return false;
    }

private:
    const frontend::Windows& windows_;
    std::map<const QWidget*, bool> painted_;
    bool seen_one_ = false;
};

enum class Kept { Place, Maximised, FullScreen };

struct Case {
    const char* what;
    Kept kept;
    QSize size;  // of the battle window before "Back", out of full screen
};

class HandOver : public LiveGame, public testing::WithParamInterface<Case> {
protected:
    frontend::ScreenWindow& select_window() { return driver.window_of(program.select); }

    // Until the window that goes has gone (or a second of waiting has passed).
    void settle(frontend::ScreenWindow& going) {
        (void)QTest::qWaitFor([&] { return !going.isVisible(); }, 1000);
    }
};

TEST_P(HandOver, TheNextWindowTakesThePlaceAndIsOnScreenFirst) {
    const Case& c = GetParam();
    frontend::ScreenWindow& battle = battle_window();
    OnScreenWatch watch(driver.windows());
    run_to(10);
    (void)QTest::qWaitFor([&] { return watch.events_seen > 0 && battle.isVisible(); }, 1000);
    battle.move(40, 30);
    battle.resize(c.size);
    if (c.kept == Kept::Maximised) battle.showMaximized();
    if (c.kept == Kept::FullScreen) battle.showFullScreen();
    QTest::qWait(20);
    const QRect place = battle.geometry();
    const Qt::WindowStates state = battle.windowState();

    QTest::mouseClick(&button(program.battle.Command1), Qt::LeftButton);  // "Back"
    frontend::ScreenWindow& select = select_window();
    EXPECT_TRUE(battle.isVisible()) << "the battle window went before the select window came";
    settle(battle);
    EXPECT_FALSE(battle.isVisible());
    ASSERT_TRUE(select.isVisible());
    EXPECT_EQ(select.windowState(), state) << c.what;
    EXPECT_EQ(select.geometry(), place) << c.what;

    // Both players pick, as a click on a portrait does, wherever the window puts it.
    session.click(session.portrait(fighters::PlayerNo::One, fighters::Character::Girl));
    session.click(session.portrait(fighters::PlayerNo::Two, fighters::Character::Slime));
    run_to(200);
    ASSERT_TRUE(button(program.select.GoCommandButton).isEnabled());
    QTest::mouseClick(&button(program.select.GoCommandButton), Qt::LeftButton);  // "Done"
    run_to(220);
    settle(select);
    EXPECT_FALSE(select.isVisible());
    ASSERT_TRUE(battle.isVisible());
    EXPECT_EQ(battle.windowState(), state) << c.what;
    // Maximised or full screen, the window system places the window that comes back; in a
    // plain state it comes back exactly where the other one stood.
    if (c.kept == Kept::Place) {
        EXPECT_EQ(battle.geometry(), place) << c.what;
    }
    EXPECT_EQ(battle.focusWidget(), &key_box()) << "the fight takes the keys again";

    EXPECT_EQ(watch.events_without_a_window, 0) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    AnySizeAndState, HandOver,
    testing::Values(Case{"a window of its normal size", Kept::Place, QSize(725, 573)},
                    Case{"a large window", Kept::Place, QSize(1100, 760)},
                    Case{"a wide, low window", Kept::Place, QSize(1200, 600)},
                    Case{"maximised", Kept::Maximised, QSize(800, 640)},
                    Case{"full screen", Kept::FullScreen, QSize(725, 573)},
                    Case{"full screen from a large window", Kept::FullScreen, QSize(1000, 700)}),
    [](const testing::TestParamInfo<Case>& info) {
        std::string name;
        for (char c : std::string(info.param.what))
            if (std::isalnum(static_cast<unsigned char>(c))) name += c;
        return name;
    });

// The demo, shortened: the computer plays both fighters (hard and easy, then both hard) for
// a quarter of an hour of the game's clock, going to the select screen and back after every
// fight. At every step a window of the game is on screen, the one that went is gone once the
// next has painted, and the game is still there at the end.
TEST_F(LiveGame, ADemoSwitchesScreensWithAWindowAlwaysOnScreen) {
    OnScreenWatch watch(driver.windows());
    run_to(10);
    (void)QTest::qWaitFor([&] { return battle_window().isVisible(); }, 1000);
    for (int i = 0; i < 3; ++i) front_end_key(battle_window(), Qt::Key_F1);
    front_end_key(battle_window(), Qt::Key_F2);
    ASSERT_EQ(session.computer().level(fighters::PlayerNo::One), computer::Level::Hard);
    ASSERT_EQ(session.computer().level(fighters::PlayerNo::Two), computer::Level::Easy);

    constexpr runtime::Ms kMinutes = 15 * 60'000, kStep = 50;
    const runtime::Screen* shown = program.shown_screen();
    int switches = 0, both_shown_long = 0;
    bool both_hard = false;
    for (runtime::Ms t = 20; t <= kMinutes; t += kStep) {
        if (!both_hard && t >= kMinutes / 2) {
            frontend::ScreenWindow& window = driver.window_of(*program.shown_screen());
            front_end_key(window, Qt::Key_F2);
            front_end_key(window, Qt::Key_F2);
            ASSERT_EQ(session.computer().level(fighters::PlayerNo::Two), computer::Level::Hard);
            both_hard = true;
        }
        run_to(t);
        QCoreApplication::processEvents();
        if (program.shown_screen() != shown) {
            shown = program.shown_screen();
            ++switches;
            continue;  // the hand-over takes this step's paint
        }
        int visible = 0;
        for (const auto& window : driver.windows().all()) visible += window->isVisible();
        if (visible > 1) ++both_shown_long;
    }
    EXPECT_GE(switches, 10) << "the demo hardly switched screens";
    EXPECT_LE(both_shown_long, 2) << "a window that went stayed on screen";
    EXPECT_EQ(watch.events_without_a_window, 0);
    EXPECT_EQ(quits, 0);
    EXPECT_TRUE(driver.window_of(*program.shown_screen()).isVisible());
}

// A window whose screen hides with no other screen shown goes at once; closing ends the game
// as before.
TEST_F(LiveGame, AWindowWithNoSuccessorGoesAtOnce) {
    run_to(10);
    frontend::ScreenWindow& battle = battle_window();
    ASSERT_TRUE(battle.isVisible());
    program.battle.hide();
    run_to(20);
    EXPECT_FALSE(battle.isVisible());
}

}  // namespace
