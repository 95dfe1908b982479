// The live game's pace: the session on the game's clock, which follows the wall clock through
// GameClock (millisecond for millisecond, unless the player paused it, slowed it down or
// stepped it), the wake-ups and the paint slots.
//
// The pacer never busy-waits: it sleeps until the next moment that may change something (a
// tick that may change the game, the next repeat of a held key, the computer's next look, the
// next paint), or until input arrives; then it runs everything due by the game's clock in its
// exact order, hands input to the game at the moment it arrived, and lets the windows paint
// what changed at most once per display refresh. While the game's clock stands, nothing is due
// and the pacer sleeps until input.
//
// After a long stop (a debugger, a machine put to sleep) the game's clock is far ahead of the
// game. The pacer then runs the game in slices of a few milliseconds of work, every tick in its
// order, and wakes again as soon as the windows have painted what the game has come to and
// taken their input; input that comes meanwhile first runs the game up to its own moment. The
// windows hold still meanwhile and follow their screens once the game is there.
#pragma once

#include <QObject>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "frontend/qt/clock.h"
#include "frontend/qt/game_clock.h"
#include "frontend/qt/screen_window.h"
#include "frontend/qt/windows.h"
#include "frontend/session/session.h"

namespace frontend {

class Pacer : public QObject {
public:
    // What plays input into the game at moments of its own beside the players (the training
    // dummy): the pacer wakes for it and runs the game through it. It may put the game back in
    // time (a saved state restored), the game's clock with it.
    class Feed {
    public:
        virtual ~Feed() = default;
        virtual std::optional<runtime::Ms> next_due() const = 0;
        // Runs the session up to `t`, its input given at its moments.
        virtual void run_until(session::Session& session, runtime::Ms t) = 0;
    };

    Pacer(session::Session& session, GameClock& clock, Windows& windows);
    Pacer(const Pacer&) = delete;
    Pacer& operator=(const Pacer&) = delete;

    // Brings the game up to the clock, shows what changed and plans the next wake-up. The
    // wake-up timer calls it; tests call it after moving their clock.
    void wake();
    // When the pacer means to wake next, on the wall clock; nothing while only input can
    // change anything.
    std::optional<runtime::Ms> planned_wake() const { return planned_wake_; }
    std::uint64_t wake_count() const { return wakes_; }
    // Wakes no more until the next input.
    void stop() { alarm_.stop(); }

    // Input: the game comes up to the game's clock, then `action` hands the input to it, then
    // the windows show what changed and the next wake-up is planned. An input that comes
    // within an input (or within a catch-up) goes straight in.
    void deliver(const std::function<void()>& action);
    // A window is about to paint: the game catches up with the clock first (a slice of it).
    void before_paint();
    // Whether a window may paint now; one that painted less than a display refresh ago waits.
    bool may_paint(ScreenWindow& window);
    double refresh_ms() const { return refresh_ms_; }
    // Online, the other side's game sets the pace: `drive` runs the game where the pacer would
    // (before input, at a wake, before a paint), and whoever set it wakes the pacer; the
    // pacer's own alarm then sleeps. An empty function gives the pace back to the game's clock.
    void set_drive(std::function<void()> drive) { drive_ = std::move(drive); }
    bool driven() const { return bool(drive_); }

    // The game's clock. Pause stops it after the ticks of the moment it is pressed and goes on
    // from there; F5 slows it down; F6, while it stands, steps it on.
    const GameClock& game_clock() const { return clock_; }
    // From now on the game runs through `feed` (nullptr: none). It must outlive the pacer or
    // leave first.
    void set_feed(Feed* feed) { feed_ = feed; }
    void set_paused(bool paused);
    void set_slowdown(int slowdown);
    // F6 steps to the next millisecond whose ticks change the game (at most kLongestStepMs
    // on), Shift+F6 to the next millisecond at which anything is due (with the standing checks
    // due every millisecond, the next millisecond).
    enum class Step : std::uint8_t { NextChange, NextTick };
    // While the clock stands, runs the game on by one step; while it runs, stops it.
    void step(Step step);
    static constexpr runtime::Ms kLongestStepMs = 1000;

private:
    // Runs the game up to the game's clock.
    void catch_up();
    // Runs the game up to `t`, through the feed if there is one.
    void run_game_until(runtime::Ms t);
    std::optional<runtime::Ms> next_due();
    // Runs the game toward the game's clock for at most kSliceWorkMs of work; says whether it
    // got there. Until it does, the pacer wakes again as soon as the windows have painted.
    bool catch_up_slice();
    // Pause or speed changed at this moment of the game's clock; the caption shows it.
    void change_clock(const std::function<void()>& change);
    // While the game catches up over more than a step, the windows hold what they show.
    void set_catching_up(bool catching_up);
    static constexpr int kSliceWorkMs = 8;             // half a refresh at 60 Hz
    static constexpr runtime::Ms kSliceStepMs = 1000;  // of the game's time between two looks
    void present();
    void release_held_paints();
    void plan_sleep();
    runtime::Ms next_paint_slot() const;

    session::Session& session_;
    GameClock& clock_;
    Windows& windows_;
    Feed* feed_ = nullptr;
    QTimer alarm_;
    double refresh_ms_ = 1000.0 / 60;
    std::optional<runtime::Ms> last_paint_;
    std::vector<ScreenWindow*> held_paints_;  // windows whose paint waits for the next slot
    bool delivering_ = false;   // inside a catch-up or an input: nested input goes straight in
    bool catching_up_ = false;  // the last slice of a catch-up ended before the game's clock
    std::optional<runtime::Ms> planned_wake_;
    std::uint64_t wakes_ = 0;
    std::function<void()> drive_;
};

}  // namespace frontend
