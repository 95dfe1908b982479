// The game's texts are UTF-8: a character is one to four bytes, and every byte after a
// character's first is of the form 10xxxxxx. A text cut to a limit of bytes (a text box's) is
// cut between two characters, never inside one.
#pragma once

#include <cstddef>
#include <string_view>

namespace runtime {

// Whether `byte` goes on a character begun before it.
constexpr bool continues_character(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// The longest start of `text` of at most `limit` bytes that ends between two characters. (A
// run of stray bytes that begins no character is cut where the limit falls.)
constexpr std::string_view whole_characters(std::string_view text, std::size_t limit) {
    if (text.size() <= limit) return text;
    std::size_t end = limit;
    constexpr std::size_t kLongestCharacter = 4;
    while (end > 0 && limit - end < kLongestCharacter - 1 && continues_character(text[end])) --end;
    if (continues_character(text[end])) end = limit;
    return text.substr(0, end);
}

// How many bytes the last character of `text` takes (what Backspace takes away): 0 for an
// empty text.
constexpr std::size_t last_character_size(std::string_view text) {
    std::size_t size = 0;
    while (size < text.size() && size < 4) {
        ++size;
        if (!continues_character(text[text.size() - size])) return size;
    }
    return text.empty() ? 0 : 1;  // stray bytes: one at a time
}

}  // namespace runtime
