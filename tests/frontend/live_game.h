// The live game on a clock the test moves by hand: the program, its windows and the live
// driver, with helpers that press keys into the key box and move the clock as the wall clock
// and the driver's wake-ups would.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

#include "frontend/qt/live_driver.h"
#include "screens/program.h"

class HandMovedClock : public frontend::Clock {
public:
    runtime::Ms now() const override { return now_; }
    void set(runtime::Ms t) { now_ = t; }

private:
    runtime::Ms now_ = 0;
};

class LiveGame : public testing::Test {
protected:
    void SetUp() override {
        driver.on_quit = [this] { ++quits; };
        driver.start();
    }

    // Lets the driver sleep and wake as it planned up to `t`, then brings it to `t`, as the
    // wall clock and the wake-up timer would.
    void run_to(runtime::Ms t) {
        while (auto wake = driver.planned_wake()) {
            if (*wake > t) break;
            clock.set(std::max(*wake, clock.now()));
            driver.wake();
        }
        clock.set(t);
        driver.wake();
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

    screens::Program program;
    HandMovedClock clock;
    frontend::LiveDriver driver{program, clock,
                                frontend::RepeatTiming{.delay_ms = 500, .per_second = 30}};
    int quits = 0;
};
