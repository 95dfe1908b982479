// Pads in the live game, headless: SDL's virtual pads, laid out as standard game controllers,
// take the real way from SDL's events through the pads' watch and the live driver to the game.
// A pipe stands in for a pad's device file: the test writes to it after each change of a pad,
// as the system makes a device file readable after each press.
#include "frontend/pads/pads.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "frontend/pads/virtual_pads.h"
#include "frontend/qt/live_driver.h"
#include "frontend/qt/pad_watch.h"
#include "frontend/qt/pixels.h"
#include "frontend/qt/virtual_pad_feed.h"
#include "screens/program.h"
#include "tests/frontend/hand_moved_clock.h"

namespace {

using fighters::Character;
using fighters::PlayerNo;

struct Pipe {
    int read_end = -1, write_end = -1;
    Pipe() {
        int ends[2];
        if (::pipe2(ends, O_NONBLOCK | O_CLOEXEC) == 0) read_end = ends[0], write_end = ends[1];
    }
    ~Pipe() {
        ::close(read_end);
        ::close(write_end);
    }
};

class PadGame : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_GE(ready.read_end, 0);
        driver.on_quit = [] {};
        driver.start();
        auto problem = watch.start();
        ASSERT_FALSE(problem) << *problem;
        watch.wake_on(ready.read_end);
    }

    // A pad changed: the pipe becomes readable as a device file would, and Qt's event loop
    // hears of it.
    void tell_watch() {
        std::uint64_t pumps = watch.pump_count();
        ASSERT_EQ(::write(ready.write_end, "!", 1), 1);
        for (int i = 0; i < 100 && watch.pump_count() == pumps; ++i)
            QCoreApplication::processEvents();
        ASSERT_GT(watch.pump_count(), pumps) << "the watch did not wake";
    }
    int plug(const std::string& name = {}) {
        int pad = pads.attach(name);
        tell_watch();
        return pad;
    }
    void unplug(int pad) {
        pads.detach(pad);
        tell_watch();
    }
    void hold(int pad, SDL_GameControllerButton button) {
        pads.set_button(pad, button, true);
        tell_watch();
    }
    void let_go(int pad, SDL_GameControllerButton button) {
        pads.set_button(pad, button, false);
        tell_watch();
    }
    void push(int pad, SDL_GameControllerButton button) {
        hold(pad, button);
        let_go(pad, button);
    }
    void stick(int pad, int x) {
        pads.set_stick(pad, x);
        tell_watch();
    }

    // Lets the driver sleep and wake as it planned up to `t`, then brings it to `t`.
    void run_to(runtime::Ms t) { run_driver_to(driver, clock, t); }

    bool timer_on(const char* name) { return program.battle.timer_named(name).enabled(); }
    const std::string& typed() { return program.battle.KeyDownText.text(); }
    QLineEdit& key_box() {
        return *driver.window_of(program.battle).edit_for(program.battle.KeyDownText);
    }
    bool showing(const runtime::Screen& screen) { return program.shown_screen() == &screen; }

    session::Session session{session::RepeatTiming{.delay_ms = 500, .per_second = 30}};
    screens::Program& program = session.program();
    HandMovedClock clock;
    frontend::LiveDriver driver{session, clock};
    Pipe ready;
    frontend::PadWatch watch{driver};
    pads::VirtualPads pads;  // gone before the watch stops SDL
};

