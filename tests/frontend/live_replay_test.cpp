// Replays in the live game, on a wall clock the tests move by hand: a replay plays on the game's
// clock, Left and Right jump 5 s, Home and End go to its start and its end, a click or a drag on
// its bar goes to that moment, the players' keys, pads and clicks do not reach its game, and at
// its end the verdict of its expectations shows on the bar, a miss in red. And Ctrl+S: the game
// so far saved as a replay file that plays to the same state, said in the window; nothing
// written unless asked, a failure to write said in one line.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "frontend/qt/live_driver.h"
#include "frontend/qt/pixels.h"
#include "frontend/replay/replay.h"
#include "frontend/scenario/names.h"
#include "frontend/scenario/script.h"
#include "runtime/state_digest.h"
#include "tests/frontend/hand_moved_clock.h"
#include "tests/frontend/live_game.h"

namespace {

using runtime::Ms;

std::uint64_t digest_of(const session::Session& s) {
    runtime::StateDigest digest;
    s.describe(digest);
    return digest.value();
}

// Thirty seconds of player 1's keys against the computer at normal, and the state the script
// ends in as `expect` lines, from a run of it headless; `wrong` adds one expectation that
// misses.
std::string fight_script(bool wrong) {
    std::string script =
        "0 set ComputerSeed 7\n"
        "0 set Computer2 2\n";
    const char* keys[] = {"Right", "Right", "K", "I", "Left", "O", "K", "Right", "I", "K"};
    for (int i = 0; i < 30; ++i)
        script += std::to_string(400 + i * 990) + " key " + keys[i % 10] + "\n";
    session::Session s;
    std::istringstream in(script + "30000 dump\n");
    std::ostringstream said;
    scenario::run_script_on(s, in, "fight.scn", said);
    for (const auto& [name, value] : scenario::Names(s).dump())
        script += "30000 expect " + name + ' ' + value + '\n';
    if (wrong) script += "30000 expect P1HealthInt 12345\n";
    return script;
}

// A replay opened as `brawlbo2 FILE` opens it: on a fresh session, before the driver.
class LiveReplay {
public:
    explicit LiveReplay(const std::string& script) {
        std::istringstream in(script);
        auto opened = replay::Replay::open(session, *in.rdbuf(), "fight.scn");
        if (auto* why = std::get_if<std::string>(&opened)) ADD_FAILURE() << *why;
        replay = std::move(std::get<std::unique_ptr<replay::Replay>>(opened));
        driver = std::make_unique<frontend::LiveDriver>(session, clock);
        driver->watch(*replay);
        driver->start();
    }
    void run_to(Ms wall) { run_driver_to(*driver, clock, wall); }
    frontend::ScreenWindow& battle_window() { return driver->window_of(program.battle); }
    QLineEdit& key_box() { return *battle_window().edit_for(program.battle.KeyDownText); }
    void key(Qt::Key key, const char* text = "") {
        for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QKeyEvent event(type, key, Qt::NoModifier, QString::fromLatin1(text));
            QApplication::sendEvent(&key_box(), &event);
        }
    }
    // The window's point over `share` of the bar's length, at its middle in height.
    QPoint on_bar(double share) {
        const runtime::Rect bar = driver->replay_bar()->area();
        const QRect where = battle_window().viewport().to_window(frontend::pixel_rect(bar));
        return QPoint(where.left() + int(share * where.width()), where.center().y());
    }

    int bar_top() {
        const runtime::Rect bar = driver->replay_bar()->area();
        return battle_window().viewport().to_window(frontend::pixel_rect(bar)).top();
    }

    session::Session session;
    screens::Program& program = session.program();
    HandMovedClock clock;
    std::unique_ptr<replay::Replay> replay;
    std::unique_ptr<frontend::LiveDriver> driver;
};

