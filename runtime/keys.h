// Keys as the game sees them: virtual-key codes (arrow keys 37-40, letters the code of the
// upper-case letter, digits 48-57) and the character a key types, if any.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace runtime {

namespace key {
inline constexpr int Backspace = 8;
inline constexpr int Tab = 9;
inline constexpr int Enter = 13;
inline constexpr int Escape = 27;
inline constexpr int Space = 32;
inline constexpr int Left = 37;
inline constexpr int Up = 38;
inline constexpr int Right = 39;
inline constexpr int Down = 40;
constexpr int letter(char upper) {
    return int(upper);
}
}  // namespace key

struct KeyEvent {
    int code = 0;
    bool shift = false;
    char typed = 0;  // the character the press types into a text box; 0 for none
};

// The character a key types on a plain keyboard: letters lower-case (upper-case with Shift),
// digits, the space bar.
inline char typed_character(int code, bool shift) {
    if (code >= 'A' && code <= 'Z') return shift ? char(code) : char(code - 'A' + 'a');
    if (code >= '0' && code <= '9' && !shift) return char(code);
    if (code == key::Space) return ' ';
    return 0;
}

// Key names of the scripts: Left, Right, Up, Down, Tab, Space, Enter, Escape, Backspace, A-Z,
// Shift+A .. Shift+Z, 0-9, or a decimal virtual-key code (of two digits at least: "7" is the
// digit key, "07" the code 7).
std::optional<KeyEvent> parse_key(std::string_view name);
// The scripts' name of a key: "Left", "K", "Shift+K" (letters only take Shift), "7", or the
// decimal code of a key without a name ("186", "07"); parse_key reads it back as that key.
std::string key_name(int code, bool shift = false);

}  // namespace runtime
