// Lines of bounded length: from a stream, and from bytes that come in pieces.
#include "frontend/outside/lines.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// The newline is dropped, but a carriage return before it stays, as do trailing spaces; a final
// line with no break comes back with EndOfInput, and the next call gives EndOfInput with an empty
// line.
TEST(ReadLine, EndsEachLineAtItsBreakAndSaysHowTheInputEnded) {
    std::stringbuf in("one\n\ntwo  \r\nlast");
    std::string line;
    EXPECT_EQ(outside::read_line(in, line, 10), outside::LineEnd::Newline);
    EXPECT_EQ(line, "one");
    EXPECT_EQ(outside::read_line(in, line, 10), outside::LineEnd::Newline);
    EXPECT_EQ(line, "");
    EXPECT_EQ(outside::read_line(in, line, 10), outside::LineEnd::Newline);
    EXPECT_EQ(line, "two  \r");
    EXPECT_EQ(outside::read_line(in, line, 10), outside::LineEnd::EndOfInput);
    EXPECT_EQ(line, "last");  // no line end: the input was cut there
    EXPECT_EQ(outside::read_line(in, line, 10), outside::LineEnd::EndOfInput);
    EXPECT_EQ(line, "");
}

TEST(ReadLine, StopsAtTheLimitAndReadsNoFurther) {
    // The limit counts the line without its newline, so eight bytes followed by a break still fit
    // a limit of 8.
    std::stringbuf exact(std::string(8, 'x') + "\nnext\n");
    std::string line;
    EXPECT_EQ(outside::read_line(exact, line, 8), outside::LineEnd::Newline);
    EXPECT_EQ(line, std::string(8, 'x'));

    // Nul bytes count as ordinary content; TooLong comes after exactly 8 bytes are taken, leaving
    // 992 of the 1000 unread.
    std::stringbuf endless(std::string(1000, '\0'));
    EXPECT_EQ(outside::read_line(endless, line, 8), outside::LineEnd::TooLong);
    EXPECT_EQ(line.size(), 8u);
    EXPECT_EQ(endless.in_avail(), 992);
}

TEST(LineSplitter, JoinsPiecesAndDropsALineThatGrowsPastTheLimit) {
    outside::LineSplitter splitter(8);
    std::vector<std::string> lines;
    int too_long = 0;
    auto feed = [&](std::string_view bytes) {
        splitter.feed(
            bytes, [&](std::string_view line) { lines.emplace_back(line); }, [&] { ++too_long; });
    };
    feed("attach");
    feed(" a\ndown 1 x\nup");
    EXPECT_EQ(lines, (std::vector<std::string>{"attach a", "down 1 x"}));
    feed(" 1 x\n");
    EXPECT_EQ(lines.back(), "up 1 x");
    // Seven bytes and then six make 13, past 8 before any break, so the callback fires once and
    // nothing stays waiting.
    feed("0123456");
    feed("789abc");  // past 8: dropped up to its end, however many pieces it takes
    EXPECT_EQ(too_long, 1);
    EXPECT_EQ(splitter.waiting(), 0u);
    // These bytes and the "zz" before the break still belong to the line being dropped, so the
    // count stays 1 and "ok" comes through.
    feed(std::string(100, 'z'));
    feed("zz\nok\n");
    EXPECT_EQ(too_long, 1);
    EXPECT_EQ(lines.back(), "ok");
    EXPECT_EQ(lines.size(), 4u);
    // A too-long line that ends within a single piece is counted too, and the line after it in the
    // same piece is still delivered.
    feed(std::string(20, 'q') + "\nfine\n");
    EXPECT_EQ(too_long, 2);
    EXPECT_EQ(lines.back(), "fine");
}

}  // namespace
