/*
 * Implements the millisecond timer wheel. A timer reports changes to Enabled and Interval to its
 * scheduler, which records them in the change counter and keeps the timer's due_ and its bit in
 * the wheel bucket for that due time together: arm sets both, disarm clears both. run_until steps
 * the clock one millisecond at a time and runs only non-empty buckets, lowest rank first. After
 * each tick the scheduler records, under the counter's fingerprint, whether the tick changed
 * nothing. next_eventful_due skips those quiet ranks when it plans wake-ups.
 */
#include "runtime/scheduler.h"

#include <bit>
#include <cassert>
#include <stdexcept>
#include <utility>

#include "runtime/snapshot.h"

namespace runtime {

void Timer::set_enabled(bool on) {
    if (on == enabled_) return;  // rule 2: switching on a running timer keeps its countdown
    enabled_ = on;
    // A timer not yet adopted only stores the flag; adopt starts its countdown later.
    if (scheduler_) scheduler_->switched(*this, on);
}

void Timer::set_interval(int ms) {
    int before = std::exchange(interval_, ms);
    // Unadopted timers only store the new interval.
    if (scheduler_) scheduler_->interval_set(*this, before);
}

void Scheduler::adopt(Timer& timer) {
    // An occupied by_rank_ slot means a duplicate rank, which would make two timers share one
    // wheel bit.
    if (timer.rank_ < 0 || timer.rank_ >= kMaxTimers || by_rank_[std::size_t(timer.rank_)])
        throw std::logic_error("timer rank taken or out of range: " + timer.name());
    by_rank_[std::size_t(timer.rank_)] = &timer;
    timer.scheduler_ = this;
    // For example, a timer adopted at now 1000 with interval 50 is due at 1050; with interval 0 it
    // is due at 1001.
    if (timer.enabled_) arm(timer, now_ + effective_interval(timer));
}

void Scheduler::switched(Timer& timer, bool on) {
    // Enabled is counted as 0 or 1 under the timer's rank key and field 0.
    changes_.changed(ChangeCounter::timer_key(timer.rank_, kEnabledField), !on, on);
    if (on)
        arm(timer, now_ + effective_interval(timer));  // rule 1
    else
        disarm(timer);  // rule 3
}

void Scheduler::interval_set(Timer& timer, int before) {
    // Counted even when the value stays: the countdown starts again.
    changes_.changed(ChangeCounter::timer_key(timer.rank_, kIntervalField), std::uint32_t(before),
                     std::uint32_t(timer.interval_));
    if (!timer.enabled_) return;  // rule 4: only stored
    // Disarming first clears the bit in the old bucket; arm only ever adds a bit.
    disarm(timer);
    arm(timer, now_ + effective_interval(timer));
}

void Scheduler::arm(Timer& timer, Ms due) {
    timer.due_ = due;
    // The bucket is the due time mod 4096, so due times 904 and 5000 share bucket 904.
    // run_millisecond tells the laps apart through due_.
    wheel_[std::size_t(due & kWheelMask)] |= bit(timer.rank_);
}

void Scheduler::disarm(Timer& timer) {
    // kNotDue means the timer has no bit anywhere in the wheel.
    if (timer.due_ != Timer::kNotDue)
        wheel_[std::size_t(timer.due_ & kWheelMask)] &= ~bit(timer.rank_);
    timer.due_ = Timer::kNotDue;
}

void Timer::save(TimerState& state) const {
    state.interval = interval_;
    state.enabled = enabled_;
    state.due = due_;
}

void Timer::describe(StateVisitor& visitor) const {
    visitor.flag(name_, "Enabled", enabled_);
    visitor.number(name_, "Interval", interval_);
    describe_clockwork(visitor);
}

void Timer::describe_clockwork(StateVisitor& visitor) const {
    visitor.clockwork(name_, "Due", due_);
}

void Scheduler::restore_timer(Timer& timer, bool adopted, const TimerState& state) {
    // The bit for the current due time is cleared before the fields are overwritten; otherwise it
    // would stay in the wheel. Only an adopted timer can have one.
    if (timer.scheduler_) disarm(timer);
    timer.enabled_ = state.enabled;
    timer.interval_ = state.interval;
    auto& place = by_rank_[std::size_t(timer.rank_)];
    if (!adopted) {
        // The rank slot is emptied only while it points at this timer.
        if (place == &timer) place = nullptr;
        timer.scheduler_ = nullptr;
        timer.due_ = Timer::kNotDue;
        return;
    }
    // Unlike adopt, no slot check is made and no fresh countdown starts: the saved due time is
    // armed as it stands.
    place = &timer;
    timer.scheduler_ = this;
    if (state.due == Timer::kNotDue)
        timer.due_ = Timer::kNotDue;
    else
        arm(timer, state.due);
}

void Scheduler::run_until(Ms t) {
    while (now_ < t) {
        ++now_;
        // An empty bucket costs one load and skips run_millisecond.
        if (wheel_[std::size_t(now_ & kWheelMask)]) run_millisecond(now_);
    }
}

void Scheduler::run_millisecond(Ms t) {
    std::uint64_t& bucket = wheel_[std::size_t(t & kWheelMask)];
    // Ranks at or below the last one run are done; handlers may clear later bits (rule 3)
    // but never add a bit for this millisecond, since every new due time lies ahead.
    std::uint64_t done = 0;
    // The bucket is reread on every pass, so bits that a handler clears are honoured. `done` holds
    // every rank up to the last one visited: after rank 3, done gains 0b1111.
    while (std::uint64_t pending = bucket & ~done) {
        int rank = std::countr_zero(pending);
        done |= (bit(rank) << 1) - 1;
        Timer& timer = *by_rank_[std::size_t(rank)];
        // The timer's bit stays for its own lap.
        if (timer.due_ != t) continue;  // due on a later turn of the wheel
        // The bit is cleared before the handler runs. A handler that re-arms into this same bucket
        // one lap ahead, say with an interval of 4096, then keeps its new bit.
        bucket &= ~bit(rank);

        std::uint64_t before = changes_.count();
        ++ticks_run_;
        changes_.set_ticking(true);
        if (timer.on_tick) timer.on_tick();
        changes_.set_ticking(false);
        // The timer is re-armed only if the handler neither switched it off nor reset its
        // interval, either of which moves due_ off t. For example, interval 50 at t 1050 re-arms
        // for 1100.
        if (timer.enabled_ && timer.due_ == t) arm(timer, t + effective_interval(timer));

        // A tick is quiet when the counter's count did not move during it.
        if (changes_.count() == before) remember_quiet(rank);
    }
}

inline void Scheduler::remember_quiet(int rank) {
    std::uint64_t state = changes_.state();
    // The fingerprint mod 32 picks the set.
    QuietSet& set = quiet_[std::size_t(state % kQuietSets)];
    // Mostly the state met last, tick after tick.
    if (set.ways[0].state == state) [[likely]] {
        set.ways[0].ranks |= bit(rank);
        return;
    }
    // The state met last goes first; the one before it stays, the older one goes.
    if (set.ways[1].state == state)
        std::swap(set.ways[0], set.ways[1]);
    else
        set.ways[1] = std::exchange(set.ways[0], {state, 0});
    set.ways[0].ranks |= bit(rank);
}

std::uint64_t Scheduler::quiet_ranks() const {
    std::uint64_t state = changes_.state();
    // A fingerprint found in neither way gives 0, so no timer is skipped.
    for (const QuietState& way : quiet_[std::size_t(state % kQuietSets)].ways)
        if (way.state == state) return way.ranks;
    return 0;
}

std::optional<Ms> Scheduler::next_eventful_due() const {
    return next_due_among(~quiet_ranks());
}

std::optional<Ms> Scheduler::next_due_among(std::uint64_t ranks) const {
    // This scans one wheel lap in time order, so the first bucket holding a rank whose due_
    // matches that time is the earliest due.
    for (Ms t = now_ + 1; t <= now_ + kWheelSize; ++t) {
        std::uint64_t bucket = wheel_[std::size_t(t & kWheelMask)] & ranks;
        while (bucket) {
            int rank = std::countr_zero(bucket);
            bucket &= bucket - 1;
            if (by_rank_[std::size_t(rank)]->due_ == t) return t;
        }
    }
    // Only timers a wheel turn or more away are left.
    std::optional<Ms> best;
    // A full scan over ranks covers due times a lap or more away. It yields nullopt when none of
    // the given ranks is armed.
    for (int rank = 0; rank < kMaxTimers; ++rank) {
        const Timer* timer = by_rank_[std::size_t(rank)];
        if (timer && (ranks & bit(rank)) && timer->due_ != Timer::kNotDue &&
            (!best || timer->due_ < *best))
            best = timer->due_;
    }
    return best;
}

}  // namespace runtime
