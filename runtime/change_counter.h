// Counts changes to anything a handler can read: variables, element properties, the timers'
// switches and intervals, the screens' visibility and focus, and text. The live driver uses it
// to tell a tick that changed nothing.
//
// Beside the count it keeps a fingerprint of that readable state. Each readable thing has a
// key (its address and a field number) and adds mix(key, value) to the fingerprint by
// exclusive or, so a change from `before` to `after` swaps mix(key, before) for
// mix(key, after). The fingerprint therefore depends on the values only, never on the way
// there: when both fighters sway back to their standing frames, the game is in the state it
// was in 800 ms ago and the fingerprint says so. Two different states share a fingerprint
// only by a 64-bit hash collision.
#pragma once

#include <cstdint>

namespace runtime {

class ChangeCounter {
public:
    std::uint64_t count() const { return count_; }
    std::uint64_t state() const { return state_; }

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

    // The key of field `field` (0-7) of the object at `object`.
    static std::uint64_t key_of(const void* object, int field = 0) {
        return std::uint64_t(reinterpret_cast<std::uintptr_t>(object)) + std::uint64_t(field);
    }
    // Several numbers as one value.
    static std::uint64_t combine(std::uint64_t a, std::uint64_t b) {
        return scramble(a + 0x9e3779b97f4a7c15) ^ b;
    }

private:
    static constexpr std::uint64_t kUntold = 0x5bd1e9955bd1e995;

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
};

// A 16-bit signed game variable (flags hold -1 for true and 0 for false). Writing a
// different value counts as a change.
class Variable {
public:
    Variable(ChangeCounter& changes, std::int16_t initial = 0)
        : changes_(&changes), value_(initial) {}
    Variable(const Variable&) = delete;
    Variable& operator=(const Variable&) = delete;

    operator std::int16_t() const { return value_; }
    std::int16_t value() const { return value_; }

    Variable& operator=(int v) {
        auto narrowed = static_cast<std::int16_t>(v);
        if (narrowed != value_) {
            changes_->changed(ChangeCounter::key_of(this), std::uint16_t(value_),
                              std::uint16_t(narrowed));
            value_ = narrowed;
        }
        return *this;
    }

private:
    ChangeCounter* changes_;
    std::int16_t value_;
};

}  // namespace runtime
