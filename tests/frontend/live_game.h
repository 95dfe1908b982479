// The live game on a clock the test moves by hand: the session, its windows and the live
// driver, with helpers that press keys into the key box and move the clock as the wall clock
// and the driver's wake-ups would.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "frontend/qt/live_driver.h"
#include "screens/program.h"
#include "tests/frontend/hand_moved_clock.h"

class LiveGame : public testing::Test {
protected:
    void SetUp() override {
        driver.on_quit = [this] { ++quits; };
        driver.start();
    }

    // Lets the driver sleep and wake as it planned up to `t`, then brings it to `t`, as the
    // wall clock and the wake-up timer would.
    void run_to(runtime::Ms t) { run_driver_to(driver, clock, t); }

    // A key of the front end's own (F1, F2) as the desktop delivers it: to the active window.
    void front_end_key(QWidget& window, Qt::Key key) {
        QApplication::setActiveWindow(&window);
        QTest::keyClick(&window, key);
    }

    void send_key(QWidget& to, QEvent::Type type, Qt::Key key, const char* text,
                  bool keyboard_repeat = false, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QKeyEvent event(type, key, modifiers, QString::fromLatin1(text), keyboard_repeat);
        QApplication::sendEvent(&to, &event);
    }
    void press(Qt::Key key, const char* text = "",
               Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        send_key(key_box(), QEvent::KeyPress, key, text, false, modifiers);
    }
    void release(Qt::Key key) { send_key(key_box(), QEvent::KeyRelease, key, ""); }

    frontend::ScreenWindow& battle_window() { return driver.window_of(program.battle); }
    QLineEdit& key_box() { return *battle_window().edit_for(program.battle.KeyDownText); }
    QPushButton& button(const runtime::Button& b) {
        return *static_cast<QPushButton*>(driver.window_of(b.screen()).widget_for(b));
    }
    bool timer_on(const char* name) { return program.battle.timer_named(name).enabled(); }

    session::Session session{session::RepeatTiming{.delay_ms = 500, .per_second = 30}};
    screens::Program& program = session.program();
    HandMovedClock clock;
    frontend::LiveDriver driver{session, clock};
    int quits = 0;
};
