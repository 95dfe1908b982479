/*
 * Converts between key events and the scripts' key names. Each way tries the named keys of kNamed
 * first, then letters with an optional Shift, then digit keys, and last decimal codes, so
 * key_name's output for any code from 1 to 254 parses back to that code.
 */
#include "runtime/keys.h"

#include <array>
#include <charconv>
#include <string>
#include <utility>

namespace runtime {

namespace {

constexpr std::array<std::pair<std::string_view, int>, 9> kNamed = {
    {{"Left", key::Left},
     {"Right", key::Right},
     {"Up", key::Up},
     {"Down", key::Down},
     {"Tab", key::Tab},
     {"Space", key::Space},
     {"Enter", key::Enter},
     {"Escape", key::Escape},
     {"Backspace", key::Backspace}}};

}  // namespace

std::string key_name(int code, bool shift) {
    // The name of a named key never carries Shift.
    for (auto [n, named_code] : kNamed)
        if (code == named_code) return std::string(n);
    // Built by appending: GCC 12 at -O3 warns (-Wrestrict) of a text put before a temporary
    // string, where nothing overlaps.
    std::string name;
    if (code >= 'A' && code <= 'Z') {
        if (shift) name = "Shift+";
        name += char(code);
        return name;
    }
    if (code >= '0' && code <= '9') return std::string(1, char(code));
    // A code of one digit is written with a leading 0: "7" is the digit key 7.
    if (code >= 0 && code <= 9) name = "0";
    name += std::to_string(code);
    return name;
}

std::optional<KeyEvent> parse_key(std::string_view name) {
    // A named key never has Shift; Space still types a space.
    for (auto [n, code] : kNamed)
        if (name == n) return KeyEvent{code, false, typed_character(code, false)};

    bool shift = false;
    if (name.starts_with("Shift+")) {
        shift = true;
        name.remove_prefix(6);
        // Only a capital letter may follow Shift+, so "Shift+7" is refused.
        if (name.size() != 1 || name[0] < 'A' || name[0] > 'Z') return std::nullopt;
    }
    if (name.size() == 1 &&
        ((name[0] >= 'A' && name[0] <= 'Z') || (!shift && name[0] >= '0' && name[0] <= '9'))) {
        int code = name[0];
        return KeyEvent{code, shift, typed_character(code, shift)};
    }
    int code = 0;
    auto [end, err] = std::from_chars(name.data(), name.data() + name.size(), code);
    // The whole name must be a number from 1 to 254: "186" is accepted, "-5" and "12a" are not.
    if (err != std::errc() || end != name.data() + name.size() || code < 1 || code > 254)
        return std::nullopt;
    return KeyEvent{code, false, typed_character(code, false)};
}

}  // namespace runtime
