// Who plays a fighter: a person, or the computer at one of three levels. The numbers are the
// ones the scripts write (`set Computer2 3`), and the live game's F1 and F2 step through them
// in this order.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace computer {

enum class Level : std::uint8_t { Person = 0, Easy = 1, Normal = 2, Hard = 3 };
inline constexpr int kHighestLevel = 3;

constexpr std::optional<Level> level_from_number(long number) {
    if (number < 0 || number > kHighestLevel) return std::nullopt;
    return Level(number);
}

// Off, easy, normal, hard, off again.
constexpr Level next_level(Level level) {
    return Level((int(level) + 1) % (kHighestLevel + 1));
}

// "easy", "normal", "hard"; "a person" for no computer.
constexpr std::string_view level_name(Level level) {
    switch (level) {
        case Level::Person:
            return "a person";
        case Level::Easy:
            return "easy";
        case Level::Normal:
            return "normal";
        case Level::Hard:
            return "hard";
    }
    return "?";
}

}  // namespace computer
