// The escaped form of a text: every byte a line cannot hold verbatim is written %XX, every
// other stands as it is, and the form reads back to the same bytes.
#include "frontend/outside/escaped_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(EscapedText, WritesWhatALineCannotHoldAsTwoHexadecimalDigits) {
    struct Case {
        std::string text, escaped;
    };
    const Case cases[] = {
        {"a #b", "a %23b"},
        {"100%", "100%25"},
        {"a\nScreen SelectForm", "a%0AScreen SelectForm"},
        {"cr\r", "cr%0D"},
        {"tab\tnul", std::string("tab%09nul")},
        {std::string("\0z", 2), "%00z"},
        {"del\x7F", "del%7F"},
        {"\xC3\xA9t\xC3\xA9", "%C3%A9t%C3%A9"},
        {"\xFF\x80", "%FF%80"},
        {"\x1B[2J", "%1B[2J"},  // a terminal's escape sequence
        {" inner blanks stay ", " inner blanks stay%20"},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(outside::escape_text(c.text), c.escaped);
        EXPECT_EQ(outside::unescape_text(c.escaped), c.text) << c.escaped;
    }
}

TEST(EscapedText, EveryByteComesBackAndNoEscapedLineHoldsAControlByte) {
    std::string all;
    for (int byte = 0; byte < 256; ++byte) all += char(byte);
    const std::string escaped = outside::escape_text(all + " ");
    for (unsigned char c : escaped) EXPECT_TRUE(c >= 0x20 && c < 0x7F) << int(c);
    EXPECT_EQ(escaped.back(), '0');  // the blank at the end, as %20
    EXPECT_EQ(outside::unescape_text(escaped), all + " ");
}

TEST(EscapedText, ATextWithAStrayPercentIsNone) {
    for (const char* bad : {"%", "%4", "a%g0", "%%"})
        EXPECT_EQ(outside::unescape_text(bad), std::nullopt) << bad;
    EXPECT_EQ(outside::unescape_text("%4a%4A"), "JJ");  // either case
}

TEST(Quoted, CutsALongValueAndNamesItsLength) {
    EXPECT_EQ(outside::quoted("F13"), "'F13'");
    EXPECT_EQ(outside::quoted("a\nb"), "'a%0Ab'");
    const std::string quoted = outside::quoted(std::string(5000, 'x'));
    EXPECT_EQ(quoted, "'" + std::string(outside::kQuotedLength, 'x') + "...' (5000 bytes)");
    // An escape is never cut in two.
    const std::string escapes = outside::quoted(std::string(100, '\n'));
    EXPECT_NE(escapes.find("%0A...'"), std::string::npos) << escapes;
}

}  // namespace
