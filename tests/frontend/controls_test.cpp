// The players' controls in the live game: a rebound key plays exactly the game its default key
// plays, and its recording plays that game again; the controls file kept between runs, read as
// far as it is sound; the dialog that binds keys and buttons, swaps and refuses, and shows
// which keys the keyboard reports together.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <sstream>
#include <string>

#include "frontend/controls/bindings.h"
#include "frontend/qt/controls_dialog.h"
#include "frontend/qt/controls_store.h"
#include "frontend/qt/front_end_keys.h"
#include "frontend/qt/key_codes.h"
#include "frontend/qt/live_driver.h"
#include "frontend/random_play/state_hash.h"
#include "frontend/scenario/script.h"
#include "tests/frontend/hand_moved_clock.h"

namespace {

using controls::Action;
using controls::Slot;
using fighters::PlayerNo;

struct Game {
    session::Session session{session::RepeatTiming{.delay_ms = 500, .per_second = 30}};
    screens::Program& program = session.program();
    HandMovedClock clock;
    frontend::LiveDriver driver{session, clock};
    std::ostringstream recording;

    Game() {
        driver.on_quit = [] {};
        session.set_computer_seed(29);  // the same in both games: the seed is part of the state
        driver.record_to(recording);
        driver.start();
    }
    QLineEdit& key_box() {
        return *driver.window_of(program.battle).edit_for(program.battle.KeyDownText);
    }
    void send(QEvent::Type type, Qt::Key key, const char* text, bool repeat = false) {
        QKeyEvent event(type, key, Qt::NoModifier, QString::fromLatin1(text), repeat);
        QApplication::sendEvent(&key_box(), &event);
    }
    void run_to(runtime::Ms t) { run_driver_to(driver, clock, t); }
    std::uint64_t hash() { return reliability::state_hash(program, session.computer()); }
};

// A key of the play: the Qt key pressed with its default binding and with the rebound one.
struct Played {
    runtime::Ms down, up;
    Qt::Key with_defaults;
    const char* typed;
    Qt::Key rebound;
    const char* rebound_typed;
};

TEST(Controls, AReboundKeyPlaysTheGameItsDefaultKeyPlays) {
    // Player 1: punch on J, kick on I (swapped with the punch's old key), walking on L and ';'.
    // Player 2: block on Space.
    controls::Bindings rebound;
    rebound.bind_key({PlayerNo::One, Action::Punch}, 'J');
    rebound.bind_key({PlayerNo::One, Action::Kick}, 'I');
    rebound.bind_key({PlayerNo::One, Action::WalkLeft}, 'L');
    rebound.bind_key({PlayerNo::One, Action::WalkRight}, 186);
    rebound.bind_key({PlayerNo::Two, Action::Block}, runtime::key::Space);
    const Played play[] = {
        {100, 180, Qt::Key_Right, "", Qt::Key_Semicolon, ";"},  // a walk held, repeating
        {140, 1300, Qt::Key_Y, "y", Qt::Key_Space, " "},        // a block held past its repeats
        {1500, 1520, Qt::Key_I, "i", Qt::Key_J, "j"},
        {2400, 2410, Qt::Key_K, "k", Qt::Key_I, "i"},
        {3300, 3320, Qt::Key_T, "t", Qt::Key_T, "t"},  // a key nobody moved
        // Last, since the arrows also move the key box's caret, as in any edit box, and a
        // rebound key, as a pad, does not: a letter typed after it would go elsewhere.
        {4200, 4800, Qt::Key_Left, "", Qt::Key_L, "l"},
    };
    Game defaults, moved;
    moved.driver.set_bindings(rebound);
    struct Moment {
        runtime::Ms at;
        const Played* key;
        bool down;
    };
    std::vector<Moment> moments;
    for (const Played& p : play)
        moments.push_back({p.down, &p, true}), moments.push_back({p.up, &p, false});
    std::sort(moments.begin(), moments.end(),
              [](const Moment& a, const Moment& b) { return a.at < b.at; });
    for (const Moment& m : moments) {
        for (Game* game : {&defaults, &moved}) {
            game->run_to(m.at);
            bool with_defaults = game == &defaults;
            game->send(m.down ? QEvent::KeyPress : QEvent::KeyRelease,
                       with_defaults ? m.key->with_defaults : m.key->rebound,
                       with_defaults ? m.key->typed : m.key->rebound_typed);
        }
        ASSERT_EQ(defaults.hash(), moved.hash())
            << "the games part at " << m.at << ": '" << defaults.program.battle.KeyDownText.text()
            << "' and '" << moved.program.battle.KeyDownText.text() << "'";
    }
    for (runtime::Ms t = 4900; t <= 7000; t += 700) {
        defaults.run_to(t);
        moved.run_to(t);
        ASSERT_EQ(defaults.hash(), moved.hash()) << "the games part at " << t;
    }
    EXPECT_EQ(moved.program.battle.KeyDownText.text(), defaults.program.battle.KeyDownText.text());
    EXPECT_NE(defaults.program.battle.KeyDownText.text().find("yyy"), std::string::npos);

    // The rebound game's recording holds the game's own keys and plays the same game again.
    for (Game* game : {&defaults, &moved}) {
        game->driver.quit();
        std::istringstream script(game->recording.str());
        std::ostringstream report;
        scenario::Outcome outcome = scenario::run_script(script, "play.scn", report);
        EXPECT_FALSE(outcome.malformed) << report.str();
        EXPECT_EQ(outcome.failed, 0) << report.str() << game->recording.str();
        EXPECT_GT(outcome.passed, 200);
    }
    EXPECT_NE(moved.recording.str().find("1500 press I\n"), std::string::npos)
        << moved.recording.str();
}

TEST(Controls, NoKeyOfTheFrontEndCanBeBound) {
    for (const frontend::FrontEndKey& key : frontend::kFrontEndKeys) {
        if (key.modifiers != Qt::NoModifier) continue;  // the plain key stays the players'
        // Enter and Escape choose on a match's winner's banner, and only there: elsewhere they
        // are keys like any other.
        if (key.when == frontend::Whenever::MatchOver) continue;
        // The arrows, Home and End move about a replay while one is watched, and only then:
        // in play they are the players' keys.
        if (key.when == frontend::Whenever::InReplay) continue;
        auto code = frontend::virtual_key_code(key.key, key.modifiers);
        ASSERT_TRUE(code.has_value()) << key.key;
        EXPECT_TRUE(controls::why_not_key(*code).has_value()) << key.key;
    }
}

// ---- The file ----------------------------------------------------------------------------

struct StoredFile {
    const char* what;
    QByteArray bytes;
    int p1_punch;  // the key player 1 punches with after reading it
    bool says;     // whether a line on stderr says what was left out
};

class ControlsFile : public testing::TestWithParam<StoredFile> {};

TEST_P(ControlsFile, TheGameStartsWithItsSoundPart) {
    const StoredFile& c = GetParam();
    QTemporaryDir dir;
    QString path = dir.filePath("brawlbo2/controls.ini");
    QDir().mkpath(dir.filePath("brawlbo2"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(c.bytes);
    file.close();
    std::ostringstream err;
    frontend::ControlsStore store(path, outside::Complaints("brawlbo2", &err));
    controls::Bindings bindings = store.load();
    EXPECT_EQ(bindings.key({PlayerNo::One, Action::Punch}), c.p1_punch) << c.what;
    std::string said = err.str();
    if (c.says) {
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << c.what << ": " << said;
        EXPECT_EQ(said.rfind("brawlbo2: controls file '", 0), 0u) << said;
    } else {
        EXPECT_EQ(said, "") << c.what;
    }
}

QByteArray sound_file() {
    return "[player1]\nleft=Left\nright=Right\npunch=J\nkick=K\nblock=O\n"
           "punch_pad=north\n[player2]\nblock=Space\n";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ControlsFile,
    testing::Values(
        StoredFile{"sound", sound_file(), 'J', false},
        StoredFile{"truncated in a value", sound_file().left(29), 'I', true},
        StoredFile{"truncated in its section", sound_file().left(7), 'I', true},
        StoredFile{"garbage", QByteArray("\x00\xff\xfe[\x01=\n\x80\x81\n", 10), 'I', true},
        StoredFile{"unknown names", "[player1]\npunch=J\njump=U\n[player3]\npunch=O\n", 'J', true},
        StoredFile{"duplicate keys", "[player1]\npunch=J\n[player2]\nkick=J\nblock=J\n", 'J', true},
        StoredFile{"a key of the front end", "[player1]\npunch=F5\n", 'I', true},
        StoredFile{"too large", QByteArray(200 * 1024, '#'), 'I', true},
        StoredFile{"empty", "", 'I', false}));

TEST(ControlsFile, AFolderWhereTheFileShouldBeIsSaidAndTheDefaultsPlay) {
    QTemporaryDir dir;
    std::ostringstream err;
    frontend::ControlsStore store(dir.path(), outside::Complaints("brawlbo2", &err));
    EXPECT_TRUE(store.load().is_default());
    EXPECT_NE(err.str().find("is not a file"), std::string::npos) << err.str();
    EXPECT_FALSE(store.save(controls::Bindings()));
    EXPECT_NE(err.str().find("cannot keep the controls"), std::string::npos) << err.str();
}

TEST(ControlsFile, NoFileIsTheDefaultsWithoutAWord) {
    QTemporaryDir dir;
    std::ostringstream err;
    frontend::ControlsStore store(dir.filePath("none/controls.ini"),
                                  outside::Complaints("brawlbo2", &err));
    EXPECT_TRUE(store.load().is_default());
    EXPECT_EQ(err.str(), "");
    EXPECT_FALSE(QFile::exists(store.path()));
}

// ---- The dialog --------------------------------------------------------------------------

class ControlsDialogTest : public testing::Test {
protected:
    void SetUp() override { game.run_to(10); }
    void key(Qt::Key key, QEvent::Type type = QEvent::KeyPress, const char* text = "") {
        QKeyEvent event(type, key, Qt::NoModifier, QString::fromLatin1(text));
        QApplication::sendEvent(&dialog, &event);
    }
    QString path() const { return dir.filePath("brawlbo2/controls.ini"); }

    QTemporaryDir dir;
    Game game;
    std::ostringstream err;
    frontend::ControlsStore store{path(), outside::Complaints("brawlbo2", &err)};
    frontend::ControlsDialog dialog{game.driver, store};
};

TEST_F(ControlsDialogTest, BindsSwapsRefusesAndKeepsTheControlsOnlyOnceChanged) {
    const Slot punch{PlayerNo::One, Action::Punch}, kick{PlayerNo::One, Action::Kick};
    dialog.open_over(nullptr);
    EXPECT_TRUE(game.driver.game_clock().paused()) << "the fight waits while the dialog is open";
    dialog.reject();
    EXPECT_FALSE(game.driver.game_clock().paused());
    EXPECT_FALSE(QFile::exists(path())) << "nothing changed, nothing written";

    dialog.open_over(nullptr);
    QTest::mouseClick(&dialog.key_button(punch), Qt::LeftButton);
    EXPECT_EQ(dialog.key_button(punch).text(), "press a key");
    key(Qt::Key_F5);
    EXPECT_TRUE(dialog.message().contains("F5 is the front end's"))
        << dialog.message().toStdString();
    EXPECT_TRUE(game.driver.bindings().is_default());
    key(Qt::Key_K, QEvent::KeyPress, "k");  // player 1's kick: swapped
    EXPECT_EQ(game.driver.bindings().key(punch), 'K');
    EXPECT_EQ(game.driver.bindings().key(kick), 'I');
    EXPECT_EQ(dialog.key_button(punch).text(), "K");
    EXPECT_EQ(dialog.key_button(kick).text(), "I");
    EXPECT_TRUE(dialog.message().contains("Player 1's kick had it and takes I"))
        << dialog.message().toStdString();

    // A pad's button, from whichever pad, while the dialog waits for one.
    QTest::mouseClick(&dialog.pad_button(punch), Qt::LeftButton);
    EXPECT_TRUE(game.driver.pad_button(PlayerNo::Two, pads::Button::North, pads::Edge::Press));
    EXPECT_TRUE(game.driver.pad_button(PlayerNo::Two, pads::Button::North, pads::Edge::Release));
    EXPECT_EQ(game.driver.bindings().button(punch), pads::Button::North);
    EXPECT_FALSE(game.driver.pad_button(PlayerNo::One, pads::Button::South, pads::Edge::Press))
        << "a button pressed while the dialog waits for none plays as ever";

    dialog.accept();
    ASSERT_TRUE(QFile::exists(path()));
    EXPECT_EQ(store.load(), game.driver.bindings());
    EXPECT_EQ(err.str(), "");

    dialog.open_over(nullptr);
    QTest::mouseClick(&dialog.defaults_button(), Qt::LeftButton);
    EXPECT_TRUE(game.driver.bindings().is_default());
    dialog.accept();
    EXPECT_TRUE(store.load().is_default());
}

TEST_F(ControlsDialogTest, TheKeyboardCheckShowsTheKeysHeldTogether) {
    dialog.open_over(nullptr);
    QTest::mouseClick(&dialog.ghost_button(), Qt::LeftButton);
    ASSERT_TRUE(dialog.ghost_button().isChecked());
    key(Qt::Key_I, QEvent::KeyPress, "i");
    key(Qt::Key_A, QEvent::KeyPress, "a");
    key(Qt::Key_Right, QEvent::KeyPress);
    EXPECT_TRUE(dialog.held_text().contains("Held now: Right, A, I."))
        << dialog.held_text().toStdString();
    key(Qt::Key_A, QEvent::KeyRelease);
    EXPECT_TRUE(dialog.held_text().contains("Held now: Right, I."))
        << dialog.held_text().toStdString();
    EXPECT_TRUE(dialog.held_text().contains("at once: 3")) << dialog.held_text().toStdString();
    // The keys went to the check, not to the game.
    EXPECT_EQ(game.program.battle.KeyDownText.text(), "");
    EXPECT_TRUE(game.driver.bindings().is_default());
    dialog.reject();
}

}  // namespace
