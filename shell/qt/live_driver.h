// The live game: the windows of both screens on the wall clock. The game runs on its own
// virtual clock, whose millisecond is the wall clock's millisecond since start. The driver
// never busy-waits: it sleeps until the next tick that may change something (or the next
// repeat of a held key, or the next paint), or until input arrives; then it runs every tick
// due by now in exact virtual order, hands input on at the moment it arrived, and repaints
// only what changed, at most once per display refresh.
#pragma once

#include <QObject>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "shell/program.h"
#include "shell/qt/clock.h"
#include "shell/qt/input.h"
#include "shell/qt/key_repeater.h"
#include "shell/qt/picture_cache.h"
#include "shell/qt/screen_window.h"

namespace frontend {

class LiveDriver : public QObject, public Input {
public:
    LiveDriver(shell::Program& program, const Clock& clock,
               RepeatTiming repeat_timing = desktop_repeat_timing());
    ~LiveDriver() override;
    LiveDriver(const LiveDriver&) = delete;
    LiveDriver& operator=(const LiveDriver&) = delete;

    // The repeat delay and rate the desktop asks for, where it says.
    static RepeatTiming desktop_repeat_timing();

    // Opens the window of the shown screen and plans the first wake-up.
    void start();

    // Brings the game up to the clock, shows what changed and plans the next wake-up. The
    // wake-up timer calls it; tests call it after moving their clock.
    void wake();
    // When the driver means to wake next, on the game's clock; nothing while only input can
    // change anything.
    std::optional<core::Ms> planned_wake() const { return planned_wake_; }
    std::uint64_t wake_count() const { return wakes_; }

    ScreenWindow& window_of(const core::Screen& screen) const;
    const std::vector<std::unique_ptr<ScreenWindow>>& windows() const { return windows_; }

    // Closing either window ends the program; by default the Qt event loop quits.
    std::function<void()> on_quit;

    // Input from the windows.
    KeyVerdict key_down(core::TextBox& box, const core::KeyEvent& key, KeyOrigin origin) override;
    void key_up(int code) override;
    void keys_lost() override;
    void deliver(const std::function<void()>& action) override;

private:
    void catch_up();
    void repeat(const KeyRepeater::Repeat& repeat);
    void present();
    void plan_sleep();
    core::Ms next_paint_slot() const;
    void window_closed();

    shell::Program& program_;
    const Clock& clock_;
    KeyRepeater repeater_;
    PictureCache pictures_;
    std::vector<std::unique_ptr<ScreenWindow>> windows_;
    QTimer alarm_;
    double refresh_ms_ = 1000.0 / 60;
    std::optional<core::Ms> last_present_;
    bool paint_waiting_ = false;
    bool delivering_ = false;  // inside a catch-up or an input: nested input goes straight in
    std::optional<core::Ms> planned_wake_;
    std::uint64_t wakes_ = 0;
};

}  // namespace frontend
