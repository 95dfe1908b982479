// What the game relies on in the fighters' pictures: the right sizes at every scale,
// transparent surroundings, every pose really drawn (no frame quietly repeating
// another), left frames mirroring right ones, and feet that stay on one row so that
// nothing jitters when the frames change.
#include "assets/art.h"

#include <gtest/gtest.h>

#include <QIcon>
#include <QImage>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "assets/sheet.h"
#include "frontend/qt/pixels.h"
#include "screens/program.h"

namespace fighters {
// Test names and failure messages say "Man", not a byte dump.
void PrintTo(Character c, std::ostream* out) {
    *out << info(c).name;
}
}  // namespace fighters

namespace {

using fighters::Character;
using fighters::Pose;
using frontend::to_qcolor;

std::string name_of(Character c) {
    return std::string(fighters::info(c).name);
}

int frame_count(Character c) {
    return fighters::info(c).frame_count;
}

// The box of pixels at least `alpha` opaque, in device pixels. By default any pixel
// with a trace of paint counts.
QRect painted_box(const QImage& image, int alpha = 1) {
    int left = image.width(), right = -1, top = image.height(), bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(row[x]) < alpha) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

bool border_is_clear(const QImage& image) {
    for (int x = 0; x < image.width(); ++x)
        if (qAlpha(image.pixel(x, 0)) || qAlpha(image.pixel(x, image.height() - 1))) return false;
    for (int y = 0; y < image.height(); ++y)
        if (qAlpha(image.pixel(0, y)) || qAlpha(image.pixel(image.width() - 1, y))) return false;
    return true;
}

// Each right-facing frame with its left-facing twin.
std::vector<std::pair<int, int>> facing_pairs(Character c) {
    const auto& right = fighters::info(c).right;
    const auto& left = fighters::info(c).left;
    std::vector<std::pair<int, int>> pairs = {{right.stand, left.stand},
                                              {right.step, left.step},
                                              {right.high_hurt, left.high_hurt},
                                              {right.low_hurt, left.low_hurt},
                                              {right.block, left.block}};
    auto add = [&](const fighters::FrameList& r, const fighters::FrameList& l) {
        for (int k = 0; k < r.size(); ++k) pairs.emplace_back(r[k], l[k]);
    };
    add(right.sway, left.sway);
    add(right.punch.frames, left.punch.frames);
    add(right.kick.frames, left.kick.frames);
    add(right.fall, left.fall);
    return pairs;
}

class EveryCharacter : public testing::TestWithParam<Character> {};

INSTANTIATE_TEST_SUITE_P(Art, EveryCharacter, testing::ValuesIn(fighters::kAllCharacters),
                         [](const testing::TestParamInfo<Character>& info) {
                             return name_of(info.param);
                         });

TEST(Descriptions, ReadWithoutMistakes) {
    const auto& errors = assets::fighter_descriptions().errors;
    for (const auto& error : errors) ADD_FAILURE() << error;
}

TEST_P(EveryCharacter, EveryFrameHasADescribedPose) {
    const auto& descriptions = assets::fighter_descriptions();
    const auto* style = descriptions.style(fighters::info(GetParam()).name);
    ASSERT_NE(style, nullptr);
    for (int index = 0; index < frame_count(GetParam()); ++index) {
        std::string pose = assets::pose_name_of(GetParam(), index);
        EXPECT_NE(descriptions.pose(style->name, pose), nullptr)
            << "frame " << index << " wants " << pose;
    }
}

TEST_P(EveryCharacter, FramesAreTransparentSquaresAtEveryScale) {
    for (qreal dpr : {1.0, 2.0, 3.0}) {
        for (int index = 0; index < frame_count(GetParam()); ++index) {
            QImage frame = assets::draw_frame(GetParam(), index, dpr);
            SCOPED_TRACE("frame " + std::to_string(index) + " at " + std::to_string(dpr) + "x");
            EXPECT_EQ(frame.width(), int(assets::kFrameSize * dpr));
            EXPECT_EQ(frame.height(), int(assets::kFrameSize * dpr));
            EXPECT_EQ(frame.devicePixelRatio(), dpr);
            EXPECT_EQ(frame.format(), QImage::Format_ARGB32_Premultiplied);
            // Transparent all round: nothing is cut off at the frame's edge.
            EXPECT_TRUE(border_is_clear(frame));
            EXPECT_FALSE(painted_box(frame).isNull()) << "nothing drawn";
        }
    }
}

TEST_P(EveryCharacter, IndicesOutsideTheSheetGiveABlankFrame) {
    for (int index : {-1, frame_count(GetParam())}) {
        QImage frame = assets::draw_frame(GetParam(), index, 1);
        EXPECT_EQ(frame.size(), QSize(assets::kFrameSize, assets::kFrameSize));
        EXPECT_TRUE(painted_box(frame).isNull());
    }
}

TEST_P(EveryCharacter, NoTwoFramesAreAlike) {
    std::vector<QImage> frames;
    for (int index = 0; index < frame_count(GetParam()); ++index)
        frames.push_back(assets::paint_frame(GetParam(), index, 1));
    for (std::size_t a = 0; a < frames.size(); ++a)
        for (std::size_t b = a + 1; b < frames.size(); ++b)
            EXPECT_NE(frames[a], frames[b])
                << "frames " << a << " and " << b << " are the same picture";
}

TEST_P(EveryCharacter, LeftFramesMirrorRightFrames) {
    for (qreal dpr : {1.0, 2.0}) {
        for (auto [right, left] : facing_pairs(GetParam())) {
            QImage mirrored = assets::draw_frame(GetParam(), right, dpr).mirrored(true, false);
            EXPECT_EQ(assets::draw_frame(GetParam(), left, dpr), mirrored)
                << "frame " << left << " is not frame " << right << " mirrored, at " << dpr << "x";
        }
    }
}

TEST_P(EveryCharacter, StandingFigureFillsTheFrame) {
    const auto& facing = fighters::info(GetParam()).right;
    for (int index : {facing.stand, facing.sway[0]}) {
        QRect box = painted_box(assets::draw_frame(GetParam(), index, 1));
        SCOPED_TRACE("frame " + std::to_string(index));
        EXPECT_GE(box.height(), 78);
        EXPECT_LE(box.height(), 90);
        EXPECT_NEAR(box.center().x(), assets::kFrameSize / 2, 6);
        EXPECT_GE(box.bottom(), assets::kFrameSize - 6) << "feet near the bottom";
    }
}

TEST_P(EveryCharacter, AttacksReachTowardsTheFoe) {
    for (auto facing : fighters::kBothFacings) {
        const auto& frames = fighters::info(GetParam()).facing(facing);
        QRect stand = painted_box(assets::draw_frame(GetParam(), frames.stand, 1));
        for (fighters::Attack attack : {fighters::Attack::Punch, fighters::Attack::Kick}) {
            int hit_frame = frames.attack(attack).hit_frame();
            QRect hit = painted_box(assets::draw_frame(GetParam(), hit_frame, 1));
            SCOPED_TRACE("hit frame " + std::to_string(hit_frame));
            if (facing == fighters::Facing::Right)
                EXPECT_GE(hit.right(), stand.right() + 10);
            else
                EXPECT_LE(hit.left(), stand.left() - 10);
        }
    }
}

// Every frame in which the fighter is on its feet ends on the same row, for every
// character and at every scale, so that changing frames never makes anyone hop. The row
// is the lowest one with a pixel at least half opaque: the faint edge of a curved sole
// may smudge the row below by a trace, which no player sees.
TEST(Baseline, FeetRestOnOneRowInEveryFrameOnTheGround) {
    for (qreal dpr : {1.0, 2.0}) {
        std::set<int> bottoms;
        for (Character c : fighters::kAllCharacters) {
            for (int index = 0; index < frame_count(c); ++index) {
                if (fighters::meaning_of(c, index)->pose == Pose::Fall) continue;
                int bottom = painted_box(assets::draw_frame(c, index, dpr), 128).bottom();
                if (!bottoms.empty() && !bottoms.contains(bottom))
                    ADD_FAILURE() << name_of(c) << " frame " << index << " ends on row " << bottom
                                  << " not " << *bottoms.begin() << " at " << dpr << "x";
                bottoms.insert(bottom);
            }
        }
        EXPECT_EQ(bottoms.size(), 1u);
    }
}

TEST(Portraits, ShowEachFighterWholeFacingEitherWay) {
    for (Character c : fighters::kAllCharacters) {
        for (qreal dpr : {1.0, 2.0}) {
            SCOPED_TRACE(name_of(c) + " at " + std::to_string(dpr) + "x");
            QImage right = assets::draw_portrait(c, false, dpr);
            QImage left = assets::draw_portrait(c, true, dpr);
            EXPECT_EQ(right.size(),
                      QSize(int(assets::kPortraitWidth * dpr), int(assets::kPortraitHeight * dpr)));
            EXPECT_EQ(right.devicePixelRatio(), dpr);
            EXPECT_EQ(left.devicePixelRatio(), dpr);
            EXPECT_EQ(left, right.mirrored(true, false));
            EXPECT_TRUE(border_is_clear(right));
            EXPECT_GE(painted_box(right).height(), 70 * dpr);
        }
    }
}

// Player 2's second colours draw the same figure: every pixel is as opaque as in the first
// colours, in every frame and portrait, at every scale. Only the colours differ.
TEST_P(EveryCharacter, SecondColoursDrawTheSameFigure) {
    auto alpha_of = [](const QImage& image) {
        return image.convertToFormat(QImage::Format_Alpha8);
    };
    auto second = assets::Colours::Second;
    for (qreal dpr : {1.0, 2.0}) {
        for (int index = 0; index < frame_count(GetParam()); ++index) {
            QImage first_frame = assets::draw_frame(GetParam(), index, dpr);
            QImage second_frame = assets::draw_frame(GetParam(), index, dpr, second);
            SCOPED_TRACE("frame " + std::to_string(index) + " at " + std::to_string(dpr) + "x");
            EXPECT_EQ(second_frame.devicePixelRatio(), dpr);
            EXPECT_EQ(alpha_of(second_frame), alpha_of(first_frame));
            EXPECT_NE(second_frame, first_frame);
        }
        for (bool mirrored : {false, true}) {
            QImage first_portrait = assets::draw_portrait(GetParam(), mirrored, dpr);
            QImage second_portrait = assets::draw_portrait(GetParam(), mirrored, dpr, second);
            EXPECT_EQ(alpha_of(second_portrait), alpha_of(first_portrait));
            EXPECT_NE(second_portrait, first_portrait);
        }
    }
}

// How much of a figure is drawn in a colour near `colour`: the share of its opaque pixels.
double share_near(const QImage& figure, QColor colour, int distance) {
    int opaque = 0, near = 0;
    for (int y = 0; y < figure.height(); ++y)
        for (int x = 0; x < figure.width(); ++x) {
            QRgb pixel = figure.pixel(x, y);
            if (qAlpha(pixel) < 255) continue;
            ++opaque;
            int dr = qRed(pixel) - colour.red(), dg = qGreen(pixel) - colour.green(),
                db = qBlue(pixel) - colour.blue();
            near += dr * dr + dg * dg + db * db < distance * distance;
        }
    return opaque ? double(near) / opaque : 0;
}

// The share of the pixels of one picture that moved far from their colour in the other.
double share_changed(const QImage& a, const QImage& b, int distance) {
    int opaque = 0, changed = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            if (qAlpha(p) < 255) continue;
            ++opaque;
            int dr = qRed(p) - qRed(q), dg = qGreen(p) - qGreen(q), db = qBlue(p) - qBlue(q);
            changed += dr * dr + dg * dg + db * db >= distance * distance;
        }
    return opaque ? double(changed) / opaque : 0;
}

