// BRAWLBO2_RECORD=FILE: the live game writes what reached it to FILE, and when it is ended (here
// by SIGTERM, as `kill` ends it, or SIGHUP, as a closed terminal does) the state it ended in; the
// scenario runner plays the file again and every check holds. Without the switch nothing is
// recorded.
#include <gtest/gtest.h>
#include <signal.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>

#include "frontend/qt/end_signals.h"
#include "frontend/qt/live_driver.h"
#include "frontend/scenario/script.h"
#include "screens/program.h"
#include "tests/frontend/hand_moved_clock.h"

namespace {

struct Game {
    session::Session session{session::RepeatTiming{.delay_ms = 500}};
    screens::Program& program = session.program();
    HandMovedClock clock;
    frontend::LiveDriver driver{session, clock};
    int quits = 0;

    Game() {
        driver.on_quit = [this] { ++quits; };
        driver.start();
    }
    QLineEdit& key_box() {
        return *driver.window_of(program.battle).edit_for(program.battle.KeyDownText);
    }
    void key(Qt::Key key, const char* text) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString::fromLatin1(text));
        QApplication::sendEvent(&key_box(), &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString::fromLatin1(text));
        QApplication::sendEvent(&key_box(), &release);
    }
};

std::unique_ptr<Game> game_recording_to(const QString& path) {
    qputenv("BRAWLBO2_RECORD", path.toLocal8Bit());
    auto game = std::make_unique<Game>();
    qunsetenv("BRAWLBO2_RECORD");
    return game;
}

// Ended by `kill` or by its terminal closing, the game leaves a whole script.
class RecordSwitchEnded : public testing::TestWithParam<int> {};

TEST_P(RecordSwitchEnded, LeavesAScriptThatPlaysTheGameAgain) {
    QTemporaryDir dir;
    const QString path = dir.filePath("play.scn");
    auto game = game_recording_to(path);
    ASSERT_NE(game->driver.recording(), nullptr);
    frontend::EndOnSignals ending([&] { game->driver.quit(); });

    run_driver_to(game->driver, game->clock, 100);
    game->clock.set(137);  // between two wake-ups
    game->key(Qt::Key_K, "k");
    run_driver_to(game->driver, game->clock, 400);
    game->key(Qt::Key_Home, "");  // the caret to the start: the next letter goes before the k
    game->key(Qt::Key_Q, "q");
    game->key(Qt::Key_NumberSign, "#");
    run_driver_to(game->driver, game->clock, 1200);
    auto& back = *static_cast<QPushButton*>(
        game->driver.window_of(game->program.battle).widget_for(game->program.battle.Command1));
    QTest::mouseClick(&back, Qt::LeftButton);
    run_driver_to(game->driver, game->clock, 2500);

    ASSERT_EQ(::raise(GetParam()), 0);
    for (int i = 0; i < 10 && game->quits == 0; ++i) QCoreApplication::processEvents();
    ASSERT_EQ(game->quits, 1);

    std::ifstream file(path.toStdString());
    std::stringstream script;
    script << file.rdbuf();
    const std::string text = script.str();
    EXPECT_NE(text.find("\n137 key K\n"), std::string::npos) << text.substr(0, 400);
    EXPECT_NE(text.find("\n400 keydown Q\n400 edit KeyDownText 0 0 q\n"), std::string::npos)
        << text.substr(0, 400);
    EXPECT_NE(text.find("\n1200 click Command1\n"), std::string::npos);
    EXPECT_NE(text.find("\n2500 expect Screen SelectForm\n"), std::string::npos);
    EXPECT_NE(text.find("\n2500 expect KeyDownText.EscapedText q%23k\n"), std::string::npos);

    std::ostringstream report;
    scenario::Outcome outcome = scenario::run_script(script, "play.scn", report);
    EXPECT_FALSE(outcome.malformed) << report.str();
    EXPECT_EQ(outcome.failed, 0) << report.str();
    EXPECT_GT(outcome.passed, 200);
}

INSTANTIATE_TEST_SUITE_P(TermAndHup, RecordSwitchEnded, testing::Values(SIGTERM, SIGHUP),
                         [](const auto& info) { return info.param == SIGTERM ? "TERM" : "HUP"; });

TEST(RecordSwitch, WithoutItOrWhereTheFileCannotBeWrittenTheGamePlaysAndRecordsNothing) {
    Game plain;
    EXPECT_EQ(plain.driver.recording(), nullptr);
    QTemporaryDir dir;
    auto game = game_recording_to(dir.path());  // a folder, no file
    EXPECT_EQ(game->driver.recording(), nullptr);
    run_driver_to(game->driver, game->clock, 100);
    game->key(Qt::Key_K, "k");
    EXPECT_TRUE(game->program.battle.timer_named("P1Kick").enabled());
}

// The file holds the play as it goes: each input at once, a key-down that waits for an edit
// once its millisecond is past and the recorder flushes (at least once a second).
TEST(RecordSwitch, WritesThePlayAsItGoes) {
    QTemporaryDir dir;
    const QString path = dir.filePath("play.scn");
    auto game = game_recording_to(path);
    ASSERT_NE(game->driver.recording(), nullptr);
    auto file_text = [&path] {
        std::ifstream file(path.toStdString());
        return std::string(std::istreambuf_iterator<char>(file), {});
    };
    run_driver_to(game->driver, game->clock, 100);
    game->key(Qt::Key_K, "k");
    run_driver_to(game->driver, game->clock, 150);
    game->key(Qt::Key_Left, "");
    EXPECT_NE(file_text().find("\n100 key K\n"), std::string::npos) << file_text();
    run_driver_to(game->driver, game->clock, 160);
    game->driver.recorder().flush();
    EXPECT_NE(file_text().find("\n150 "), std::string::npos) << file_text();
    EXPECT_TRUE(game->driver.recorder().flusher().isActive());
    EXPECT_LE(game->driver.recorder().flusher().interval(), 1000);
}

// A file that takes nothing (a full disk): said once, and in the windows' titles, and the game
// plays on.
TEST(RecordSwitch, AWriteErrorIsSaidInTheWindowsTitles) {
    auto game = game_recording_to("/dev/full");
    const std::string title =
        game->driver.window_of(game->program.battle).windowTitle().toStdString();
    EXPECT_EQ(title, "Brawlbo 2 - the recording stopped: No space left on device");
    run_driver_to(game->driver, game->clock, 100);
    game->key(Qt::Key_K, "k");
    EXPECT_TRUE(game->program.battle.timer_named("P1Kick").enabled());
    EXPECT_EQ(game->driver.window_of(game->program.select).windowTitle().toStdString(), title);
}

}  // namespace
