// Counts changes to anything a handler can read: variables, element properties, the timers'
// switches and intervals, the screens' visibility and focus, and text. The live driver uses it
// to tell a tick that changed nothing.
//
// Beside the count it keeps a fingerprint of that readable state. Each readable thing has a
// key (a number of its own and a field number) and adds mix(key, value) to the fingerprint by
// exclusive or, so a change from `before` to `after` swaps mix(key, before) for
// mix(key, after). The fingerprint therefore depends on the values only, never on the way
// there: when both fighters sway back to their standing frames, the game is in the state it
// was in 800 ms ago and the fingerprint says so. Two different states share a fingerprint
// only by a 64-bit hash collision.
//
// Keys are handed out in the order the program builds its screens, elements and variables,
// never taken from addresses: two programs built alike that went the same way have the same
// fingerprint, in one process or in two.
#pragma once

#include <cstdint>

namespace runtime {

class ChangeCounter {
public:
    std::uint64_t count() const { return count_; }
    std::uint64_t state() const { return state_; }

    // A key for one more readable thing, with room for fields 0-7 (added to it).
    std::uint64_t new_key() { return ++keys_ << kFieldBits; }
    // The keys of the timers, by rank, apart from those new_key hands out.
    static std::uint64_t timer_key(int rank, int field) {
        return kTimerKeys + (std::uint64_t(rank) << kFieldBits) + std::uint64_t(field);
    }

    // One readable thing, `key`, went from `before` to `after`.
    void changed(std::uint64_t key, std::uint64_t before, std::uint64_t after) {
        ++count_;
        state_ ^= mix(key, before) ^ mix(key, after);
    }
    // Something changed and the caller does not say what: the state becomes one never seen.
    void bump() {
        ++count_;
        state_ ^= mix(kUntold, count_);
    }

    // Text (captions and the text box's text) changes with every typed key and is long to
    // digest, and the game's timers have no use for it. So as long as no tick has read any
    // text, a change of text leaves the fingerprint alone: no tick's outcome can depend on it.
    // The first tick that reads text ends that, and every change of text after it makes a
    // new state.
    void text_changed() {
        ++count_;
        if (ticks_read_text_) state_ ^= mix(kUntold, count_);
    }
    void text_read() {
        if (!ticking_ || ticks_read_text_) return;
        ticks_read_text_ = true;
        state_ ^= mix(kUntold, ~count_);
    }
    // The scheduler says when a tick runs.
    void set_ticking(bool ticking) { ticking_ = ticking; }

    // Several numbers as one value.
    static std::uint64_t combine(std::uint64_t a, std::uint64_t b) {
        return scramble(a + 0x9e3779b97f4a7c15) ^ b;
    }

    // What a snapshot keeps of the counter: the count, the fingerprint and whether a tick has
    // read text. The keys are not in it: they belong to the program's build.
    struct Saved {
        std::uint64_t count = 0;
        std::uint64_t state = 0;
        bool ticks_read_text = false;
    };
    Saved save() const { return {count_, state_, ticks_read_text_}; }
    void restore(const Saved& saved) {
        count_ = saved.count;
        state_ = saved.state;
        ticks_read_text_ = saved.ticks_read_text;
    }

private:
    static constexpr std::uint64_t kUntold = 0x5bd1e9955bd1e995;
    static constexpr int kFieldBits = 3;
    static constexpr std::uint64_t kTimerKeys = std::uint64_t(1) << 62;

    // splitmix64's finaliser over the key, then over key and value together.
    static std::uint64_t scramble(std::uint64_t z) {
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9;
        z = (z ^ (z >> 27)) * 0x94d049bb133111eb;
        return z ^ (z >> 31);
    }
    static std::uint64_t mix(std::uint64_t key, std::uint64_t value) {
        return scramble(scramble(key + 0x9e3779b97f4a7c15) + value);
    }

    std::uint64_t count_ = 0;
    std::uint64_t state_ = 0;
    bool ticking_ = false;
    bool ticks_read_text_ = false;
    std::uint64_t keys_ = 0;
};

// A 16-bit signed game variable (flags hold -1 for true and 0 for false). Writing a
// different value counts as a change.
class Variable {
public:
    Variable(ChangeCounter& changes, std::int16_t initial = 0)
        : changes_(&changes), key_(changes.new_key()), value_(initial) {}
    Variable(const Variable&) = delete;
    Variable& operator=(const Variable&) = delete;

    operator std::int16_t() const { return value_; }
    std::int16_t value() const { return value_; }

    Variable& operator=(int v) {
        auto narrowed = static_cast<std::int16_t>(v);
        if (narrowed != value_) {
            changes_->changed(key_, std::uint16_t(value_), std::uint16_t(narrowed));
            value_ = narrowed;
        }
        return *this;
    }
    // Puts back a value a snapshot kept, uncounted: the snapshot puts the counter back too.
    void restore(std::int16_t saved) { value_ = saved; }

private:
    ChangeCounter* changes_;
    std::uint64_t key_;
    std::int16_t value_;
};

}  // namespace runtime
