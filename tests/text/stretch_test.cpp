// The key box's stretch of the text without Qt: where a stretch begins and ends, when it moves
// with the caret or a selection, how wide the text before it is as it moves to and fro, the
// lead-ins that start its text at a whole pixel, and the edit box's scrolling rule.
#include "frontend/text/stretch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

#include "frontend/text/widths.h"
#include "runtime/characters.h"

namespace {

using text::Range;

// A font whose letters are of different widths in 64ths of a pixel, as a real one's are, and
// whose other characters are each 9.5 pixels wide.
text::Widths font() {
    text::Widths::Advances advance{};
    for (int c = 0; c < 128; ++c)
        advance[std::size_t(c)] = 4 + (c * 37 % 64) / 8.0 + (c % 7) / 64.0;
    return text::Widths(advance, [](std::string_view utf8) {
        double characters = 0;
        for (char byte : utf8) characters += !runtime::continues_character(byte);
        return characters * 9.5;
    });
}

const std::string kE = "\xc3\xa9";  // é, two bytes

struct AroundCase {
    const char* what;
    std::string text;
    std::size_t low, high;
    Range range;
};

class RangeAround : public testing::TestWithParam<AroundCase> {};

TEST_P(RangeAround, KeepsTwoMarginsFromAndToTheStartOfACharacter) {
    const AroundCase& c = GetParam();
    EXPECT_EQ(text::range_around(c.text, c.low, c.high, 10), c.range);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RangeAround,
    testing::Values(AroundCase{"middle", std::string(100, 'k'), 50, 50, {30, 70}},
                    AroundCase{"selection", std::string(100, 'k'), 40, 60, {20, 80}},
                    AroundCase{"near_the_start", std::string(100, 'k'), 15, 15, {0, 35}},
                    AroundCase{"near_the_end", std::string(100, 'k'), 90, 95, {70, 100}},
                    AroundCase{"empty", "", 0, 0, {0, 0}},
                    // Two margins before 50 is 30, the second byte of an é: the stretch takes
                    // the whole é; two after it is 70, inside another: it ends after that one.
                    AroundCase{"whole_characters",
                               std::string(29, 'k') + kE + std::string(38, 'k') + kE + "kkk",
                               50,
                               50,
                               {29, 71}}),
    [](const auto& info) { return std::string(info.param.what); });

struct MoveCase {
    const char* what;
    Range held;
    std::size_t low, high;
    std::optional<Range> moved;
};

class MovedFor : public testing::TestWithParam<MoveCase> {};

TEST_P(MovedFor, MovesOnlyWithinAMarginOfAnEndOrPastThree) {
    const MoveCase& c = GetParam();
    EXPECT_EQ(text::moved_for(std::string(100, 'k'), c.held, c.low, c.high, 10), c.moved);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MovedFor,
    testing::Values(MoveCase{"margins_kept", {30, 70}, 50, 50, std::nullopt},
                    MoveCase{"near_its_begin", {30, 70}, 35, 35, Range{15, 55}},
                    MoveCase{"near_its_end", {30, 70}, 65, 65, Range{45, 85}},
                    MoveCase{"at_the_texts_start", {0, 30}, 2, 2, std::nullopt},
                    MoveCase{"at_the_texts_end", {70, 100}, 99, 99, std::nullopt},
                    MoveCase{"grown_past_three_margins", {0, 100}, 50, 50, Range{30, 70}},
                    MoveCase{"a_selection_near_both", {30, 70}, 35, 65, Range{15, 85}}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(KeepsMargins, OnBothSidesOfThePlaceOrUpToTheTextsEnds) {
    EXPECT_TRUE(text::keeps_margins({30, 70}, 50, 100, 10));
    EXPECT_FALSE(text::keeps_margins({30, 70}, 35, 100, 10));
    EXPECT_FALSE(text::keeps_margins({30, 70}, 80, 100, 10));
    EXPECT_TRUE(text::keeps_margins({0, 70}, 0, 100, 10));      // Home at the text's start
    EXPECT_TRUE(text::keeps_margins({70, 100}, 100, 100, 10));  // End at its end
}

// However the stretch moves, to and fro over characters of one byte and of two, the width
// before it is the width of the text before it, and its lead-in starts its text there to the
// 64th of a pixel from a whole pixel.
TEST(Stretch, KnowsTheWidthBeforeItAndStartsItsTextThereAsItMoves) {
    const text::Widths widths = font();
    const text::LeadIns leads(widths);
    std::string all;
    std::mt19937 random(7);
    for (int i = 0; i < 3000; ++i)
        all += random() % 9 == 0 ? kE : std::string(1, char('!' + random() % 90));
    text::Stretch stretch;
    for (int move = 0; move < 200; ++move) {
        std::size_t place = random() % all.size();
        Range range = text::range_around(all, place, place, 40);
        stretch.hold(all, range, widths, leads);
        const double before = widths.of(std::string_view(all).substr(0, range.begin));
        ASSERT_NEAR(stretch.begin_x(), before, 1e-6) << "after move " << move;
        const double starts = stretch.origin() + widths.of(stretch.lead_in());
        EXPECT_LE(std::abs(starts - before), 0.5 / text::LeadIns::kSteps + 1e-6)
            << "the text after the lead-in starts at " << starts << ", not " << before;
        if (range.begin == 0) {
            EXPECT_EQ(stretch.lead_in(), "");
            EXPECT_EQ(stretch.origin(), 0);
        }
    }
    // The text before it changed: counted afresh from the start.
    stretch.forget_width();
    Range range = text::range_around(all, 2000, 2000, 40);
    stretch.hold(all, range, widths, leads);
    EXPECT_NEAR(stretch.begin_x(), widths.of(std::string_view(all).substr(0, range.begin)), 1e-6);
    stretch.edited(3, 1);
    EXPECT_EQ(stretch.end(), range.end - 2);
}

TEST(LeadIns, AreTheShortestToEachFractionOfAPixel) {
    const text::Widths widths = font();
    const text::LeadIns leads(widths);
    std::size_t longest = 0;
    for (int k = 0; k < text::LeadIns::kSteps; ++k) {
        const std::string& lead = leads.for_fraction(double(k) / text::LeadIns::kSteps);
        const double width = widths.of(lead);
        EXPECT_NEAR(width - std::floor(width), double(k) / text::LeadIns::kSteps, 1e-9) << k;
        longest = std::max(longest, lead.size());
        if (lead.size() > 1) {  // no single letter would do
            for (int c = 0x21; c < 0x7F; ++c) {
                double one = widths.advance(static_cast<unsigned char>(c));
                EXPECT_NE(std::lround((one - std::floor(one)) * text::LeadIns::kSteps) %
                              text::LeadIns::kSteps,
                          k);
            }
        }
    }
    EXPECT_EQ(leads.for_fraction(0), "");
    EXPECT_EQ(leads.longest(), longest);

    // Letters of whole pixels reach no fraction: no lead-in but the empty one.
    text::Widths::Advances whole{};
    whole.fill(7);
    const text::Widths mono(whole, [](std::string_view) { return 0.0; });
    const text::LeadIns none(mono);
    EXPECT_EQ(none.for_fraction(0.5), "");
    EXPECT_EQ(none.longest(), 0u);
}

TEST(Widths, MeasureRunsOfOtherCharactersWhole) {
    const text::Widths widths = font();
    EXPECT_DOUBLE_EQ(widths.of("a" + kE + kE + "b"),
                     widths.advance('a') + 2 * 9.5 + widths.advance('b'));
}

struct ScrollCase {
    const char* what;
    int view, caret, width_used;
    int scrolled;
};

class Scrolled : public testing::TestWithParam<ScrollCase> {};

TEST_P(Scrolled, AsTheEditBoxScrolls) {
    const ScrollCase& c = GetParam();
    EXPECT_EQ(text::scrolled(c.view, c.caret, c.width_used, 100), c.scrolled);
}

INSTANTIATE_TEST_SUITE_P(Cases, Scrolled,
                         testing::Values(ScrollCase{"a_text_that_fits", 40, 50, 90, 0},
                                         ScrollCase{"caret_in_view", 40, 90, 500, 40},
                                         ScrollCase{"caret_past_the_right", 40, 160, 500, 61},
                                         ScrollCase{"caret_past_the_left", 40, 10, 500, 10},
                                         ScrollCase{"end_of_text_in_view", 450, 460, 500, 401}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST(MarginFor, IsFourViewsOfTheNarrowestLetterAndTheLongestLeadIn) {
    // A view of 100 pixels shows 20 letters of 5 and one cut in two on either side: 22.
    EXPECT_EQ(text::margin_for(100, 5, std::nullopt, 3), 4u * 22 + 3);
    EXPECT_EQ(text::margin_for(100, 5, 2, 3), 22u + 3);  // never less than one view
    EXPECT_EQ(text::margin_for(100, 5, 50, 0), 50u);
}

}  // namespace
