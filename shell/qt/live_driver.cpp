#include "shell/qt/live_driver.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QStyleHints>
#include <algorithm>
#include <climits>
#include <cmath>
#include <stdexcept>

#include "shell/qt/scoped_flag.h"

namespace frontend {

RepeatTiming LiveDriver::desktop_repeat_timing() {
    RepeatTiming timing;  // 500 ms and 30 a second where the desktop does not say
    if (auto* hints = QGuiApplication::styleHints(); hints && hints->keyboardAutoRepeatRate() > 0)
        timing.per_second = hints->keyboardAutoRepeatRate();
    return timing;
}

LiveDriver::LiveDriver(shell::Program& program, const Clock& clock, RepeatTiming repeat_timing)
    : program_(program), clock_(clock), repeater_(repeat_timing) {
    for (core::Screen* screen : program.runtime.screens()) {
        windows_.push_back(std::make_unique<ScreenWindow>(*screen, pictures_, *this));
        windows_.back()->on_close = [this] { window_closed(); };
    }
    if (QScreen* desktop = QGuiApplication::primaryScreen(); desktop && desktop->refreshRate() >= 1)
        refresh_ms_ = 1000.0 / desktop->refreshRate();
    alarm_.setSingleShot(true);
    alarm_.setTimerType(Qt::PreciseTimer);
    connect(&alarm_, &QTimer::timeout, this, [this] { wake(); });
}

LiveDriver::~LiveDriver() {
    alarm_.stop();
}

void LiveDriver::start() {
    for (auto& window : windows_) window->follow_visibility();
    wake();
}

ScreenWindow& LiveDriver::window_of(const core::Screen& screen) const {
    for (const auto& window : windows_)
        if (&window->game_screen() == &screen) return *window;
    throw std::logic_error("no window for screen " + screen.name());
}

void LiveDriver::wake() {
    ++wakes_;
    {
        ScopedFlag delivering(delivering_);
        catch_up();
    }
    present();
    plan_sleep();
}

void LiveDriver::catch_up() {
    // Every tick due by now runs, none skipped; a held key's repeats come in between at
    // their own moments, after the ticks of their millisecond.
    core::Ms now = clock_.now();
    while (auto due = repeater_.next_due()) {
        if (*due > now) break;
        program_.run_until(*due);
        for (const KeyRepeater::Repeat& r : repeater_.take_due(*due)) repeat(r);
    }
    program_.run_until(now);
}

void LiveDriver::repeat(const KeyRepeater::Repeat& r) {
    ScreenWindow& window = window_of(r.box->screen());
    window.sync_controls();  // the edit must show the box's text before it types into it
    if (fire_key_down(*r.box, r.key) && r.key.typed) window.type_into(*r.box, r.key.typed);
}

void LiveDriver::deliver(const std::function<void()>& action) {
    if (delivering_) {
        action();
        return;
    }
    {
        ScopedFlag delivering(delivering_);
        catch_up();
        for (auto& window : windows_) window->sync_controls();
        action();
        for (auto& window : windows_) window->sync_controls();
    }
    present();
    plan_sleep();
}

KeyVerdict LiveDriver::key_down(core::TextBox& box, const core::KeyEvent& key, KeyOrigin origin) {
    bool game_key = KeyRepeater::is_game_key(key.code);
    // The keyboard repeats only the key pressed last; the driver repeats every held game key.
    if (game_key && origin == KeyOrigin::KeyboardRepeat) return KeyVerdict::Swallow;
    bool types = false;
    deliver([&] {
        if (game_key && box.screen().focus() == &box)
            repeater_.press(box, key, program_.runtime.now());
        types = fire_key_down(box, key);
    });
    return types ? KeyVerdict::PassOn : KeyVerdict::Swallow;
}

void LiveDriver::key_up(int code) {
    if (!repeater_.holding(code)) return;
    deliver([this, code] { repeater_.release(code); });
}

void LiveDriver::keys_lost() {
    if (!repeater_.next_due()) return;
    deliver([this] { repeater_.release_all(); });
}

void LiveDriver::present() {
    bool changed = std::any_of(windows_.begin(), windows_.end(),
                               [](const auto& w) { return w->has_pending_changes(); });
    if (!changed) {
        paint_waiting_ = false;
        return;
    }
    core::Ms now = clock_.now();
    if (last_present_ && now < next_paint_slot()) {
        paint_waiting_ = true;  // painted less than one display refresh ago
        return;
    }
    for (auto& window : windows_) {
        window->sync_controls();
        window->flush_damage();
    }
    last_present_ = now;
    paint_waiting_ = false;
}

core::Ms LiveDriver::next_paint_slot() const {
    return last_present_ ? *last_present_ + core::Ms(std::ceil(refresh_ms_)) : 0;
}

void LiveDriver::plan_sleep() {
    std::optional<core::Ms> next = program_.runtime.scheduler().next_eventful_due();
    auto take_earlier = [&next](std::optional<core::Ms> t) {
        if (t && (!next || *t < *next)) next = t;
    };
    take_earlier(repeater_.next_due());
    if (paint_waiting_) take_earlier(next_paint_slot());
    // Nothing can show before the next paint anyway, so ticks due sooner wait for it and run
    // together (in their own order, at their own virtual times). Input still wakes at once.
    if (next) next = std::max(*next, next_paint_slot());
    planned_wake_ = next;
    if (!next) {
        alarm_.stop();
        return;
    }
    core::Ms delay = std::clamp<core::Ms>(*next - clock_.now(), 0, INT_MAX);
    alarm_.start(int(delay));
}

void LiveDriver::window_closed() {
    // Closing either window ends the program; the other window goes with it.
    alarm_.stop();
    for (auto& window : windows_) window->hide();
    if (on_quit)
        on_quit();
    else
        QCoreApplication::quit();
}

}  // namespace frontend