TEST_F(PadGame, TwoPadsPlayAPunchAndAWalkEachHeldOnItsOwn) {
    auto& b = program.battle;
    run_to(100);
    int one = plug(), two = plug();

    push(one, SDL_CONTROLLER_BUTTON_X);  // west: player 1 punches
    EXPECT_TRUE(timer_on("P1Punch"));
    EXPECT_FALSE(timer_on("P2Punch"));
    EXPECT_EQ(typed(), "i");

    run_to(1000);  // the punch is over
    int player1_at = b.Player1.left(), player2_at = b.Player2.left();
    hold(two, SDL_CONTROLLER_BUTTON_DPAD_LEFT);  // player 2 walks left, held
    run_to(1300);
    stick(one, 32767);  // player 1 walks right with the stick, held
    run_to(2500);
    EXPECT_GE(player2_at - b.Player2.left(), 600) << "player 2 did not walk on";
    EXPECT_GE(b.Player1.left() - player1_at, 300) << "player 1 did not walk on";

    // Player 1 lets go; player 2's walk goes on: each pad holds its own.
    stick(one, 0);
    run_to(2800);
    int player1_stopped = b.Player1.left(), player2_at_2800 = b.Player2.left();
    run_to(3300);
    EXPECT_EQ(b.Player1.left(), player1_stopped) << "player 1 walks on after the release";
    EXPECT_LT(b.Player2.left(), player2_at_2800) << "player 2 stopped with player 1's release";
    let_go(two, SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    run_to(3800);

    // What the keys typed, into the box and its edit: "i", then an "a" for player 2's press
    // and one for each of its repeats, every 1000/30 ms from 1500 to 3300 inclusive (55).
    // Player 1's Right types nothing.
    EXPECT_EQ(typed(), "i" + std::string(56, 'a'));
    EXPECT_EQ(key_box().text().toStdString(), typed());
}

TEST_F(PadGame, APressIsTypedIntoTheKeyBoxWhateverHasTheFocus) {
    auto& b = program.battle;
    run_to(50);
    int one = plug(), two = plug();
    QPushButton& command3 = *static_cast<QPushButton*>(driver.window_of(b).widget_for(b.Command3));
    QTest::mouseClick(&command3, Qt::LeftButton);
    ASSERT_EQ(b.focus(), &b.Command3);

    push(one, SDL_CONTROLLER_BUTTON_A);             // south: player 1 kicks
    push(two, SDL_CONTROLLER_BUTTON_LEFTSHOULDER);  // a shoulder: player 2 raises the guard
    EXPECT_TRUE(timer_on("P1Kick"));
    EXPECT_EQ(int(b.P2BlockBool), -1);
    EXPECT_EQ(typed(), "ky");
    EXPECT_EQ(key_box().text(), "ky");
    EXPECT_EQ(b.focus(), &b.Command3) << "a pad took the focus";
    push(two, SDL_CONTROLLER_BUTTON_B);  // east: player 2 lowers the guard
    EXPECT_EQ(int(b.P2BlockBool), 0);
}

TEST_F(PadGame, UnpluggingAPadWhileItHoldsRightStopsTheWalk) {
    auto& b = program.battle;
    run_to(100);
    int one = plug();
    stick(one, 20000);  // past the dead zone
    run_to(1500);
    ASSERT_GT(b.Player1.left(), 1200) << "the stick did not walk";
    unplug(one);
    run_to(1600);  // the step under way ends
    int stopped = b.Player1.left();
    run_to(3000);
    EXPECT_EQ(b.Player1.left(), stopped);
    EXPECT_FALSE(driver.highlights().shown(PlayerNo::One));
}

// The keyboard and each pad hold their own keys: when the key box loses the focus, the keys
// held on the keyboard are let go, and a pad's held walk goes on.
TEST_F(PadGame, AHeldDirectionOutlastsTheKeyBoxLosingTheFocus) {
    auto& b = program.battle;
    run_to(100);
    int one = plug();
    hold(one, SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    QKeyEvent d(QEvent::KeyPress, Qt::Key_D, Qt::NoModifier, "d");  // player 2 walks right
    QApplication::sendEvent(&key_box(), &d);
    run_to(700);
    QTest::keyClick(&key_box(), Qt::Key_Tab);
    ASSERT_NE(b.focus(), &b.KeyDownText);
    run_to(900);
    int player1_at = b.Player1.left(), player2_stopped = b.Player2.left();
    run_to(1500);
    EXPECT_GE(b.Player1.left() - player1_at, 300) << "the pad's walk stopped with the keyboard's";
    EXPECT_EQ(b.Player2.left(), player2_stopped) << "the keyboard's held key was not let go";
}

// A pad plugged in makes the system's list of input devices change; that alone wakes the
// pads, also before the system's first input device, when the list's folder does not exist.
// The developer's pipe of virtual pad commands fails as cleanly as a player's feature: only a
// named pipe is taken (a file or a device would read as always ready), a line past the
// feed's longest is dropped and said once, a wrong command is said, and the rest plays.
TEST_F(PadGame, TheVirtualPadsPipeTakesOnlyAPipeAndSaysWhatItDrops) {
    QTemporaryDir dir;
    std::ostringstream said;
    outside::Complaints complaints("brawlbo2", &said);
    const std::string regular = dir.filePath("pads.txt").toStdString();
    std::ofstream(regular) << "attach\n";
    for (const std::string& not_a_pipe : {regular, std::string("/dev/zero")}) {
        frontend::VirtualPadFeed refused(watch, program, not_a_pipe, complaints);
        EXPECT_FALSE(refused.open()) << not_a_pipe;
    }
    EXPECT_NE(said.str().find("'/dev/zero', which is no named pipe (make one with mkfifo); no "
                              "virtual pads\n"),
              std::string::npos)
        << said.str();
    said.str("");

    const std::string fifo = dir.filePath("pads").toStdString();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    frontend::VirtualPadFeed feed(watch, program, fifo, complaints);
    ASSERT_TRUE(feed.open());
    run_to(100);
    int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(writer, 0);
    const std::string lines = std::string(3 * frontend::VirtualPadFeed::kLongestLine, 'z') + "\n" +
                              std::string(5000, 'y') + "\nattach\nfrobnicate 1\ndown 1 x\n";
    ASSERT_EQ(::write(writer, lines.data(), lines.size()), ssize_t(lines.size()));
    for (int i = 0; i < 200 && !timer_on("P1Punch"); ++i) QCoreApplication::processEvents();
    ::close(writer);
    EXPECT_TRUE(timer_on("P1Punch")) << said.str();
    EXPECT_EQ(said.str(),
              "brawlbo2: virtual pads: a line longer than 1024 bytes is dropped (and any other "
              "after it, without a word)\n"
              "brawlbo2: virtual pads: no command 'frobnicate'\n");
}

TEST(PadWatchDeviceList, APadPluggedInIsTakenWhenTheListChanges) {
    session::Session session;
    HandMovedClock clock;
    frontend::LiveDriver driver(session, clock);
    QTemporaryDir dev;
    ASSERT_TRUE(dev.isValid());
    QString input = dev.filePath("input");
    frontend::PadWatch watch(driver, input);
    ASSERT_FALSE(watch.start());
    pads::VirtualPads virtual_pads;

    auto list_changes = [&watch](const std::function<void()>& change) {
        std::uint64_t pumps = watch.pump_count();
        change();
        // The system queues the folder's news as the change is made.
        for (int i = 0; i < 100 && watch.pump_count() == pumps; ++i)
            QCoreApplication::processEvents();
        return watch.pump_count() > pumps;
    };
    virtual_pads.attach();
    ASSERT_TRUE(list_changes([&] { ASSERT_TRUE(QDir().mkdir(input)); }));
    EXPECT_TRUE(watch.pads().connected(PlayerNo::One));

    virtual_pads.attach();
    ASSERT_TRUE(list_changes([&] { QFile(input + "/event1").open(QIODevice::WriteOnly); }));
    EXPECT_TRUE(watch.pads().connected(PlayerNo::Two));
}

// A pad is no window's: it plays on while another window has the focus (the game's window
// that opens with "Back" may not get it when a pad, not a click, asked for it).
TEST_F(PadGame, PadsPlayWhileAnotherWindowHasTheFocus) {
    auto& b = program.battle;
    run_to(100);
    int one = plug();
    QWidget elsewhere;
    elsewhere.show();
    QApplication::setActiveWindow(&elsewhere);
    QCoreApplication::processEvents();
    ASSERT_EQ(QGuiApplication::focusWindow(), elsewhere.windowHandle());
    push(one, SDL_CONTROLLER_BUTTON_X);
    EXPECT_TRUE(timer_on("P1Punch"));
    EXPECT_EQ(typed(), "i");
    hold(one, SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    run_to(1500);
    int at = b.Player1.left();
    run_to(2500);
    EXPECT_GT(b.Player1.left(), at);
}

// The stick walks once it leans past half its travel and stops once back within three
// eighths, each way; a stick resting in between neither starts nor stops a walk.
TEST(PadStick, WalksPastAClearDeadZone) {
    pads::Pads hub;
    ASSERT_FALSE(hub.start());
    std::vector<std::string> heard;
    hub.on_input = [&heard](const pads::PlayerInput& in) {
        const char* way = in.action == pads::Action::WalkLeft ? "left" : "right";
        heard.push_back(std::string(in.edge == pads::Edge::Press ? "+" : "-") + way);
    };
    pads::VirtualPads virtual_pads;
    int pad = virtual_pads.attach();
    hub.pump();
    struct Step {
        int x;
        std::vector<std::string> heard;
    };
    for (const Step& step : std::vector<Step>{{12000, {}},
                                              {16000, {}},
                                              {16384, {"+right"}},
                                              {13000, {}},
                                              {12287, {"-right"}},
                                              {-16383, {}},
                                              {-20000, {"+left"}},
                                              {-12288, {}},
                                              {32767, {"-left", "+right"}},
                                              {-32768, {"-right", "+left"}},
                                              {0, {"-left"}}}) {
        heard.clear();
        virtual_pads.set_stick(pad, step.x);
        hub.pump();
        EXPECT_EQ(heard, step.heard) << "at " << step.x;
    }
}

// SDL lets go of an unplugged pad's buttons before it tells that the pad went, but the pads
// do not count on it: news of a pad gone while it holds a direction lets go of the walk.
TEST(PadGone, LetsGoOfAHeldWalk) {
    pads::Pads hub;
    ASSERT_FALSE(hub.start());
    std::vector<pads::PlayerInput> heard;
    std::vector<bool> players;
    hub.on_input = [&heard](const pads::PlayerInput& in) { heard.push_back(in); };
    hub.on_pad = [&players](PlayerNo, bool connected) { players.push_back(connected); };
    pads::VirtualPads virtual_pads;
    int pad = virtual_pads.attach();
    hub.pump();
    virtual_pads.set_button(pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
    hub.pump();
    ASSERT_EQ(heard.size(), 1u);
    pads::Device device = heard[0].device;

    SDL_Event gone{};
    gone.cdevice.type = SDL_CONTROLLERDEVICEREMOVED;
    gone.cdevice.which = device.id;
    ASSERT_EQ(SDL_PushEvent(&gone), 1);
    hub.pump();
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[1], (pads::PlayerInput{PlayerNo::One, pads::Action::WalkRight,
                                           pads::Edge::Release, device}));
    EXPECT_EQ(players, (std::vector<bool>{true, false}));
    EXPECT_FALSE(hub.connected(PlayerNo::One));
}

TEST_F(PadGame, APadThatComesBackTakesItsPlayerAndAThirdWaitsForAFreeOne) {
    run_to(100);
    int a = plug("Pad A"), b = plug("Pad B"), c = plug("Pad C");
    push(c, SDL_CONTROLLER_BUTTON_X);
    EXPECT_FALSE(timer_on("P1Punch") || timer_on("P2Punch")) << "a third pad played";

    // A wireless pad drops out and comes back: the spare pad lying about did not take its
    // place, and it drives its player again.
    unplug(a);
    EXPECT_FALSE(driver.highlights().shown(PlayerNo::One));
    a = plug("Pad A");
    EXPECT_TRUE(driver.highlights().shown(PlayerNo::One));
    push(a, SDL_CONTROLLER_BUTTON_X);
    EXPECT_TRUE(timer_on("P1Punch"));

    // Both go; B comes back first and still drives player 2.
    unplug(a);
    unplug(b);
    b = plug("Pad B");
    push(b, SDL_CONTROLLER_BUTTON_A);
    EXPECT_TRUE(timer_on("P2Kick"));
    EXPECT_FALSE(timer_on("P1Kick"));

    // Player 1's slot is free now: the waiting pad takes it when it is used, and that press
    // counts. A, back later, waits in its turn.
    push(c, SDL_CONTROLLER_BUTTON_A);
    EXPECT_TRUE(timer_on("P1Kick"));
    EXPECT_TRUE(driver.highlights().shown(PlayerNo::One));
    a = plug("Pad A");
    run_to(2000);
    push(a, SDL_CONTROLLER_BUTTON_X);
    EXPECT_FALSE(timer_on("P1Punch") || timer_on("P2Punch"));
    EXPECT_EQ(typed(), "igk");
}

// The whole game from two pads: a blow each, "Back", each player's highlight to a new
// fighter and a pick, "Done" once it is enabled, and the new fight takes the pads at once.
TEST_F(PadGame, TwoPadsPlayARoundTripThroughTheSelectScreen) {
    auto& b = program.battle;
    auto& select = program.select;
    run_to(100);
    int one = plug(), two = plug();
    push(one, SDL_CONTROLLER_BUTTON_X);
    push(two, SDL_CONTROLLER_BUTTON_A);
    run_to(1200);

    push(two, SDL_CONTROLLER_BUTTON_BACK);
    ASSERT_TRUE(showing(select));
    EXPECT_TRUE(driver.window_of(select).isVisible());
    EXPECT_EQ(driver.highlights().at(PlayerNo::One), Character::Man);

    push(one, SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    stick(one, 30000);  // the stick steps as the d-pad does
    stick(one, 0);
    push(one, SDL_CONTROLLER_BUTTON_A);           // picks Rox
    push(one, SDL_CONTROLLER_BUTTON_DPAD_RIGHT);  // and looks on at It
    push(two, SDL_CONTROLLER_BUTTON_DPAD_LEFT);   // round the end of the row to Slime
    EXPECT_EQ(driver.highlights().at(PlayerNo::Two), Character::Slime);
    run_to(1250);
    push(one, SDL_CONTROLLER_BUTTON_START);  // "Done" is not enabled yet
    EXPECT_TRUE(showing(select));
    push(two, SDL_CONTROLLER_BUTTON_A);  // picks Slime
    EXPECT_EQ(select.Player1Text.caption(), "Player 1:  Rox");
    EXPECT_EQ(select.Player2Text.caption(), "Player 2:  Slime");
    run_to(1400);  // the ready check enables "Done"
    push(two, SDL_CONTROLLER_BUTTON_START);

    ASSERT_TRUE(showing(b));
    run_to(1410);
    auto standing = [&b](Character c, fighters::Facing f) {
        return b.sheet(c).picture(fighters::info(c).facing(f).stand);
    };
    EXPECT_TRUE(b.Player1.picture() == standing(Character::Rox, fighters::Facing::Right));
    EXPECT_TRUE(b.Player2.picture() == standing(Character::Slime, fighters::Facing::Left));
    EXPECT_EQ(typed(), "");
    push(two, SDL_CONTROLLER_BUTTON_X);
    EXPECT_TRUE(timer_on("P2Punch"));
    EXPECT_EQ(typed(), "t");

    // The next visit starts each highlight on the player's fighter.
    push(one, SDL_CONTROLLER_BUTTON_BACK);
    ASSERT_TRUE(showing(select));
    EXPECT_EQ(driver.highlights().at(PlayerNo::One), Character::Rox);
    EXPECT_EQ(driver.highlights().at(PlayerNo::Two), Character::Slime);
}

// The highlight is a frame inside the row's frame, drawn only while its pad is connected,
// and it covers nothing beyond the portrait it frames.
TEST_F(PadGame, TheHighlightShowsOnlyWhileItsPadIsConnected) {
    run_to(100);
    int one = plug();
    QTest::mouseClick(static_cast<QPushButton*>(
                          driver.window_of(program.battle).widget_for(program.battle.Command1)),
                      Qt::LeftButton);
    frontend::ScreenWindow& window = driver.window_of(program.select);
    // At its own size (it came at the battle window's), where the frames' pixels are.
    window.resize(frontend::client_size(program.select.design()));
    QCoreApplication::processEvents();
    push(one, SDL_CONTROLLER_BUTTON_DPAD_RIGHT);  // to Girl
    const frontend::PadHighlights& highlights = driver.highlights();
    auto colour_at = [&window](QPoint p) { return window.grab().toImage().pixelColor(p); };
    QColor red = frontend::to_qcolor(frontend::PadHighlights::kColours[0]);
    QColor blue = frontend::to_qcolor(frontend::PadHighlights::kColours[1]);

    QRect girl = frontend::pixel_rect(highlights.frame(PlayerNo::One));
    ASSERT_TRUE(frontend::pixel_rect(program.select.player1_portraits[1]->bounds()).contains(girl));
    QRect player2 = frontend::pixel_rect(highlights.frame(PlayerNo::Two));
    QPoint girl_edge = girl.topLeft() + QPoint(1, girl.height() / 2);
    QPoint player2_edge = player2.topLeft() + QPoint(1, player2.height() / 2);
    EXPECT_EQ(colour_at(girl_edge), red);
    EXPECT_NE(colour_at(player2_edge), blue);
    EXPECT_NE(colour_at(girl.center()), red);

    unplug(one);
    EXPECT_NE(colour_at(girl_edge), red) << "the highlight stayed after its pad went";
    plug();  // another pad: player 2's, since player 1's place waits for its own pad
    EXPECT_EQ(colour_at(player2_edge), blue);
    EXPECT_NE(colour_at(girl_edge), red);
}

// While the computer plays a fighter, neither the person's pad nor the person's keys reach
// the game for that player.
TEST_F(PadGame, APlayerTheComputerPlaysTakesNothingFromPadsOrKeys) {
    run_to(100);
    int one = plug(), two = plug();
    driver.computer().set_level(PlayerNo::Two, computer::Level::Hard);
    push(two, SDL_CONTROLLER_BUTTON_X);
    QTest::keyClick(&key_box(), Qt::Key_G, Qt::NoModifier);
    EXPECT_FALSE(timer_on("P2Punch") || timer_on("P2Kick"));
    push(one, SDL_CONTROLLER_BUTTON_X);
    QTest::keyClick(&key_box(), Qt::Key_K, Qt::NoModifier);
    EXPECT_TRUE(timer_on("P1Punch") && timer_on("P1Kick"));
    EXPECT_EQ(typed(), "ik");
}

}  // namespace
