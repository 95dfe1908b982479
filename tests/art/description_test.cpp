// The fighters' description text: what it reads, and how it reports what it cannot.
#include "assets/description.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using assets::Descriptions;
using assets::parse_descriptions;

// Each call starts from an empty Descriptions, so tests never share state; parse_descriptions does
// not stop at a mistake but collects its messages in d.errors.
Descriptions parsed(std::string_view text) {
    Descriptions d;
    parse_descriptions(text, d);
    return d;
}

TEST(DescriptionText, ReadsStylesAndPoses) {
    // A "#" after spaces starts a comment, yet the test expects "top = #93592a" to read as a
    // colour, so a value that begins with "#" is not cut off.
    Descriptions d = parsed(R"(
# a comment line
[style Man]
head = 7.5   # radius, with a comment after it
top = #93592a
hair = 0.8,-0.6 0.5,-1.1 -0.1,-1.2
drip = near_elbow 3

[pose kick.hit]
place = body
lift = 4
near_leg = 88 90 170
far_arm = -45 40
motion = near_foot
face = hurt
drop = 10 20 2.5 45
)");
    // The message reads errors.front() only when the assertion fails, and then the list is
    // non-empty, so front() is always valid here.
    ASSERT_TRUE(d.errors.empty()) << d.errors.front();
    const assets::Style* man = d.style("Man");
    ASSERT_NE(man, nullptr);
    EXPECT_EQ(man->head, 7.5);
    EXPECT_EQ(man->top, QColor(0x93, 0x59, 0x2a));
    ASSERT_EQ(man->hair.size(), 3u);
    // Hair points are "x,y" pairs separated by spaces; index 1 is the second pair, 0.5,-1.1.
    EXPECT_EQ(man->hair[1], QPointF(0.5, -1.1));
    ASSERT_EQ(man->drips.size(), 1u);
    EXPECT_EQ(man->drips[0].joint, assets::Joint::NearElbow);

    const assets::PoseDescription* kick = d.pose("Man", "kick.hit");
    ASSERT_NE(kick, nullptr);
    EXPECT_EQ(kick->place, assets::Placement::Body);
    EXPECT_EQ(kick->lift, 4);
    // "near_leg = 88 90 170" fills upper, lower and end in that order, while far_arm's two
    // numbers, -45 and 40, give upper and lower and leave end empty.
    EXPECT_EQ(kick->near_leg.upper, 88);
    EXPECT_EQ(kick->near_leg.end, 170);
    EXPECT_EQ(kick->far_arm.lower, 40);
    EXPECT_FALSE(kick->far_arm.end.has_value());
    EXPECT_EQ(kick->motion, assets::Motion::NearFoot);
    EXPECT_EQ(kick->face, assets::Face::Hurt);
    ASSERT_EQ(kick->drops.size(), 1u);
    // The fourth number of "drop = 10 20 2.5 45" is the angle.
    EXPECT_EQ(kick->drops[0].angle, 45);
}

// "like" copies an earlier section, and the keys after it override: Girl inherits head 8 but keeps
// her own name, and "shirt = none" clears the copied shirt without touching Man's.
TEST(DescriptionText, LikeStartsFromAnEarlierSectionAndCharactersOverride) {
    Descriptions d = parsed(R"(
[style Man]
head = 8
shirt = #ffffff
[style Girl]
like = Man
shirt = none
[pose stand]
spine = 8
near_arm = 55 152
[pose stand Girl]
like = stand
spine = 3
)");
    ASSERT_TRUE(d.errors.empty()) << d.errors.front();
    EXPECT_EQ(d.style("Girl")->head, 8);
    EXPECT_EQ(d.style("Girl")->name, "Girl");
    EXPECT_FALSE(d.style("Girl")->shirt.has_value());
    EXPECT_TRUE(d.style("Man")->shirt.has_value());
    // "[pose stand Girl]" is a pose for one character only; it takes near_arm 152 from the shared
    // stand but overrides spine, while Man still sees the shared spine 8.
    EXPECT_EQ(d.pose("Girl", "stand")->spine, 3);
    EXPECT_EQ(d.pose("Girl", "stand")->near_arm.lower, 152);
    EXPECT_EQ(d.pose("Man", "stand")->spine, 8);
    // A pose the text never names is looked up as nullptr, not as a default.
    EXPECT_EQ(d.pose("Man", "sway.1"), nullptr);
}

