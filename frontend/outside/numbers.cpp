/*
 * Turns text into checked numbers. Each reader first checks the characters itself, then has
 * std::from_chars convert the whole text, then checks the range. Any failure gives a Checked
 * holding one message built from the range and the quoted text.
 */
#include "frontend/outside/numbers.h"

#include <algorithm>
#include <charconv>
#include <sstream>

#include "frontend/outside/escaped_text.h"

namespace outside {

namespace {

bool all_digits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The stream's default formatting keeps the bounds short in messages, e.g. 0.25 and 8 rather than
// long fixed decimals.
std::string number_text(double value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

}  // namespace

Checked<std::int64_t> whole_number(std::string_view text, std::int64_t lowest,
                                   std::int64_t highest) {
    auto wrong = [&] {
        return Checked<std::int64_t>::wrong("takes a whole number from " + std::to_string(lowest) +
                                            " to " + std::to_string(highest) + ", not " +
                                            quoted(text));
    };
    // std::from_chars takes a leading '-' itself, so only the rest must be digits. The check
    // refuses "+5", " 5", "0x10", "-" and the empty text before conversion.
    std::string_view digits = text.starts_with('-') ? text.substr(1) : text;
    if (!all_digits(digits)) return wrong();
    std::int64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // A value past 64 bits, such as "9223372036854775808", fails here with an out-of-range error
    // rather than wrapping, so it is refused like any bad text.
    if (error != std::errc() || end != text.data() + text.size()) return wrong();
    if (value < lowest || value > highest) return wrong();
    return value;
}

Checked<double> decimal_number(std::string_view text, double lowest, double highest) {
    auto wrong = [&] {
        return Checked<double>::wrong("takes a number from " + number_text(lowest) + " to " +
                                      number_text(highest) + ", not " + quoted(text));
    };
    std::string_view unsigned_part = text.starts_with('-') ? text.substr(1) : text;
    auto point = unsigned_part.find('.');
    // With no '.', substr(0, npos) is the whole text. With one, "1." and ".5" fail because one
    // side is empty, and a second '.' fails the fraction's digit check.
    if (!all_digits(unsigned_part.substr(0, point))) return wrong();
    if (point != std::string_view::npos && !all_digits(unsigned_part.substr(point + 1)))
        return wrong();
    double value = 0;
    auto [end, error] =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    if (error != std::errc() || end != text.data() + text.size()) return wrong();
    if (!(value >= lowest && value <= highest)) return wrong();
    return value;
}

}  // namespace outside
