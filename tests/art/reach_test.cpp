// The pictures tell the truth about the reach. A blow lands when the fighters stand closer
// than the reach (800 twips); its fist or foot is drawn touching every frame it can meet at
// that distance, and short of it further away, for every fighter, blow and facing, at 1x
// and at twice the pixels. Two pixels at 1x (30 twips) either side of the reach are left to
// the rounding of the pictures' edges and places.
#include <gtest/gtest.h>

#include <QImage>
#include <map>
#include <ostream>
#include <string>
#include <tuple>

#include "assets/contact.h"
#include "fighters/rules.h"
#include "frontend/qt/pixels.h"

namespace assets {
// Failure messages name the blow, not its bytes.
void PrintTo(const Blow& blow, std::ostream* out) {
    *out << fighters::info(blow.attacker).name << "Images(" << blow.frame << ")";
}
}  // namespace assets

namespace {

using assets::Silhouette;
using fighters::Facing;

// The tolerance either side of the reach, and the closest fighters stand when one walks up
// to the other.
constexpr int kTolerance = 2 * runtime::kTwipsPerPixel;
constexpr int kClosestWalk = fighters::kApproachGap - fighters::kWalkStep;

Silhouette dots(std::initializer_list<QPoint> points, int alpha = 255) {
    QImage image(10, 10, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    for (QPoint p : points) image.setPixel(p, qRgba(alpha, 0, 0, alpha));
    return Silhouette(image);
}

// Touching is measured between drawn pixels: a limb's pixel on a pixel of the other
// figure, or on one of its eight neighbours.
TEST(Touching, IsOverlappingOrSideBySide) {
    struct Case {
        QPoint other;
        int dx;
        bool touches;
    };
    const Silhouette limb = dots({{5, 5}});
    const Case cases[] = {
        {{5, 5}, 0, true},   // on it
        {{5, 5}, 1, true},   // beside it, right
        {{5, 5}, -1, true},  // beside it, left
        {{5, 6}, 1, true},   // corner to corner
        {{5, 4}, -1, true},  // corner to corner, above
        {{5, 5}, 2, false},  // a pixel between
        {{5, 7}, 0, false},  // a row between
        {{3, 5}, 2, true},   // moved onto it
        {{3, 5}, 3, true},   // moved beside it
        {{3, 5}, 4, false},  // moved a pixel short
    };
    for (const Case& c : cases)
        EXPECT_EQ(limb.touches(dots({c.other}), c.dx), c.touches)
            << "other pixel " << c.other.x() << "," << c.other.y() << " moved " << c.dx;
}

TEST(Touching, CountsOnlyPixelsAtLeastHalfOpaque) {
    const Silhouette limb = dots({{5, 5}});
    EXPECT_TRUE(limb.touches(dots({{5, 5}}, assets::kDrawnAlpha), 0));
    EXPECT_FALSE(limb.touches(dots({{5, 5}}, assets::kDrawnAlpha - 1), 0));
    EXPECT_TRUE(dots({{5, 5}}, assets::kDrawnAlpha - 1).empty());
}

std::string frame_name(fighters::Character c, int frame) {
    return std::string(fighters::info(c).name) + "Images(" + std::to_string(frame) + ")";
}

// Every frame a blow can meet, drawn once for all the blows.
const Silhouette& target_silhouette(const assets::Target& target, qreal dpr) {
    static std::map<std::tuple<int, int, int>, Silhouette> drawn;
    auto key = std::tuple(int(target.character), target.frame, int(dpr));
    auto found = drawn.find(key);
    if (found == drawn.end())
        found = drawn.emplace(key, assets::figure_silhouette(target, dpr)).first;
    return found->second;
}

class EveryBlow : public testing::TestWithParam<assets::Blow> {};

INSTANTIATE_TEST_SUITE_P(Reach, EveryBlow, testing::ValuesIn(assets::every_blow()),
                         [](const testing::TestParamInfo<assets::Blow>& info) {
                             const assets::Blow& b = info.param;
                             return std::string(fighters::info(b.attacker).name) +
                                    (b.attack == fighters::Attack::Punch ? "Punch" : "Kick") +
                                    (b.facing == Facing::Right ? "Right" : "Left");
                         });

// At 1x: touching at every gap from the closest a walk brings the fighters up to 30 twips
// inside the reach, and apart from 30 twips outside it to a whole frame away.
TEST_P(EveryBlow, TouchesInsideTheReachAndNothingOutsideAt1x) {
    const assets::Blow blow = GetParam();
    const Silhouette limb = assets::striking_silhouette(blow, 1);
    ASSERT_FALSE(limb.empty()) << "no striking limb drawn";
    const int nearest = frontend::pixel_distances(kClosestWalk).front();
    const int inside = frontend::pixel_distances(fighters::kReach - kTolerance).back();
    const int outside = frontend::pixel_distances(fighters::kReach + kTolerance).front();
    for (const assets::Target& target : assets::every_target()) {
        const Silhouette& figure = target_silhouette(target, 1);
        for (int gap = nearest; gap <= inside; ++gap)
            EXPECT_TRUE(assets::touches_at(limb, blow.facing, figure, gap))
                << frame_name(blow.attacker, blow.frame) << " misses "
                << frame_name(target.character, target.frame) << " " << gap << " px away";
        for (int gap = outside; gap <= limb.width(); ++gap)
            EXPECT_FALSE(assets::touches_at(limb, blow.facing, figure, gap))
                << frame_name(blow.attacker, blow.frame) << " touches "
                << frame_name(target.character, target.frame) << " " << gap << " px away";
    }
}

// At twice the pixels the edges fall elsewhere; the same 30 twips either side hold.
TEST_P(EveryBlow, TouchesInsideTheReachAndNothingOutsideAt2x) {
    constexpr int kRatio = 2;
    const assets::Blow blow = GetParam();
    const Silhouette limb = assets::striking_silhouette(blow, kRatio);
    ASSERT_FALSE(limb.empty()) << "no striking limb drawn";
    for (const assets::Target& target : assets::every_target()) {
        const Silhouette& figure = target_silhouette(target, kRatio);
        for (int gap : frontend::pixel_distances(fighters::kReach - kTolerance))
            EXPECT_TRUE(assets::touches_at(limb, blow.facing, figure, gap * kRatio))
                << frame_name(blow.attacker, blow.frame) << " misses "
                << frame_name(target.character, target.frame) << " " << gap << " px away";
        for (int gap : frontend::pixel_distances(fighters::kReach + kTolerance))
            EXPECT_FALSE(assets::touches_at(limb, blow.facing, figure, gap * kRatio))
                << frame_name(blow.attacker, blow.frame) << " touches "
                << frame_name(target.character, target.frame) << " " << gap << " px away";
    }
}

// The frames a blow can meet are every fighter's standing, swaying, stepping, blocking and
// hurt frames of both facings, and the blows are every fighter's punch and kick both ways,
// each by the frame that judges it.
TEST(ReachCases, ComeFromTheFrameTable) {
    EXPECT_EQ(assets::every_blow().size(), 20u);
    EXPECT_EQ(assets::every_target().size(), 62u);
    for (const assets::Blow& blow : assets::every_blow()) {
        auto meaning = fighters::meaning_of(blow.attacker, blow.frame);
        ASSERT_TRUE(meaning) << frame_name(blow.attacker, blow.frame);
        EXPECT_EQ(meaning->facing, blow.facing);
        EXPECT_EQ(meaning->pose, blow.attack == fighters::Attack::Punch ? fighters::Pose::Punch
                                                                        : fighters::Pose::Kick);
    }
}

}  // namespace
