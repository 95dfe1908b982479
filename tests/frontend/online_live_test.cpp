// Two live games in one process, joined over ENet on the loopback address, each on a wall clock
// the test moves by hand: the host's and the guest's keys play their own fighters and both
// games stay in step; what would change one side's game alone is refused; the other side gone,
// the game plays on here.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>
#include <variant>

#include "frontend/online/enet_link.h"
#include "frontend/qt/live_driver.h"
#include "frontend/qt/online_play.h"
#include "movement/keyboard.h"
#include "tests/frontend/hand_moved_clock.h"

namespace {

using fighters::PlayerNo;

struct Side {
    Side(online::Role role, std::uint16_t port) {
        auto link = role == online::Role::Host ? online::EnetLink::host(port)
                                               : online::EnetLink::join("127.0.0.1", port);
        if (auto* why = std::get_if<std::string>(&link)) ADD_FAILURE() << *why;
        online::SyncOptions options;
        options.input_delay = 30;
        play = std::make_unique<frontend::OnlinePlay>(
            driver, std::move(std::get<std::unique_ptr<online::EnetLink>>(link)), role, options);
        driver.set_online(play.get());
        driver.on_quit = [] {};
        driver.start();
    }
    session::Session session;
    HandMovedClock clock;
    frontend::LiveDriver driver{session, clock};
    std::unique_ptr<frontend::OnlinePlay> play;
};

// Both sides wake every 4 ms of their wall clocks up to `wall`, the loopback given a moment.
void run_both(Side& a, Side* b, runtime::Ms wall) {
    for (runtime::Ms t = a.clock.now(); t <= wall; t += 4) {
        for (Side* side : {&a, b}) {
            if (!side) continue;
            side->clock.set(t);
            side->driver.wake();
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

void press(Side& side, int code, bool down) {
    if (down)
        side.play->key(code, pads::Edge::Press);
    else
        side.play->key(code, pads::Edge::Release);
}

TEST(OnlineLive, BothSidesPlayTheirOwnFightersInStepAndTheGameGoesOnWhenOneLeaves) {
    Side host(online::Role::Host, 0);
    auto guest = std::make_unique<Side>(online::Role::Guest, host.play->port());
    run_both(host, guest.get(), 1000);
    ASSERT_EQ(host.play->peer().state(), online::State::Playing) << host.play->peer().why();
    ASSERT_EQ(guest->play->peer().state(), online::State::Playing);
    EXPECT_EQ(host.play->own(), PlayerNo::One);
    EXPECT_EQ(guest->play->own(), PlayerNo::Two);

    // A key pressed between two wakes applies the input delay after its own moment, not after
    // the last wake's: the game is brought to the key's moment first.
    const runtime::Ms woke_at = host.session.now();
    host.clock.set(host.clock.now() + 3);
    // Either keyboard set plays one's own fighter: the host with player 1's arrow, the guest
    // with player 1's arrow too, which walks player 2.
    press(host, runtime::key::Right, true);
    EXPECT_GT(host.session.now(), woke_at);
    EXPECT_EQ(host.play->peer().sync().inputs().back().at, host.session.now() + 30);
    press(*guest, runtime::key::Left, true);
    press(*guest, runtime::key::Left, true);  // the keyboard's own repeat: nothing more
    run_both(host, guest.get(), 1400);
    press(host, runtime::key::Right, false);
    press(*guest, runtime::key::Left, false);
    press(*guest, 'T', true);
    press(*guest, 'T', false);
    run_both(host, guest.get(), 2600);

    EXPECT_FALSE(host.play->peer().sync().desync());
    EXPECT_FALSE(guest->play->peer().sync().desync());
    const runtime::Ms confirmed = std::min(host.play->peer().sync().confirmed_through(),
                                           guest->play->peer().sync().confirmed_through());
    const auto inputs = host.play->peer().sync().inputs(confirmed);
    EXPECT_EQ(inputs, guest->play->peer().sync().inputs(confirmed));
    auto count = [&](PlayerNo player, pads::Action action) {
        return std::count_if(inputs.begin(), inputs.end(), [&](const auto& input) {
            return input.player == player && input.action == action;
        });
    };
    EXPECT_EQ(count(PlayerNo::One, pads::Action::WalkRight), 2);  // pressed and let go
    EXPECT_EQ(count(PlayerNo::Two, pads::Action::WalkLeft), 2);
    EXPECT_EQ(count(PlayerNo::Two, pads::Action::Punch), 2);
    EXPECT_EQ(inputs.size(), 6u);

    // Pause would stop one side's clock alone: refused, and said.
    host.driver.commands().run(frontend::Command::Pause);
    EXPECT_FALSE(host.driver.game_clock().paused());
    EXPECT_EQ(host.play->message(), "Not in an online game");
    EXPECT_NE(host.play->corner_text().find("Round trip"), std::string::npos);
    // Training's saved fight would change one side's game alone: refused. The training view
    // only reads this side's fight: on.
    host.driver.commands().run(frontend::Command::RestoreState);
    EXPECT_EQ(host.play->message(), "Not while online");
    host.driver.commands().run(frontend::Command::TrainingView);
    EXPECT_NE(host.driver.training_view(), nullptr);
    EXPECT_EQ(host.play->message(), "Not while online") << "the view said nothing new";

    // The guest leaves: the host is told, and its game goes on.
    guest.reset();
    run_both(host, nullptr, 3000);
    EXPECT_EQ(host.play->peer().state(), online::State::Gone);
    EXPECT_NE(
        host.play->message().find("; playing on here (F2 gives the other player to the computer)"),
        std::string::npos)
        << host.play->message();
    const runtime::Ms then = host.session.now();
    run_both(host, nullptr, 3500);
    EXPECT_GE(host.session.now(), then + 400);
}

// A key pressed and let go in the side's select screen window, as the desktop sends it there:
// the select screen has no key box.
void tap_select_window(Side& side, Qt::Key key, const char* text) {
    QWidget& window = side.driver.window_of(side.session.program().select);
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(&window, &press);
    QApplication::sendEvent(&window, &release);
}

// The select screen online: either side's Back leads there, each side's keys move and pick its
// own player's row (either keyboard set), and either side's Enter presses "Done"; both games
// come back to the fight with the same pair.
TEST(OnlineLive, EachSidePicksItsOwnRowOnTheSelectScreenAndEitherPressesDone) {
    Side host(online::Role::Host, 0);
    Side guest(online::Role::Guest, host.play->port());
    run_both(host, &guest, 1000);
    ASSERT_EQ(guest.play->peer().state(), online::State::Playing) << guest.play->peer().why();
    auto tap = [](Side& side, int code) {
        press(side, code, true);
        press(side, code, false);
    };
    tap(guest, runtime::key::Escape);  // a pad's Back: the battle screen's "Back"
    run_both(host, &guest, 1400);
    for (Side* side : {&host, &guest})
        EXPECT_EQ(side->session.program().shown_screen(), &side->session.program().select);

    // The host with player 2's set, in its window, the guest with player 1's: each moves its
    // own highlight.
    tap_select_window(host, Qt::Key_D, "d");
    tap_select_window(host, Qt::Key_D, "d");
    tap_select_window(host, Qt::Key_G, "g");  // kick: picks
    tap(guest, runtime::key::Right);
    tap(guest, 'K');
    run_both(host, &guest, 1800);
    for (Side* side : {&host, &guest}) {
        EXPECT_EQ(side->session.highlight().at(PlayerNo::One), fighters::Character(2));
        EXPECT_EQ(side->session.highlight().at(PlayerNo::Two), fighters::Character(1));
    }
    tap(guest, runtime::key::Enter);  // a pad's Start: "Done"
    run_both(host, &guest, 2800);
    for (Side* side : {&host, &guest}) {
        fighters::Module1& module = side->session.program().module;
        EXPECT_EQ(side->session.program().shown_screen(), &side->session.program().battle);
        EXPECT_EQ(module.P1Character.value(), 2);
        EXPECT_EQ(module.P2Character.value(), 1);
        EXPECT_FALSE(side->play->peer().sync().desync());
    }
}

}  // namespace
