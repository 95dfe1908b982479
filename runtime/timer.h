// A periodic timer of a screen: Enabled, Interval and a tick handler. The scheduler
// decides when it ticks; the rules are written down in scheduler.h.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace runtime {

using Ms = std::int64_t;  // milliseconds of the virtual clock since program start

class Scheduler;
class StateVisitor;
struct TimerState;

class Timer {
public:
    // `rank` orders timers that are due in the same millisecond: lower ranks tick first.
    Timer(std::string name, int interval_ms, bool enabled, int rank)
        : name_(std::move(name)), interval_(interval_ms), enabled_(enabled), rank_(rank) {}
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    const std::string& name() const { return name_; }
    int rank() const { return rank_; }
    int interval() const { return interval_; }
    bool enabled() const { return enabled_; }

    // Switching on a timer that is already on does nothing; switching off stops it at once.
    void set_enabled(bool on);
    // A new interval counts from this moment when the timer is on.
    void set_interval(int ms);

    std::function<void()> on_tick;

    // When the next tick is due, or kNotDue while off (or before its screen is loaded).
    static constexpr Ms kNotDue = -1;
    Ms due() const { return due_; }

    // Snapshots (runtime/snapshot.h); the scheduler restores a timer.
    void save(TimerState& state) const;
    // Enabled, Interval and Due (clockwork).
    void describe(StateVisitor& visitor) const;
    void describe_clockwork(StateVisitor& visitor) const;

private:
    friend class Scheduler;
    std::string name_;
    int interval_;
    bool enabled_;
    int rank_;
    Scheduler* scheduler_ = nullptr;  // set when the timer's screen is loaded
    Ms due_ = kNotDue;
};

}  // namespace runtime