// Clearly different from the first colours, and seen against the battle screen's sky and
// ground: a good part of the figure (clothes, hair or body; not the face or the outline)
// changes colour, and hardly any of it is near the sky's colour or the ground's.
TEST_P(EveryCharacter, SecondColoursStandOutFromTheFirstAndFromTheStage) {
    screens::Program program;
    const QColor sky = to_qcolor(*program.battle.design().background);
    const QColor ground = to_qcolor(*program.battle.GroundBox.look().fill);
    const int stand = fighters::info(GetParam()).right.stand;
    QImage first = assets::draw_frame(GetParam(), stand, 1);
    QImage second = assets::draw_frame(GetParam(), stand, 1, assets::Colours::Second);
    EXPECT_GE(share_changed(first, second, 80), 0.3);
    EXPECT_LE(share_near(second, sky, 80), 0.02) << "near the sky";
    EXPECT_LE(share_near(second, ground, 40), 0.08) << "near the ground";
}

TEST(Icon, IsDrawnAtEverySizeWithClearCorners) {
    for (int size : {16, 32, 48, 64, 128, 256}) {
        QImage icon = assets::draw_icon(size);
        SCOPED_TRACE(size);
        EXPECT_EQ(icon.size(), QSize(size, size));
        EXPECT_EQ(qAlpha(icon.pixel(0, 0)), 0);
        EXPECT_EQ(qAlpha(icon.pixel(size - 1, size - 1)), 0);
        EXPECT_EQ(qAlpha(icon.pixel(size / 2, size / 2)), 255);
    }
    QIcon icon = assets::window_icon();
    auto sizes = icon.availableSizes();
    EXPECT_TRUE(sizes.contains(QSize(16, 16)));
    EXPECT_TRUE(sizes.contains(QSize(256, 256)));
}

TEST(Cache, RepeatedCallsShareOnePicture) {
    QImage first = assets::draw_frame(Character::Slime, 27, 2);
    QImage again = assets::draw_frame(Character::Slime, 27, 2);
    EXPECT_EQ(first.cacheKey(), again.cacheKey());
    EXPECT_EQ(first, assets::paint_frame(Character::Slime, 27, 2));
}

}  // namespace
