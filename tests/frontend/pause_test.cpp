// Pause, slow motion, steps and the training view in the live game, on a wall clock the tests
// move by hand. The same fight played with a long pause, slowly, stepped or watched ends in
// the same state with the same ticks in the same order; the front end's keys never reach the
// game; the caption covers nothing; and a paused game sleeps.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "frontend/qt/clock_caption.h"
#include "frontend/qt/live_driver.h"
#include "frontend/qt/pixels.h"
#include "frontend/scenario/names.h"
#include "screens/program.h"
#include "tests/frontend/hand_moved_clock.h"

namespace {

using fighters::PlayerNo;

constexpr runtime::Ms kAnHour = 3'600'000;

// One live game with everything it did: every tick, as "TIME NAME", in the order it ran.
class LiveFight {
public:
    LiveFight() {
        for (const runtime::Screen* screen : program.runtime.screens())
            for (const auto& timer : screen->timers())
                timer->on_tick = [this, t = timer.get(), tick = std::move(timer->on_tick)] {
                    ticks.push_back(std::to_string(program.runtime.now()) + " " + t->name());
                    if (tick) tick();
                };
        driver.computer().set_seed(1);
        driver.start();
    }

    // Sleeps and wakes as the driver planned, up to `wall` on the wall clock.
    void run_to(runtime::Ms wall) { run_driver_to(driver, clock, wall); }
    // Runs until the game's clock shows `t` (the clock must be running).
    void run_to_game(runtime::Ms t) {
        auto wall = driver.game_clock().wall_time_of(t);
        ASSERT_TRUE(wall.has_value()) << "the game's clock stands";
        run_to(*wall);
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

    frontend::ScreenWindow& battle_window() { return driver.window_of(program.battle); }
    QLineEdit& key_box() { return *battle_window().edit_for(program.battle.KeyDownText); }
    std::vector<std::pair<std::string, std::string>> dump() {
        return scenario::Names(program, driver.computer()).dump();
    }

    session::Session session{session::RepeatTiming{.delay_ms = 500, .per_second = 30}};
    screens::Program& program = session.program();
    HandMovedClock clock;
    frontend::LiveDriver driver{session, clock};
    std::vector<std::string> ticks;
};

// A fight of six seconds: the fighters walk up to each other, their keys held (the repeats of
// player 2's type "a"), player 2 raises its guard and player 1 kicks into it, and from 4 s
// the computer plays player 2.
struct Input {
    runtime::Ms at;
    QEvent::Type type;
    Qt::Key key;
    const char* text;
};
const std::vector<Input> kFight = {
    {100, QEvent::KeyPress, Qt::Key_Right, ""},    {1300, QEvent::KeyPress, Qt::Key_A, "a"},
    {1900, QEvent::KeyRelease, Qt::Key_Right, ""}, {2800, QEvent::KeyRelease, Qt::Key_A, "a"},
    {3200, QEvent::KeyPress, Qt::Key_Y, "y"},      {3201, QEvent::KeyRelease, Qt::Key_Y, "y"},
    {3250, QEvent::KeyPress, Qt::Key_K, "k"},      {3251, QEvent::KeyRelease, Qt::Key_K, "k"},
    {4000, QEvent::KeyPress, Qt::Key_F2, ""},      {4001, QEvent::KeyRelease, Qt::Key_F2, ""},
    {4500, QEvent::KeyPress, Qt::Key_I, "i"},      {4501, QEvent::KeyRelease, Qt::Key_I, "i"},
};
constexpr runtime::Ms kFightEnds = 6000;
const std::vector<runtime::Ms> kCheckpoints = {1000, 2000, 2500, 3849, 3850, 4700, kFightEnds};

// What is done to the clock while the fight is played, at a moment of the game's clock.
struct Variation {
    const char* what;
    std::vector<std::pair<runtime::Ms, std::vector<Qt::Key>>> keys;  // front end's keys
    runtime::Ms long_pause_at = -1;  // paused there for an hour of the wall clock
};

// Plays the fight, each input at its moment of the game's clock, and keeps the state at the
// checkpoints.
std::vector<std::vector<std::pair<std::string, std::string>>> play(LiveFight& fight,
                                                                   const Variation& v) {
    struct Moment {
        runtime::Ms at;
        std::function<void()> act;
    };
    std::vector<Moment> moments;
    for (const Input& input : kFight)
        moments.push_back(
            {input.at, [&fight, input] { fight.key(input.type, input.key, input.text); }});
    for (const auto& [at, keys] : v.keys)
        moments.push_back({at, [&fight, keys] {
                               for (Qt::Key k : keys) fight.press(k);
                           }});
    if (v.long_pause_at >= 0)
        moments.push_back({v.long_pause_at, [&fight] {
                               fight.press(Qt::Key_Pause);
                               const runtime::Ms game = fight.program.runtime.now();
                               const std::uint64_t ticks = fight.ticks.size();
                               const std::string typed = fight.program.battle.KeyDownText.text();
                               EXPECT_TRUE(fight.driver.game_clock().paused());
                               EXPECT_FALSE(fight.driver.planned_wake().has_value())
                                   << "a paused game wakes by itself";
                               fight.run_to(fight.clock.now() + kAnHour);
                               EXPECT_EQ(fight.program.runtime.now(), game);
                               EXPECT_EQ(fight.ticks.size(), ticks) << "a tick ran while paused";
                               EXPECT_EQ(fight.program.battle.KeyDownText.text(), typed)
                                   << "a held key repeated while paused";
                               fight.press(Qt::Key_Pause);
                           }});
    for (runtime::Ms at : kCheckpoints) moments.push_back({at, nullptr});
    std::stable_sort(moments.begin(), moments.end(),
                     [](const Moment& a, const Moment& b) { return a.at < b.at; });

    std::vector<std::vector<std::pair<std::string, std::string>>> states;
    for (const Moment& m : moments) {
        fight.run_to_game(m.at);
        if (m.act)
            m.act();
        else
            states.push_back(fight.dump());
    }
    return states;
}

class TheSameFight : public testing::TestWithParam<Variation> {};

TEST_P(TheSameFight, EndsInTheSameStateWithTheSameTicksInTheSameOrder) {
    LiveFight plain, varied;
    auto expected = play(plain, {"plain", {}});
    auto states = play(varied, GetParam());
    ASSERT_EQ(states.size(), expected.size());
    for (std::size_t k = 0; k < states.size(); ++k)
        EXPECT_EQ(states[k], expected[k]) << "at " << kCheckpoints[k] << " ms of the game";
    EXPECT_EQ(varied.ticks, plain.ticks);
    // The fight did what it was meant to: player 2's held key typed its repeats, the guarded
    // kick cost 50, and the computer played.
    const std::string& typed = plain.program.battle.KeyDownText.text();
    EXPECT_GE(std::count(typed.begin(), typed.end(), 'a'), 30);
    auto value_of = [](const auto& state, const std::string& name) {
        for (const auto& [n, v] : state)
            if (n == name) return v;
        return std::string();
    };
    EXPECT_EQ(value_of(expected[3], "P2HealthInt"), "5000");  // 3849 ms
    EXPECT_EQ(value_of(expected[4], "P2HealthInt"), "4950");  // 3850 ms: the hit frame
    EXPECT_TRUE(plain.driver.computer().plays(PlayerNo::Two));
}

INSTANTIATE_TEST_SUITE_P(
    Live, TheSameFight,
    testing::Values(
        Variation{.what = "paused_an_hour_mid_walk", .keys = {}, .long_pause_at = 2000},
        Variation{.what = "at_half_speed", .keys = {{0, {Qt::Key_F5}}}},
        Variation{.what = "at_an_eighth", .keys = {{0, {Qt::Key_F5, Qt::Key_F5, Qt::Key_F5}}}},
        Variation{.what = "slowed_and_sped_up_mid_fight",
                  .keys = {{1200, {Qt::Key_F5, Qt::Key_F5}}, {3500, {Qt::Key_F5, Qt::Key_F5}}}},
        Variation{.what = "with_the_training_view", .keys = {{0, {Qt::Key_F3}}}},
        Variation{.what = "all_at_once",
                  .keys = {{0, {Qt::Key_F3, Qt::Key_F5}}, {2200, {Qt::Key_F5, Qt::Key_F3}}},
                  .long_pause_at = 3849}),
    [](const auto& info) { return std::string(info.param.what); });

// F6 steps a paused game to the next millisecond whose ticks change the game, as a game played
// a millisecond at a time shows them; Shift+F6 to the next millisecond at which a timer is
// due; each lands on due ticks.
TEST(Steps, LandOnTheTicksThatChangeTheGame) {
    LiveFight stepped, by_millisecond;
    for (LiveFight* fight : {&stepped, &by_millisecond}) {
        fight->run_to_game(100);
        fight->key(QEvent::KeyPress, Qt::Key_D, "d");  // player 2 walks on, its key held
        fight->run_to_game(200);
        fight->press(Qt::Key_K, "k");  // player 1 kicks from afar
    }
    stepped.press(Qt::Key_F6);  // while the game runs, F6 stops it
    ASSERT_TRUE(stepped.driver.game_clock().paused());
    stepped.run_to(stepped.clock.now() + kAnHour);
    ASSERT_EQ(stepped.program.runtime.now(), 200);

    // The moments, a millisecond at a time, at which the game changed.
    std::vector<runtime::Ms> changes;
    std::vector<std::vector<std::pair<std::string, std::string>>> states;
    std::uint64_t count = by_millisecond.program.runtime.changes().count();
    for (runtime::Ms t = 201; changes.size() < 40; ++t) {
        by_millisecond.run_to_game(t);
        if (by_millisecond.program.runtime.changes().count() != count) {
            changes.push_back(t);
            states.push_back(by_millisecond.dump());
        }
        count = by_millisecond.program.runtime.changes().count();
    }
    for (std::size_t k = 0; k < changes.size(); ++k) {
        stepped.press(Qt::Key_F6);
        ASSERT_EQ(stepped.program.runtime.now(), changes[k]);
        EXPECT_EQ(stepped.driver.game_clock().now(), changes[k]);
        EXPECT_EQ(stepped.ticks.back().substr(0, stepped.ticks.back().find(' ')),
                  std::to_string(changes[k]))
            << "the step did not end on a tick";
        EXPECT_EQ(stepped.dump(), states[k]) << "at " << changes[k];
    }
    by_millisecond.run_to_game(changes.back());
    EXPECT_EQ(stepped.dump(), by_millisecond.dump());
    EXPECT_EQ(stepped.ticks, by_millisecond.ticks);

    // Shift+F6: on to the next millisecond at which a timer is due. With the checks of every
    // millisecond and every 25 ms switched off (a fixture: the game never does), that is the
    // next tick of the health bars or of an idle sway.
    for (int k = 1; k <= 3; ++k) {
        stepped.press(Qt::Key_F6, "", Qt::ShiftModifier);
        EXPECT_EQ(stepped.program.runtime.now(), changes.back() + k);
    }
    for (const char* name : {"Player1StandCheck", "Player2StandCheck", "testtimer",
                             "Player1DirectionCheck", "Player2DirectionCheck"})
        stepped.program.battle.timer_named(name).set_enabled(false);
    stepped.key(QEvent::KeyRelease, Qt::Key_D, "d");
    for (int k = 0; k < 5; ++k) {
        runtime::Ms due = *stepped.program.runtime.scheduler().next_due();
        stepped.press(Qt::Key_F6, "", Qt::ShiftModifier);
        EXPECT_EQ(stepped.program.runtime.now(), due);
        EXPECT_TRUE(stepped.ticks.back().starts_with(std::to_string(due) + " "));
    }
    EXPECT_TRUE(stepped.driver.game_clock().paused());
}

}  // namespace

namespace {

// Every key of the front end's table does its work from the key box and from a focused button
// alike, and the game never sees it; Escape outside full screen stays the game's.
TEST(FrontEndKeys, NeverReachTheGame) {
    LiveFight fight;
    fighters::BattleForm& b = fight.program.battle;
    std::vector<int> seen;  // the codes of the key-downs the game had
    b.KeyDownText.on_key_down =
        [&seen, key_down = b.KeyDownText.on_key_down](const runtime::KeyEvent& key) {
            seen.push_back(key.code);
            key_down(key);
        };
    fight.run_to_game(50);
    QPushButton& command3 =
        *static_cast<QPushButton*>(fight.battle_window().widget_for(b.Command3));
    for (QWidget* target :
         {static_cast<QWidget*>(&fight.key_box()), static_cast<QWidget*>(&command3)}) {
        for (const frontend::FrontEndKey& key : frontend::kFrontEndKeys) {
            if (key.when != frontend::Whenever::Always) continue;
            target->setFocus();
            for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
                QKeyEvent event(type, key.key, key.modifiers);
                QApplication::sendEvent(target, &event);
            }
        }
    }
    EXPECT_EQ(seen, std::vector<int>{}) << "the game saw a key of the front end's";
    EXPECT_EQ(b.KeyDownText.text(), "");
    // Each pressed twice: everything is back as it was, but for F5 (1/4 now) and F6, which
    // the second time came while the game ran and stopped it.
    EXPECT_TRUE(fight.driver.game_clock().paused());
    EXPECT_EQ(fight.driver.game_clock().slowdown(), 4);
    ASSERT_NE(fight.driver.training_view(), nullptr);
    // F3 twice: the training view with the code's names (a third press takes it away).
    EXPECT_TRUE(fight.driver.training_view()->on());
    EXPECT_EQ(fight.driver.computer().level(PlayerNo::One), computer::Level::Normal);

