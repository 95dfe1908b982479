// Numbers from outside (a switch of the environment, a value of a script): plain decimal
// only, checked against the range their reader takes, and what is wrong said in words. No
// blanks around them, no '+', no other base ("0x10"), no exponent ("1e3"), nothing past the
// range (a number past 64 bits is past every range).
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace outside {

// A value read from outside, or what is wrong with it.
template <typename T>
class Checked {
public:
    Checked(T value) : value_(std::move(value)) {}  // NOLINT: a value is a good reading
    static Checked wrong(std::string why) {
        Checked checked;
        checked.why_ = std::move(why);
        return checked;
    }

    explicit operator bool() const { return value_.has_value(); }
    const T& operator*() const { return *value_; }
    const T* operator->() const { return &*value_; }
    // What is wrong, in words that follow the name of what was read ("takes a whole number
    // from 0 to 3, not 'x'"); empty for a good reading.
    const std::string& why() const { return why_; }

private:
    Checked() = default;
    std::optional<T> value_;
    std::string why_;
};

inline constexpr std::int64_t kLowestWhole = std::numeric_limits<std::int64_t>::min();
inline constexpr std::int64_t kHighestWhole = std::numeric_limits<std::int64_t>::max();

// A whole number: digits, with a '-' before them for a negative one.
Checked<std::int64_t> whole_number(std::string_view text, std::int64_t lowest = kLowestWhole,
                                   std::int64_t highest = kHighestWhole);
// A number with a fraction or without (2, 1.5, -0.25): digits, at most one '.' with digits on
// both sides, a '-' before them for a negative one.
Checked<double> decimal_number(std::string_view text, double lowest, double highest);

}  // namespace outside
