/*
 * Makes any bytes into line-safe text and back. append writes one byte, either as itself or as
 * "%XX", and returns its width; escape_text uses it for a whole text, and quoted uses the width to
 * count what it shows. unescape_text reverses the escape and gives nothing for a broken one.
 */
#include "frontend/outside/escaped_text.h"

namespace outside {

namespace {

constexpr char kHex[] = "0123456789ABCDEF";

bool needs_escape(unsigned char byte, bool last) {
    // A blank is escaped only as the last byte: "a b" stays as it is, and "ab " ends in "%20".
    return byte == '%' || byte == '#' || byte < 0x20 || byte >= 0x7F || (last && byte == ' ');
}

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Appends the byte as the text holds it or as its escape; returns how much it appended.
std::size_t append(std::string& out, unsigned char byte, bool last) {
    if (!needs_escape(byte, last)) {
        out += char(byte);
        return 1;
    }
    out += '%';
    out += kHex[byte >> 4];
    out += kHex[byte & 0xF];
    return 3;
}

}  // namespace

std::string escape_text(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i)
        append(out, static_cast<unsigned char>(text[i]), i + 1 == text.size());
    return out;
}

std::optional<std::string> unescape_text(std::string_view escaped) {
    std::string out;
    out.reserve(escaped.size());
    for (std::size_t i = 0; i < escaped.size(); ++i) {
        if (escaped[i] != '%') {
            out += escaped[i];
            continue;
        }
        // Two characters must follow the '%', so a "%4" at the end, or "%G1", gives nothing.
        // Lowercase hex digits are read too.
        if (i + 2 >= escaped.size()) return std::nullopt;
        int high = hex_value(escaped[i + 1]), low = hex_value(escaped[i + 2]);
        if (high < 0 || low < 0) return std::nullopt;
        out += char(high * 16 + low);
        i += 2;
    }
    return out;
}

std::string quoted(std::string_view value, std::size_t longest) {
    std::string out = "'";
    std::size_t i = 0;
    // shown counts written characters, an escape as three. A value of 50 plain bytes with longest
    // 40 shows its first 40, then "...", then " (50 bytes)".
    for (std::size_t shown = 0; i < value.size() && shown < longest; ++i)
        shown += append(out, static_cast<unsigned char>(value[i]), i + 1 == value.size());
    if (i < value.size()) out += "...";
    out += '\'';
    if (i < value.size()) out += " (" + std::to_string(value.size()) + " bytes)";
    return out;
}

}  // namespace outside