TEST(LiveReplay, PlaysOnTheGamesClockAndTheKeysMoveAboutIt) {
    LiveReplay live(fight_script(false));
    ASSERT_TRUE(live.replay);
    EXPECT_EQ(live.replay->end(), 30'000);
    live.run_to(2'000);
    EXPECT_EQ(live.replay->now(), 2'000);
    EXPECT_EQ(live.driver->replay_bar()->time_text(), "0:02.0 / 0:30.0");

    // Each key goes where it says, the game's clock with it; what shows is what playing
    // straight to that moment shows.
    struct Step {
        Qt::Key key;
        Ms to;
    };
    for (Step step :
         {Step{Qt::Key_Right, 7'000}, Step{Qt::Key_Right, 12'000}, Step{Qt::Key_Left, 7'000},
          Step{Qt::Key_End, 30'000}, Step{Qt::Key_Home, 0}, Step{Qt::Key_Left, 0}}) {
        live.key(step.key);
        EXPECT_EQ(live.replay->now(), step.to) << step.key;
        EXPECT_EQ(live.driver->game_clock().now(), step.to) << step.key;
        session::Session straight;
        std::istringstream in(fight_script(false));
        auto again = replay::Replay::open(straight, *in.rdbuf(), "fight.scn");
        auto& other = *std::get<std::unique_ptr<replay::Replay>>(again);
        other.run_until(step.to);
        EXPECT_EQ(digest_of(live.session), digest_of(straight)) << step.key;
    }
    // From there it plays on with the clock.
    live.run_to(live.clock.now() + 3'000);
    EXPECT_EQ(live.replay->now(), 3'000);
}

TEST(LiveReplay, PlayersKeysPadsAndClicksDoNotReachItsGame) {
    LiveReplay live(fight_script(false));
    live.run_to(4'000);
    const std::uint64_t before = digest_of(live.session);
    const std::string text = live.program.battle.KeyDownText.text();
    live.key(Qt::Key_K, "k");
    live.key(Qt::Key_A, "a");
    live.driver->player_input(
        {fighters::PlayerNo::One, pads::Action::Punch, pads::Edge::Press, pads::Device::pad(3)});
    live.driver->player_input(
        {fighters::PlayerNo::Two, pads::Action::Back, pads::Edge::Press, pads::Device::pad(4)});
    auto* back =
        static_cast<QPushButton*>(live.battle_window().widget_for(live.program.battle.Command3));
    ASSERT_NE(back, nullptr);
    QTest::mouseClick(back, Qt::LeftButton);
    EXPECT_EQ(live.program.battle.KeyDownText.text(), text);
    EXPECT_EQ(live.program.shown_screen(), &live.program.battle);
    EXPECT_EQ(digest_of(live.session), before);
    // The training keys would change its game: they do nothing; the clock's keys work.
    for (Qt::Key key : {Qt::Key_F7, Qt::Key_F9, Qt::Key_F1, Qt::Key_F2}) live.key(key);
    EXPECT_EQ(digest_of(live.session), before);
    EXPECT_FALSE(live.driver->computer().plays(fighters::PlayerNo::One));
    live.key(Qt::Key_Pause);
    EXPECT_TRUE(live.driver->game_clock().paused());
    live.run_to(9'000);
    EXPECT_EQ(live.replay->now(), 4'000);
}

TEST(LiveReplay, AClickOrADragOnTheBarGoesToThatMoment) {
    LiveReplay live(fight_script(false));
    live.run_to(1'000);
    frontend::ScreenWindow& window = live.battle_window();
    QTest::mousePress(&window, Qt::LeftButton, {}, live.on_bar(0.5));
    EXPECT_NEAR(double(live.replay->now()), 15'000, 300);
    QMouseEvent drag(QEvent::MouseMove, QPointF(live.on_bar(0.75)),
                     QPointF(window.mapToGlobal(live.on_bar(0.75))), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&window, &drag);
    EXPECT_NEAR(double(live.replay->now()), 22'500, 300);
    QTest::mouseRelease(&window, Qt::LeftButton, {}, live.on_bar(0.75));
    EXPECT_EQ(live.driver->game_clock().now(), live.replay->now());
    // A press off the bar is the screen's, as ever: the replay stays where it is.
    const Ms now = live.replay->now();
    QTest::mouseClick(&window, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(live.replay->now(), now);
}

// At the end the clock stops there, and the bar says what came of the expectations: held, or
// missed in red with the first miss named.
TEST(LiveReplay, ItsVerdictShowsOnTheBarAtTheEnd) {
    for (bool wrong : {false, true}) {
        const std::string script = fight_script(wrong);
        LiveReplay live(script);
        live.run_to(20'000);
        EXPECT_EQ(live.driver->replay_bar()->verdict_text(), "") << "not before the end";
        live.run_to(40'000);
        EXPECT_TRUE(live.replay->at_end());
        EXPECT_TRUE(live.driver->game_clock().paused());
        EXPECT_EQ(live.driver->game_clock().now(), 30'000);
        const std::string verdict = live.driver->replay_bar()->verdict_text();
        const replay::Replay::Verdict counted = live.replay->verdict();
        ASSERT_GT(counted.expectations, 10);
        if (wrong) {
            EXPECT_EQ(counted.missed, 1);
            // The miss by its line, the last; the file's name is the one watched.
            const std::string line = std::to_string(std::count(script.begin(), script.end(), '\n'));
            EXPECT_EQ(counted.first_miss.rfind("fight.scn:" + line +
                                                   ": expected P1HealthInt "
                                                   "12345, got ",
                                               0),
                      0u)
                << counted.first_miss;
            EXPECT_EQ(verdict, "1 of " + std::to_string(counted.expectations) +
                                   " expectations missed: line " + line +
                                   counted.first_miss.substr(counted.first_miss.find(": ")));
        } else {
            EXPECT_EQ(verdict,
                      "All " + std::to_string(counted.expectations) + " expectations held");
        }
        // What the window shows: the bar's played part, all of it now, red for a miss.
        const QImage shown = live.battle_window().grab().toImage();
        // (Its top row, above the words.)
        const QPoint point = live.on_bar(0.3);
        const QColor at = shown.pixelColor(point.x(), live.bar_top() + 1);
        if (wrong)
            EXPECT_GT(at.red(), 2 * at.blue()) << at.name().toStdString();
        else
            EXPECT_GT(at.blue(), 2 * at.red()) << at.name().toStdString();
    }
}

// Outside a replay the arrows, Home and End are the players' keys as ever.
TEST_F(LiveGame, TheReplaysKeysAreTheGamesOutsideAReplay) {
    std::vector<int> seen;
    auto& box = program.battle.KeyDownText;
    box.on_key_down = [&seen, key_down = box.on_key_down](const runtime::KeyEvent& key) {
        seen.push_back(key.code);
        key_down(key);
    };
    run_to(100);
    for (Qt::Key key : {Qt::Key_Left, Qt::Key_Right, Qt::Key_Home, Qt::Key_End}) {
        press(key);
        release(key);
    }
    EXPECT_EQ(seen, (std::vector<int>{runtime::key::Left, runtime::key::Right, 36, 35}));
}

// ---- Ctrl+S ------------------------------------------------------------------------------

class SavedGame : public LiveGame {
protected:
    void SetUp() override {
        LiveGame::SetUp();
        driver.set_replays_folder(folder());
    }
    QString folder() const { return home.filePath("brawlbo2/replays"); }
    void save() { press(Qt::Key_S, "\x13", Qt::ControlModifier); }
    QStringList saved() const {
        return QDir(folder()).entryList({"*.brawlbo2"}, QDir::Files, QDir::Name);
    }

    QTemporaryDir home;
};

// The game so far, keys held and repeating, the computer, a click: saved with Ctrl+S, the file
// opens as a replay and plays to the state the game was in, every expectation holding.
TEST_F(SavedGame, CtrlSSavesAReplayThatPlaysToTheSameState) {
    session.set_computer_seed(5);
    run_to(300);
    front_end_key(battle_window(), Qt::Key_F2);  // the computer plays player 2
    press(Qt::Key_Right);                        // held: it repeats
    run_to(1'700);
    release(Qt::Key_Right);
    press(Qt::Key_K, "k");
    run_to(2'600);
    press(Qt::Key_I, "i");
    press(Qt::Key_A, "a");
    run_to(4'321);
    EXPECT_TRUE(saved().isEmpty()) << "nothing is written unless asked";
    EXPECT_FALSE(QFileInfo::exists(folder()));
    save();
    const std::vector<std::pair<std::string, std::string>> live = scenario::Names(session).dump();
    ASSERT_EQ(saved().size(), 1);
    const QString file = saved().front();
    EXPECT_TRUE(QRegularExpression("^\\d{4}-\\d\\d-\\d\\d_\\d\\d-\\d\\d-\\d\\d\\.brawlbo2$")
                    .match(file)
                    .hasMatch())
        << file.toStdString();
    const std::string path = QDir(folder()).filePath(file).toStdString();
    EXPECT_EQ(driver.windows().notice().line(), "Replay saved: " + path);
    EXPECT_TRUE(driver.windows().notice().showing());
    // The game goes on as before.
    EXPECT_EQ(program.battle.KeyDownText.text().find('s'), std::string::npos);

    session::Session again;
    std::ifstream in(path);
    auto opened = replay::Replay::open(again, *in.rdbuf(), path);
    ASSERT_TRUE(std::holds_alternative<std::unique_ptr<replay::Replay>>(opened))
        << std::get<std::string>(opened);
    auto& replay = *std::get<std::unique_ptr<replay::Replay>>(opened);
    EXPECT_EQ(replay.end(), 4'321);
    replay.run_until(replay.end());
    EXPECT_EQ(scenario::Names(again).dump(), live);
    EXPECT_GT(replay.verdict().expectations, 10);
    EXPECT_EQ(replay.verdict().missed, 0) << replay.verdict().first_miss;

    // A second save in the same second takes the next name; the first stays as it was.
    run_to(4'500);
    save();
    EXPECT_EQ(saved().size(), 2);
}

// The line fades after a few seconds.
TEST_F(SavedGame, TheSavedLineFades) {
    run_to(100);
    save();
    EXPECT_TRUE(driver.windows().notice().showing());
    QTest::qWait(frontend::Notice::kShownMs / 2);
    EXPECT_TRUE(driver.windows().notice().showing());
    // (However busy the machine, it fades within a few seconds more.)
    for (int waited = 0; waited < 10'000 && driver.windows().notice().showing(); waited += 50)
        QTest::qWait(50);
    EXPECT_FALSE(driver.windows().notice().showing());
}

// Where the folder cannot be made or the file written, the window says so in one line, and no
// file is left behind.
TEST_F(SavedGame, AFailureToWriteIsSaidInOneLine) {
    QFile blocker(home.filePath("not-a-folder"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    struct Case {
        QString folder;
        std::string says;
    };
    for (const Case& c :
         {Case{home.filePath("not-a-folder"), ": it is not a folder"},
          Case{home.filePath("not-a-folder/replays"), ": the folder cannot be made"},
          Case{QString(), "the system names no folder for the user's data"},
          Case{"/proc/self", "/proc/self/"}}) {
        driver.set_replays_folder(c.folder);
        run_to(clock.now() + 100);
        save();
        const std::string& line = driver.windows().notice().line();
        EXPECT_EQ(line.rfind("The replay could not be saved: ", 0), 0u) << line;
        EXPECT_NE(line.find(c.says), std::string::npos) << line;
        EXPECT_EQ(line.find('\n'), std::string::npos) << line;
    }
    EXPECT_TRUE(QFileInfo(home.filePath("not-a-folder")).isFile());
}

// After training put a saved state back, which a replay cannot hold, Ctrl+S saves the game up
// to that moment, and says so.
TEST_F(SavedGame, AfterAStatePutBackTheReplayEndsThere) {
    run_to(200);
    press(Qt::Key_K, "k");
    run_to(1'000);
    front_end_key(battle_window(), Qt::Key_F7);
    run_to(2'500);
    front_end_key(battle_window(), Qt::Key_F8);
    run_to(3'000);
    save();
    ASSERT_EQ(saved().size(), 1);
    EXPECT_NE(driver.windows().notice().line().find("up to the state put back"), std::string::npos)
        << driver.windows().notice().line();
    session::Session again;
    std::ifstream in(QDir(folder()).filePath(saved().front()).toStdString());
    auto opened = replay::Replay::open(again, *in.rdbuf(), "saved");
    ASSERT_TRUE(std::holds_alternative<std::unique_ptr<replay::Replay>>(opened));
    auto& replay = *std::get<std::unique_ptr<replay::Replay>>(opened);
    EXPECT_EQ(replay.end(), 2'500);
    replay.run_until(replay.end());
    EXPECT_EQ(replay.verdict().missed, 0) << replay.verdict().first_miss;
}

}  // namespace
