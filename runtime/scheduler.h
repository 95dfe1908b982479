// The deterministic scheduler: every timer of the program runs on one virtual millisecond
// clock, and the same inputs at the same times always give the same ticks in the same order.
//
// The rules (they are the runtime's law; scripts and the live game both rely on them):
//  1. A timer switched on at time t (from off) ticks first at t + Interval, then one Interval
//     after each tick.
//  2. Switching on a timer that is already on does nothing: its countdown goes on. (A held key
//     repeats faster than a walk or kick ticks; restarting would stall the action.)
//  3. Switching a timer off stops it at once: a timer switched off earlier in the same
//     millisecond does not tick in it, even if it was due.
//  4. Setting the Interval of a timer that is on makes its next tick come one new Interval after
//     that moment (inside its own tick: after that tick). Setting it while off only stores it.
//  5. Ticks due in the same millisecond run in rank order, lowest first. The game gives the
//     standing checks the lowest ranks, then the facing checks, then the rest of the battle
//     screen's timers in the order of its list, then the select screen's timer, so that every
//     handler reads fresh standing flags.
//  6. An Interval below 1 ms means every millisecond.
//  7. Input and script lines at time T come after every tick due at T or earlier.
//
// Cost: a tick costs its handler's work plus O(1): timers sit in a wheel of one bucket per
// millisecond, each bucket a bit mask of the ranks due then, so the lowest set bit is the next
// timer to run. A timer whose next tick lies a whole wheel turn away or more keeps its bit and
// is passed over until its own lap comes.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "runtime/change_counter.h"
#include "runtime/timer.h"

namespace runtime {

class Scheduler {
public:
    static constexpr int kMaxTimers = 64;

    explicit Scheduler(ChangeCounter& changes) : changes_(changes) {}
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    Ms now() const { return now_; }

    // Takes a timer into the clock (when its screen is loaded). An enabled timer starts its
    // countdown now. Its rank must be unique and below kMaxTimers.
    void adopt(Timer& timer);

    // Runs every tick due at or before `t`, in time order and rank order within a
    // millisecond, and leaves the clock at `t`.
    void run_until(Ms t);

    // The next millisecond at which some timer is due, if any timer is on.
    std::optional<Ms> next_due() const { return next_due_among(~std::uint64_t(0)); }

    // The next millisecond at which a tick might change something; the live game sleeps
    // until then. A handler reads only the game's state, so a timer whose tick changed
    // nothing in one state changes nothing whenever the game is in that state again; such
    // timers are passed over. States are told apart by the change counter's fingerprint, and
    // the scheduler remembers the quiet timers of the last few states it met: an idle fight
    // goes back and forth between two states, so once it has seen both, only the swaying
    // timers wake the game. This only plans wake-ups; every tick still runs, in order, when
    // the game catches up. Were two states ever to share a fingerprint, a change would be
    // shown late, never lost or reordered.
    std::optional<Ms> next_eventful_due() const;

    std::uint64_t ticks_run() const { return ticks_run_; }

    // Forgets which timers were quiet in which states; the wake-up planning learns it again.
    // Restoring a snapshot keeps the memory: a tick that changed nothing in a state changes
    // nothing in it whenever the game is in it, whatever came before.
    void forget_quiet() { quiet_ = {}; }

private:
    friend class Timer;
    // Snapshots (runtime/snapshot.h), through the runtime and its screens: the clock goes back
    // (or on) to `now` without running anything; each timer is put back as it was saved, taken
    // into the clock (its screen loaded) or not, and the wheel follows its due time, one bit a
    // timer.
    friend class Runtime;
    friend class Screen;
    void restore_now(Ms now) { now_ = now; }
    void restore_timer(Timer& timer, bool adopted, const TimerState& state);
    static constexpr int kWheelBits = 12;
    static constexpr Ms kWheelSize = Ms(1) << kWheelBits;
    static constexpr Ms kWheelMask = kWheelSize - 1;
    static constexpr std::uint64_t bit(int rank) { return std::uint64_t(1) << rank; }

    void switched(Timer& timer, bool on);
    void interval_set(Timer& timer, int before);
    void arm(Timer& timer, Ms due);
    void disarm(Timer& timer);
    void run_millisecond(Ms t);
    void remember_quiet(int rank);
    std::uint64_t quiet_ranks() const;  // the timers known to change nothing in this state
    std::optional<Ms> next_due_among(std::uint64_t ranks) const;
    static Ms effective_interval(const Timer& timer) {
        return timer.interval() < 1 ? 1 : timer.interval();
    }

    ChangeCounter& changes_;
    Ms now_ = 0;
    std::array<Timer*, kMaxTimers> by_rank_{};
    std::array<std::uint64_t, kWheelSize> wheel_{};
    // The timers' fields for the change counter.
    static constexpr int kEnabledField = 0;
    static constexpr int kIntervalField = 1;

    // Ranks whose tick changed nothing in a state, for a few states, each in the set its
    // fingerprint picks. A set keeps the last two states met in it, so the two states an idle
    // fight swings between are both remembered whichever sets they fall in.
    struct QuietState {
        std::uint64_t state = 0;
        std::uint64_t ranks = 0;
    };
    struct QuietSet {
        std::array<QuietState, 2> ways{};  // the state met last first
    };
    static constexpr std::uint64_t kQuietSets = 32;
    std::array<QuietSet, kQuietSets> quiet_{};
    std::uint64_t ticks_run_ = 0;
};

}  // namespace runtime
