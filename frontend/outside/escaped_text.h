// A text written so that it survives a line whatever it holds: every `%`, every `#` (which
// would start a comment in a script), every control character, every byte from 80 to FF (a
// letter of another alphabet is two to four of them) and a blank at the end are written `%XX`,
// the byte in two hexadecimal digits; every other character stands as it is. So a key box that
// holds "a #b" is written "a %23b", and "é" is written "%C3%A9". A line so written holds
// nothing that a terminal, an editor or a program reading lines could take for anything but
// text.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace outside {

std::string escape_text(std::string_view text);
// The text back, or nothing for a `%` not followed by two hexadecimal digits.
std::optional<std::string> unescape_text(std::string_view escaped);

// A value from outside as a message quotes it: escaped as above, in single quotes, and cut to
// a few dozen characters (with its length in bytes after it) so that a huge word makes a short
// line.
inline constexpr std::size_t kQuotedLength = 40;
std::string quoted(std::string_view value, std::size_t longest = kQuotedLength);
// A path quoted whole, as the reader needs it, when it is no longer than a path can be; a
// longer one, which names no file, is cut as any other value.
inline constexpr std::size_t kLongestPath = 4096;
inline std::string quoted_path(std::string_view path) {
    return quoted(path, path.size() <= kLongestPath ? 3 * kLongestPath : kQuotedLength);
}

}  // namespace outside
