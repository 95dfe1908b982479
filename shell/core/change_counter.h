// Counts changes to anything a handler can read: variables, element properties and the
// timers' switches. The live driver uses it to tell a tick that changed nothing.
#pragma once

#include <cstdint>

namespace core {

class ChangeCounter {
public:
    std::uint64_t count() const { return count_; }
    void bump() { ++count_; }

private:
    std::uint64_t count_ = 0;
};

// A 16-bit signed game variable (flags hold -1 for true and 0 for false). Writing a
// different value counts as a change.
class Variable {
public:
    Variable(ChangeCounter& changes, std::int16_t initial = 0) : changes_(&changes), value_(initial) {}
    Variable(const Variable&) = delete;
    Variable& operator=(const Variable&) = delete;

    operator std::int16_t() const { return value_; }
    std::int16_t value() const { return value_; }

    Variable& operator=(int v) {
        auto narrowed = static_cast<std::int16_t>(v);
        if (narrowed != value_) {
            value_ = narrowed;
            changes_->bump();
        }
        return *this;
    }

private:
    ChangeCounter* changes_;
    std::int16_t value_;
};

}  // namespace core
