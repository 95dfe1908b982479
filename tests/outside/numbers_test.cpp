// Numbers from outside: plain decimal only, within the reader's range, and what is wrong said
// with the value quoted short.
#include "frontend/outside/numbers.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// One row gives the text, the inclusive range passed to whole_number, and the value it must give.
struct WholeCase {
    std::string text;
    std::int64_t lowest, highest;
    std::optional<std::int64_t> value;  // nothing: refused
};

// Leading zeros are taken, but a plus sign, spaces on either side, exponents, hex and fractions
// are refused; both 64-bit extremes are reachable exactly, and one past the highest is refused
// rather than wrapping.
TEST(WholeNumber, TakesPlainDecimalWithinItsRangeAndNothingElse) {
    using outside::kHighestWhole, outside::kLowestWhole;
    const WholeCase cases[] = {
        {"0", kLowestWhole, kHighestWhole, 0},
        {"42", kLowestWhole, kHighestWhole, 42},
        {"-7", kLowestWhole, kHighestWhole, -7},
        {"007", kLowestWhole, kHighestWhole, 7},
        {"9223372036854775807", kLowestWhole, kHighestWhole, kHighestWhole},
        {"-9223372036854775808", kLowestWhole, kHighestWhole, kLowestWhole},
        {"9223372036854775808", kLowestWhole, kHighestWhole, std::nullopt},  // past 64 bits
        {"99999999999999999999999", kLowestWhole, kHighestWhole, std::nullopt},
        {"", kLowestWhole, kHighestWhole, std::nullopt},
        {"-", kLowestWhole, kHighestWhole, std::nullopt},
        {"abc", kLowestWhole, kHighestWhole, std::nullopt},
        {"1e3", kLowestWhole, kHighestWhole, std::nullopt},
        {"0x10", kLowestWhole, kHighestWhole, std::nullopt},
        {"+5", kLowestWhole, kHighestWhole, std::nullopt},
        {" 5", kLowestWhole, kHighestWhole, std::nullopt},
        {"5 ", kLowestWhole, kHighestWhole, std::nullopt},
        {"1.5", kLowestWhole, kHighestWhole, std::nullopt},
        {"--5", kLowestWhole, kHighestWhole, std::nullopt},
        {"3", 0, 3, 3},
        {"4", 0, 3, std::nullopt},
        {"-1", 0, 3, std::nullopt},
    };
    // Every refusal, whether from bad form, overflow or range, gives the same message naming the
    // range; for example, "4" with range 0 to 3 says "takes a whole number from 0 to 3, not '4'".
    for (const WholeCase& c : cases) {
        auto read = outside::whole_number(c.text, c.lowest, c.highest);
        ASSERT_EQ(bool(read), c.value.has_value()) << "'" << c.text << "' " << read.why();
        if (c.value) {
            EXPECT_EQ(*read, *c.value) << c.text;
        } else {
            EXPECT_NE(read.why().find("takes a whole number from " + std::to_string(c.lowest) +
                                      " to " + std::to_string(c.highest) + ", not '"),
                      std::string::npos)
                << read.why();
        }
    }
}

// With a range of 0.25 to 8, both ends are taken, while "8.01" and "0.2" fail on range; "-1",
// ".5", "2.", exponents, "inf", "nan", hex, a comma and surrounding spaces fail on form.
TEST(DecimalNumber, TakesAFractionWithDigitsOnBothSidesOfItsPoint) {
    struct Case {
        std::string text;
        std::optional<double> value;
    };
    const Case cases[] = {
        {"2", 2},    {"1.5", 1.5}, {"0.25", 0.25}, {"8", 8},      {"8.01", {}}, {"0.2", {}},
        {"-1", {}},  {"", {}},     {".5", {}},     {"2.", {}},    {"1e0", {}},  {"inf", {}},
        {"nan", {}}, {"0x2", {}},  {"1,5", {}},    {"1.2.3", {}}, {" 2", {}},   {"2 ", {}},
    };
    for (const Case& c : cases) {
        auto read = outside::decimal_number(c.text, 0.25, 8);
        ASSERT_EQ(bool(read), c.value.has_value()) << "'" << c.text << "'";
        if (c.value)
            EXPECT_EQ(*read, *c.value);
        else
            EXPECT_NE(read.why().find("takes a number from 0.25 to 8, not '"), std::string::npos)
                << read.why();
    }
}

// A line break and ten million nines make 10000002 bytes; the message stays under 200 bytes on one
// line, shows the break as %0A, quotes only the start of the value and gives its full length.
TEST(WholeNumber, QuotesAHugeValueShortAndOnOneLine) {
    const std::string huge = "1\n" + std::string(10'000'000, '9');
    auto read = outside::whole_number(huge);
    ASSERT_FALSE(read);
    EXPECT_LT(read.why().size(), 200u);
    EXPECT_EQ(read.why().find('\n'), std::string::npos);
    EXPECT_NE(read.why().find("'1%0A999"), std::string::npos) << read.why();
    EXPECT_NE(read.why().find("(10000002 bytes)"), std::string::npos) << read.why();
}

}  // namespace
