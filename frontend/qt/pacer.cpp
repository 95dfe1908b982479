#include "frontend/qt/pacer.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

#include "frontend/qt/scoped_flag.h"

namespace frontend {

namespace {

// The earlier of two moments, either of which may be missing.
void take_earlier(std::optional<runtime::Ms>& next, std::optional<runtime::Ms> t) {
    if (t && (!next || *t < *next)) next = t;
}

}  // namespace

Pacer::Pacer(session::Session& session, GameClock& clock, Windows& windows)
    : session_(session), clock_(clock), windows_(windows) {
    if (QScreen* desktop = QGuiApplication::primaryScreen(); desktop && desktop->refreshRate() >= 1)
        refresh_ms_ = 1000.0 / desktop->refreshRate();
    alarm_.setSingleShot(true);
    alarm_.setTimerType(Qt::PreciseTimer);
    connect(&alarm_, &QTimer::timeout, this, [this] { wake(); });
}

void Pacer::wake() {
    ++wakes_;
    {
        ScopedFlag delivering(delivering_);
        catch_up_slice();
    }
    present();
    plan_sleep();
}

void Pacer::catch_up() {
    if (drive_) {
        drive_();
        return;
    }
    run_game_until(clock_.now());
    set_catching_up(false);
}

void Pacer::run_game_until(runtime::Ms t) {
    if (feed_)
        feed_->run_until(session_, t);
    else
        session_.run_until(t);
}

std::optional<runtime::Ms> Pacer::next_due() {
    std::optional<runtime::Ms> next = session_.next_due();
    if (feed_) take_earlier(next, feed_->next_due());
    return next;
}

bool Pacer::catch_up_slice() {
    // After a long stop (a debugger, a machine put to sleep) the game has much to run: it runs
    // in slices of a few milliseconds of work, every tick in its order, and between two slices
    // the windows paint what the game has come to and input comes in. Input is handed on at
    // its own moment, so the game first runs up to that moment, all at once.
    // Meanwhile the windows stay as they are; they follow their screens once the game is there.
    if (drive_) {
        drive_();
        set_catching_up(false);
        return true;
    }
    // (The target is read again after each slice: the feed may have put the game and its
    // clock back in time.)
    runtime::Ms target = clock_.now();
    QElapsedTimer work;
    work.start();
    while (session_.now() < target) {
        if (session_.now() + kSliceStepMs < target) set_catching_up(true);
        run_game_until(std::min(target, session_.now() + kSliceStepMs));
        if (work.elapsed() >= kSliceWorkMs) break;
        target = std::min(target, clock_.now());
    }
    target = std::min(target, clock_.now());
    set_catching_up(session_.now() < target);
    return !catching_up_;
}

void Pacer::set_catching_up(bool catching_up) {
    if (catching_up == catching_up_) return;
    catching_up_ = catching_up;
    windows_.hold_still(catching_up);
}

void Pacer::deliver(const std::function<void()>& action) {
    if (delivering_) {
        action();
        return;
    }
    {
        ScopedFlag delivering(delivering_);
        // The input's moment is the game's clock now; the game runs up to it first.
        catch_up();
        windows_.sync();
        action();
        windows_.sync();
    }
    present();
    plan_sleep();
}

void Pacer::before_paint() {
    // Inside a catch-up or an input the game is on its way; a paint it asks for (Refresh)
    // shows it as it is.
    if (delivering_) return;
    {
        ScopedFlag delivering(delivering_);
        catch_up_slice();
    }
    // What the catch-up changed outside the area being painted is shown at the next wake.
    if (catching_up_ || windows_.have_pending_changes()) {
        planned_wake_ = clock_.wall_now();
        alarm_.start(0);
    }
}

void Pacer::set_paused(bool paused) {
    if (paused != clock_.paused()) change_clock([this, paused] { clock_.set_paused(paused); });
}

void Pacer::set_slowdown(int slowdown) {
    if (slowdown != clock_.slowdown())
        change_clock([this, slowdown] { clock_.set_slowdown(slowdown); });
}

void Pacer::change_clock(const std::function<void()>& change) {
    deliver([this, &change] {
        // The game has caught up with the moment of the key; the clock changes from there.
        change();
        catch_up();
        windows_.repaint_captions();
    });
}

void Pacer::step(Step step) {
    if (!clock_.paused()) {
        set_paused(true);
        return;
    }
    deliver([this, step] {
        // On to the next moment at which something is due (a tick, a move of the computer, a
        // held key's repeat), with all that is due then; for a step to the next change, on
        // from one such moment to the next until one changes something in the game.
        const runtime::ChangeCounter& changes = session_.program().runtime.changes();
        const runtime::Ms limit = session_.now() + kLongestStepMs;
        const std::uint64_t before = changes.count();
        const runtime::Ms from = session_.now();
        runtime::Ms was = 0;
        do {
            was = session_.now();
            runtime::Ms next = next_due().value_or(limit);
            run_game_until(std::clamp<runtime::Ms>(next, session_.now() + 1, limit));
            // (A feed may hold the game where it is: a replay at its end.)
        } while (step == Step::NextChange && from <= session_.now() && session_.now() < limit &&
                 changes.count() == before && session_.now() != was);
        clock_.step_to(session_.now());
    });
}

void Pacer::present() {
    windows_.present();
    release_held_paints();
}

bool Pacer::may_paint(ScreenWindow& window) {
    runtime::Ms now = clock_.wall_now();
    if (now >= next_paint_slot()) {
        last_paint_ = now;
        return true;
    }
    // Painted less than one display refresh ago: this paint waits for the next slot, and
    // whatever else changes until then goes with it.
    if (std::find(held_paints_.begin(), held_paints_.end(), &window) == held_paints_.end())
        held_paints_.push_back(&window);
    if (!delivering_) plan_sleep();
    return false;
}

void Pacer::release_held_paints() {
    if (held_paints_.empty() || clock_.wall_now() < next_paint_slot()) return;
    for (ScreenWindow* window : std::exchange(held_paints_, {})) window->paint_held();
}

runtime::Ms Pacer::next_paint_slot() const {
    return last_paint_ ? *last_paint_ + runtime::Ms(std::ceil(refresh_ms_)) : 0;
}

void Pacer::plan_sleep() {
    if (drive_) {
        // The online beat wakes the pacer: its own alarm sleeps.
        planned_wake_.reset();
        alarm_.stop();
        return;
    }
    const runtime::Ms wall_now = clock_.wall_now();
    if (catching_up_) {
        // The next slice of a catch-up comes as soon as the windows have painted and taken
        // their input.
        planned_wake_ = wall_now;
        alarm_.start(0);
        return;
    }
    // What comes next on the game's clock: a tick that may change something, a held key's
    // repeat, the computer's next look; and when that comes on the wall clock: never while
    // the game's clock stands.
    std::optional<runtime::Ms> next;
    if (std::optional<runtime::Ms> game_next = session_.next_eventful_due())
        next = clock_.wall_time_of(*game_next);
    if (std::optional<runtime::Ms> feed_next = feed_ ? feed_->next_due() : std::nullopt)
        take_earlier(next, clock_.wall_time_of(*feed_next));
    // The training view's countdowns and strip move on with the game's clock: shown, they are
    // drawn anew once a display refresh while the clock runs.
    if (windows_.follow_clock() && !clock_.paused())
        take_earlier(next, wall_now + runtime::Ms(std::ceil(refresh_ms_)));
    if (!held_paints_.empty()) take_earlier(next, next_paint_slot());
    // Nothing can show before the next paint anyway, so ticks due sooner wait for it and run
    // together (in their own order, at their own virtual times). Input still wakes at once.
    if (next) next = std::max(*next, next_paint_slot());
    // Setting the alarm again for the same moment would only cost another timer.
    if (next == planned_wake_ && alarm_.isActive()) return;
    planned_wake_ = next;
    if (!next) {
        alarm_.stop();
        return;
    }
    runtime::Ms delay = std::clamp<runtime::Ms>(*next - wall_now, 0, INT_MAX);
    alarm_.start(int(delay));
}

}  // namespace frontend