    fight.key_box().setFocus();
    QTest::keyClick(&fight.key_box(), Qt::Key_Escape);
    EXPECT_EQ(seen, std::vector<int>{runtime::key::Escape});
}

// A pad's Start pauses a fight and goes on with it, as in most games.
TEST(FrontEndKeys, APadsStartPausesTheFight) {
    LiveFight fight;
    fight.run_to_game(80);
    const pads::PlayerInput start{.player = PlayerNo::Two,
                                  .action = pads::Action::Start,
                                  .edge = pads::Edge::Press,
                                  .device = pads::Device{7}};
    fight.driver.player_input(start);
    EXPECT_TRUE(fight.driver.game_clock().paused());
    fight.driver.player_input(start);
    EXPECT_FALSE(fight.driver.game_clock().paused());
}

// The caption lies where no element of either screen is, and pausing and slowing change the
// window's picture nowhere else.
TEST(PauseCaption, CoversNothingOfEitherScreen) {
    LiveFight fight;
    fight.run_to_game(100);
    for (runtime::Screen* screen : {static_cast<runtime::Screen*>(&fight.program.battle),
                                    static_cast<runtime::Screen*>(&fight.program.select)}) {
        if (screen == &fight.program.select) {
            fight.program.battle.click(fight.program.battle.Command1);  // "Back"
            fight.run_to_game(fight.program.runtime.now() + 50);
        }
        auto area = frontend::ClockCaption::area(fight.program, *screen);
        ASSERT_TRUE(area.has_value());
        for (const auto& element : screen->elements()) {
            runtime::Rect r = element->paint_bounds();
            bool apart = r.right() <= area->left || area->right() <= r.left ||
                         r.bottom() <= area->top || area->bottom() <= r.top;
            EXPECT_TRUE(apart || !element->visible())
                << element->name() << " on " << screen->name();
        }

        frontend::ScreenWindow& window = fight.driver.window_of(*screen);
        QImage running = window.grab().toImage();
        fight.press(Qt::Key_Pause);
        fight.press(Qt::Key_F5);
        QImage paused = window.grab().toImage();
        fight.press(Qt::Key_F5);
        fight.press(Qt::Key_F5);
        fight.press(Qt::Key_F5);  // full speed again
        fight.press(Qt::Key_Pause);
        ASSERT_EQ(running.size(), paused.size());
        const QRect caption = window.viewport().to_window(*area);
        int changed = 0;
        for (int y = 0; y < running.height(); ++y)
            for (int x = 0; x < running.width(); ++x) {
                if (running.pixel(x, y) == paused.pixel(x, y)) continue;
                ++changed;
                ASSERT_TRUE(caption.contains(x, y))
                    << "pausing changed pixel " << x << "," << y << " on " << screen->name();
            }
        EXPECT_GT(changed, 100) << "no caption on " << screen->name();
    }
}

// The training view reads a kick from the game as it runs: the countdown to its hit frame,
// its timer and reach in the player's panel, then the flash of its judgement for half a
// second of the game's clock. A second F3 shows the code's names.
TEST(TrainingView, ShowsAKicksCountdownAndFlashesItsJudgement) {
    LiveFight fight;
    fight.run_to_game(100);
    fight.press(Qt::Key_F3);
    fight.press(Qt::Key_F3);
    fight.press(Qt::Key_K, "k");
    const frontend::TrainingView& view = *fight.driver.training_view();
    ASSERT_TRUE(view.on());
    ASSERT_EQ(view.names(), frontend::TrainingView::Names::Code);
    EXPECT_EQ(view.panel(PlayerNo::One).fighter, "Player 1: Man");
    EXPECT_EQ(view.panel(PlayerNo::One).frame, "Stand, ManImages(0)");
    EXPECT_EQ(view.panel(PlayerNo::One).timer, "P1Kick, every 300 ms");
    EXPECT_EQ(view.panel(PlayerNo::One).countdown, "hit frame in 600 ms");
    EXPECT_EQ(view.panel(PlayerNo::One).reach, "reach 800, gap 4000: out of reach");
    fight.run_to_game(437);
    EXPECT_EQ(view.panel(PlayerNo::One).frame, "Kick 1 of 2, ManImages(10)");
    EXPECT_EQ(view.panel(PlayerNo::One).countdown, "hit frame in 263 ms");

    fight.run_to_game(699);
    EXPECT_TRUE(view.flashes().empty());
    fight.run_to_game(700);
    ASSERT_EQ(view.flashes().size(), 1u);
    EXPECT_EQ(view.flashes()[0].result, training::Result::Miss);
    EXPECT_EQ(view.panel(PlayerNo::One).countdown, "on the hit frame; next tick in 300 ms");
    fight.run_to_game(1199);
    EXPECT_EQ(view.flashes().size(), 1u);
    fight.run_to_game(1200);
    EXPECT_TRUE(view.flashes().empty());
}

// The first F3 speaks a player's words, the second the code's, the third hides the view.
TEST(TrainingView, SpeaksAPlayersWordsFirst) {
    LiveFight fight;
    fight.run_to_game(100);
    fight.press(Qt::Key_F3);
    fight.press(Qt::Key_K, "k");
    const frontend::TrainingView& view = *fight.driver.training_view();
    ASSERT_TRUE(view.on());
    EXPECT_EQ(view.names(), frontend::TrainingView::Names::Words);
    const frontend::TrainingView::Panel& one = view.panel(PlayerNo::One);
    EXPECT_EQ(one.fighter, "Player 1: Man");
    EXPECT_EQ(one.frame, "Kick: starting, hits in 600 ms");
    EXPECT_EQ(one.reach, "gap 4000 (reach 800): out of reach by 3201");
    EXPECT_EQ(one.countdown, "a blow now hurts");
    fight.run_to_game(437);
    EXPECT_EQ(one.frame, "Kick: wind-up 1 of 1, hits in 263 ms");
    EXPECT_EQ(one.timer, "next frame in 263 ms");
    fight.run_to_game(700);
    EXPECT_EQ(one.frame, "Kick: hit frame");
    fight.run_to_game(1000);
    EXPECT_TRUE(one.frame == "Stand" || one.frame == "Sway") << one.frame;
    for (const frontend::TrainingView::Panel& panel :
         {view.panel(PlayerNo::One), view.panel(PlayerNo::Two)})
        for (const std::string* line : {&panel.frame, &panel.timer, &panel.countdown, &panel.reach})
            for (const char* code : {"Images(", "P1", "P2", "every"})
                EXPECT_EQ(line->find(code), std::string::npos) << *line;

    fight.press(Qt::Key_F3);
    EXPECT_TRUE(view.on());
    EXPECT_EQ(view.names(), frontend::TrainingView::Names::Code);
    EXPECT_NE(view.panel(PlayerNo::One).frame.find("ManImages("), std::string::npos);
    fight.press(Qt::Key_F3);
    EXPECT_FALSE(view.on());
}

// The strip of the last three seconds holds what came before F3 was first pressed.
TEST(TrainingView, RemembersTheLastSecondsBeforeItIsShown) {
    LiveFight fight;
    fight.run_to_game(100);
    fight.press(Qt::Key_K, "k");
    fight.run_to_game(1500);
    ASSERT_EQ(fight.driver.training_view(), nullptr);
    fight.press(Qt::Key_F3);
    const training::Watch& watch = fight.driver.windows().watch();
    ASSERT_EQ(watch.presses().size(), 1u);
    EXPECT_EQ(watch.presses()[0].at, 100);
    ASSERT_EQ(watch.judgements().size(), 1u);
    EXPECT_EQ(watch.judgements()[0].at, 700);
    EXPECT_EQ(watch.judgements()[0].result, training::Result::Miss);
    // And only the last three seconds: long before F3, nothing is kept.
    fight.press(Qt::Key_F3);
    fight.press(Qt::Key_F3);  // off
    fight.run_to_game(5000);
    fight.driver.windows().present();
    EXPECT_TRUE(watch.presses().empty());
    EXPECT_TRUE(watch.judgements().empty());
}

// Shown, the training view is drawn anew once a display refresh while the game's clock runs,
// and not at all while it stands or while the select screen shows.
TEST(TrainingView, WakesTheGameOnceARefreshAtMost) {
    LiveFight fight;
    fight.run_to_game(1000);
    fight.press(Qt::Key_F3);
    std::uint64_t wakes = fight.driver.wake_count();
    fight.run_to(2000);
    wakes = fight.driver.wake_count() - wakes - 1;  // less the test's own
    EXPECT_GE(wakes, 50u) << "the countdowns stood still";
    EXPECT_LE(wakes, 70u) << wakes << " wake-ups in a second";

    fight.press(Qt::Key_Pause);
    EXPECT_FALSE(fight.driver.planned_wake().has_value());
    fight.press(Qt::Key_Pause);
    fight.program.battle.click(fight.program.battle.Command1);  // to the select screen
    wakes = fight.driver.wake_count();
    fight.run_to(fight.clock.now() + 1000);
    EXPECT_LE(fight.driver.wake_count() - wakes, 20u);
}

}  // namespace
