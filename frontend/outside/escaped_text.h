// A text written so that it survives a script line whatever it holds: every `%`, every `#`
// (which would start a comment), every control character and a blank at the end are written
// `%XX`, the byte in two hexadecimal digits; everything else, letters of any alphabet
// included, stands as it is. So a key box that holds "a #b" is written "a %23b".
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace scenario {

std::string escape_text(std::string_view text);
// The text back, or nothing for a `%` not followed by two hexadecimal digits.
std::optional<std::string> unescape_text(std::string_view escaped);

}  // namespace scenario