TEST(DescriptionText, ASecondColourSetChangesOnlyColours) {
    Descriptions d = parsed(R"(
[style Man]
head = 8
outline = #101010
top = #93592a
trousers = #3562c4
shirt = #efe9da
[colours Man]
top = #3d7d3a
shirt = none
)");
    ASSERT_TRUE(d.errors.empty()) << d.errors.front();
    const assets::Style* first = d.style("Man", assets::Colours::First);
    const assets::Style* second = d.style("Man", assets::Colours::Second);
    ASSERT_NE(second, nullptr);
    // Asking for the first colours gives the same object as the plain lookup.
    EXPECT_EQ(first, d.style("Man"));
    EXPECT_EQ(second->top, QColor(0x3d, 0x7d, 0x3a));
    EXPECT_FALSE(second->shirt.has_value());
    EXPECT_EQ(second->trousers, first->trousers);
    EXPECT_EQ(second->outline, first->outline);
    EXPECT_EQ(second->head, 8);
    EXPECT_EQ(first->top, QColor(0x93, 0x59, 0x2a)) << "the first set is left as it was";
    // A fighter without a second set keeps its first.
    Descriptions plain = parsed("[style Man]\ntop = #93592a");
    // Without a [colours] section, the second-colour lookup returns the very same Style pointer as
    // the first.
    EXPECT_EQ(plain.style("Man", assets::Colours::Second), plain.style("Man"));
}

// Each mistake is reported on its own line, and the text around it is still read.
TEST(DescriptionText, ReportsMistakesWithTheirLine) {
    struct Case {
        const char* text;
        const char* expected;  // the start of the one error
    };
    const Case cases[] = {
        {"[style Man]\nhead = big", "line 2: head: not a number: big"},
        {"[style Man]\nnose = 3", "line 2: nose: a style has no such key"},
        {"[style Man]\ntop = #12345", "line 2: top: not a colour"},
        {"[style Man]\nhair = 1,1 2,2", "line 2: hair: an outline needs at least three points"},
        {"[style Man]\nhair = 1,1 2;2 3,3", "line 2: hair: not a point"},
        {"[style Man]\ndrip = elbow 3", "line 2: drip: no joint called elbow"},
        {"[style Man]\nlike = Nobody", "line 2: like: no style above is called Nobody"},
        {"[pose stand]\nnear_arm = 10", "line 2: near_arm: expected 2 to 3 numbers"},
        {"[pose stand]\nplace = sky", "line 2: place: expected one of feet, body, free"},
        {"[pose stand]\n\nspine 8", "line 3: expected key = value"},
        {"spine = 8", "line 1: a key before any [section]"},
        {"[pose]", "line 1: expected [style NAME]"},
        {"[pose stand", "line 1: a section header ends with ]"},
        {"[style Man]\n[colours Man]\noutline = #000000",
         "line 3: outline: the outline stays the fighter's own"},
        {"[style Man]\n[colours Man]\nhead = 9", "line 3: head: a colour set has only colours"},
        {"[colours Man]\ntop = #000000", "line 1: no style above is called Man"},
    };
    for (const auto& c : cases) {
        Descriptions d = parsed(c.text);
        // Exactly one error per case shows the reader reports the mistake once and goes on
        // reading.
        ASSERT_EQ(d.errors.size(), 1u) << c.text;
        // rfind with position 0 tests for a prefix, so the error may carry more text after the
        // expected start.
        EXPECT_EQ(d.errors[0].rfind(c.expected, 0), 0u) << d.errors[0];
    }
}

}  // namespace
