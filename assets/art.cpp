// The art API: looks up what a sheet index shows in the frame table, finds the pose and
// the character's style in the descriptions, paints it, and keeps what it painted.
#include "assets/art.h"

#include <QDebug>
#include <QFile>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <optional>
#include <tuple>

#include "assets/figure.h"
#include "assets/sheet.h"

namespace assets {

namespace {

// Read in this order into one Descriptions, so a later file's "like" and "[colours NAME]" lines
// can name anything an earlier file already stored.
constexpr const char* kDescriptionFiles[] = {
    ":/brawlbo2/descriptions/styles.txt",
    ":/brawlbo2/descriptions/poses.txt",
};

// A file that cannot be opened is reported and skipped, so the others still load; every error,
// from either cause, is also logged once as a warning.
Descriptions load_descriptions() {
    Descriptions descriptions;
    for (const char* name : kDescriptionFiles) {
        QFile file(name);
        if (!file.open(QIODevice::ReadOnly)) {
            descriptions.errors.push_back(std::string("cannot open ") + name);
            continue;
        }
        QByteArray text = file.readAll();
        // Only the errors this file added, counted from `before`, get its path put in front.
        std::size_t before = descriptions.errors.size();
        parse_descriptions(std::string_view(text.constData(), std::size_t(text.size())),
                           descriptions);
        for (std::size_t i = before; i < descriptions.errors.size(); ++i)
            descriptions.errors[i] = std::string(name) + ": " + descriptions.errors[i];
    }
    for (const auto& error : descriptions.errors) qWarning("fighter art: %s", error.c_str());
    return descriptions;
}

// The pixel size is rounded up so the image covers the whole logical size: 97 at dpr 1.5 is 145.5,
// which gives 146 pixels.
QImage blank_image(int width, int height, qreal dpr) {
    QImage image(int(std::ceil(width * dpr)), int(std::ceil(height * dpr)),
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    image.setDevicePixelRatio(dpr);
    return image;
}

// Null when the descriptions have no style under the character's roster name; the second colour
// set falls back to the first when none is given for that style.
const Style* style_of(fighters::Character character, Colours colours = Colours::First) {
    return fighter_descriptions().style(fighters::info(character).name, colours);
}

// Paints a pose with the hips `centre_x` across, squashed about the baseline if it asks; or,
// given `striking`, only the part of it that lands that blow.
void paint_pose(QPainter& painter, const Style& style, const PoseDescription& pose, double centre_x,
                std::optional<fighters::Attack> striking = std::nullopt) {
    // Squashes about the hips on the baseline: x grows by squash and y shrinks by its inverse, so
    // 1.25 makes the figure 1.25 times as wide and 0.8 as tall while its feet stay on the
    // baseline.
    if (pose.squash != 1) {
        painter.translate(centre_x, kBaseline);
        painter.scale(pose.squash, 1 / pose.squash);
        painter.translate(-centre_x, -kBaseline);
    }
    // A free pose has no skeleton, so only its loose shapes are painted.
    if (pose.place != Placement::Free) {
        Skeleton skeleton = posed(style, pose);
        place_in_frame(skeleton, style, pose, centre_x);
        // With a blow asked for, only the striking part is painted, and the figure and the loose
        // shapes are left out.
        if (striking) {
            paint_striking_part(painter, style, skeleton, *striking);
            return;
        }
        paint_figure(painter, style, pose, skeleton);
    }
    if (striking) return;
    // Loose shapes are described about the frame's own centre, so they are moved by how far
    // centre_x lies from it; the squash set above still applies to them, and they are painted over
    // the figure.
    painter.translate(centre_x - kFrameCentreX, 0);
    paint_loose_shapes(painter, style, pose);
}

// A frame painted from scratch: the whole figure, or only the part that lands `striking`.
QImage paint_frame_part(fighters::Character character, int index, qreal dpr, Colours colours,
                        std::optional<fighters::Attack> striking) {
    // This blank transparent image is what comes back when the index has no meaning, the character
    // has no style, or the style has no pose of that name.
    QImage image = blank_image(kFrameSize, kFrameSize, dpr);
    auto meaning = fighters::meaning_of(character, index);
    const Style* style = style_of(character, colours);
    if (!meaning || !style) return image;
    const PoseDescription* pose =
        fighter_descriptions().pose(style->name, pose_name_of(character, index));
    if (!pose) return image;
    {
        // The painter lives in its own scope so that painting has ended before the image is
        // mirrored or returned.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        paint_pose(painter, *style, *pose, kFrameCentreX, striking);
    }
    // Left-facing frames are exact mirrors, so both facings always match.
    if (meaning->facing == fighters::Facing::Left) {
        image = image.mirrored(true, false);
        // The ratio is set again so the mirrored copy is sure to report dpr.
        image.setDevicePixelRatio(dpr);
    }
    return image;
}

// Character, index (or mirrored, for a portrait), dpr in hundredths, colour set.
using FrameKey = std::tuple<int, int, int, Colours>;

// Hundredths, rounded, so ratios that differ only by floating-point noise share a key: 1.5 and
// 1.4999999 both give 150.
int dpr_key(qreal dpr) {
    return int(std::lround(dpr * 100));
}

}  // namespace

const Descriptions& fighter_descriptions() {
    // Loaded on the first call only; every later call shares the same parsed result, and its
    // errors are warned about once.
    static const Descriptions descriptions = load_descriptions();
    return descriptions;
}

std::string pose_name_of(fighters::Character character, int index) {
    using fighters::Pose;
    // An index with no meaning gets the empty name.
    auto meaning = fighters::meaning_of(character, index);
    if (!meaning) return {};
    // The hit step is checked first, so with hit at 2, step 0 is "windup", 1 is "mid" and 2 is
    // "hit", giving names like "kick.mid"; with hit at 0 the first step is already "hit".
    auto attack_stage = [&](fighters::Attack attack) {
        // Two-frame attacks go straight from the wind-up to the hit.
        int hit = fighters::info(character).facing(meaning->facing).attack(attack).hit;
        const char* stage = meaning->step == hit ? "hit" : meaning->step == 0 ? "windup" : "mid";
        return std::string(attack == fighters::Attack::Punch ? "punch" : "kick") + "." + stage;
    };
    switch (meaning->pose) {
        case Pose::Stand:
            return "stand";
        case Pose::Sway:
            // Steps count from 0 but the names from 1, so step 0 is "sway.1"; falls are numbered
            // the same way.
            return "sway." + std::to_string(meaning->step + 1);
        case Pose::Step:
            return "step";
        case Pose::Punch:
            return attack_stage(fighters::Attack::Punch);
        case Pose::Kick:
            return attack_stage(fighters::Attack::Kick);
        case Pose::HighHurt:
            return "hurt.high";
        case Pose::LowHurt:
            return "hurt.low";
        case Pose::Block:
            return "block";
        case Pose::Fall:
            return "fall." + std::to_string(meaning->step + 1);
    }
    // Reached only for a pose value outside the cases above.
    return {};
}

QImage paint_frame(fighters::Character character, int index, qreal dpr, Colours colours) {
    return paint_frame_part(character, index, dpr, colours, std::nullopt);
}

QImage paint_striking_limb(fighters::Character character, int index, qreal dpr) {
    // Only the hit frames of a punch or kick have a striking part, and any other frame gives a
    // blank image; both are painted in the first colour set and are not cached.
    const std::string pose = pose_name_of(character, index);
    if (pose == "punch.hit")
        return paint_frame_part(character, index, dpr, Colours::First, fighters::Attack::Punch);
    if (pose == "kick.hit")
        return paint_frame_part(character, index, dpr, Colours::First, fighters::Attack::Kick);
    return blank_image(kFrameSize, kFrameSize, dpr);
}

namespace {

// Both caches keep their entries until forget_pictures removes them; draw_frame and draw_portrait
// add entries and never replace them.
std::map<FrameKey, QImage>& frame_cache() {
    static std::map<FrameKey, QImage> cache;
    return cache;
}

std::map<FrameKey, QImage>& portrait_cache() {
    static std::map<FrameKey, QImage> cache;
    return cache;
}

// The right-facing frame that a left-facing one mirrors.
std::optional<int> right_facing_twin(fighters::Character character, int index) {
    // Only left-facing frames have a twin, the first right-facing frame with the same pose and
    // step; right-facing or unknown indices, and left ones without such a frame, get nothing and
    // are painted directly.
    auto meaning = fighters::meaning_of(character, index);
    if (!meaning || meaning->facing != fighters::Facing::Left) return std::nullopt;
    for (int other = 0; other < fighters::info(character).frame_count; ++other) {
        auto m = fighters::meaning_of(character, other);
        if (m && m->facing == fighters::Facing::Right && m->pose == meaning->pose &&
            m->step == meaning->step)
            return other;
    }
    return std::nullopt;
}

}  // namespace

QImage draw_frame(fighters::Character character, int index, qreal dpr, Colours colours) {
    auto& cache = frame_cache();
    FrameKey key{int(character), index, dpr_key(dpr), colours};
    // QImage is implicitly shared, so handing out the cached image does not copy its pixels.
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    QImage frame;
    // This recurses at most one level, since the twin faces right and has no twin of its own, and
    // the twin gets cached along the way.
    if (auto twin = right_facing_twin(character, index)) {
        // Half the work: a left-facing frame is its right-facing twin, mirrored.
        frame = draw_frame(character, *twin, dpr, colours).mirrored(true, false);
        frame.setDevicePixelRatio(dpr);
    } else {
        frame = paint_frame(character, index, dpr, colours);
    }
    // emplace is enough here: the key was not found above, and the recursive call only adds the
    // twin's key, which has a different index.
    cache.emplace(key, frame);
    return frame;
}

void forget_pictures() {
    frame_cache().clear();
    portrait_cache().clear();
}

void forget_pictures(qreal dpr) {
    const int ratio = dpr_key(dpr);
    // Both caches use the same key layout, so element 2 is the ratio in hundredths in each;
    // entries for other ratios stay.
    for (auto* cache : {&frame_cache(), &portrait_cache()})
        std::erase_if(*cache,
                      [ratio](const auto& entry) { return std::get<2>(entry.first) == ratio; });
}

// Always paints the stand pose. Called with mirrored, it mirrors the finished picture;
// draw_portrait instead always paints it unmirrored and mirrors its cached copy.
QImage paint_portrait(fighters::Character character, bool mirrored, qreal dpr, Colours colours) {
    QImage image = blank_image(kPortraitWidth, kPortraitHeight, dpr);
    const Style* style = style_of(character, colours);
    const PoseDescription* pose =
        style ? fighter_descriptions().pose(style->name, "stand") : nullptr;
    if (!style || !pose) return image;
    {
        const double centre_x = kPortraitWidth / 2.0;
        Skeleton skeleton = posed(*style, *pose);
        place_in_frame(skeleton, *style, *pose, centre_x);
        // Centre the whole figure, fists and hair included; shrink it about the feet only
        // if it would not fit across.
        QRectF extent = figure_extent(*style, skeleton);
        // One pixel stays free on each side: a figure 60 wide gets a scale of 50/60, about 0.83,
        // and any figure 50 wide or less keeps a scale of 1.
        double scale = std::min(1.0, (kPortraitWidth - 2.0) / extent.width());
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        // These three steps map the extent's centre on the baseline onto the portrait's centre on
        // the baseline, scaling about that point so the feet stay on the baseline.
        painter.translate(centre_x, kBaseline);
        painter.scale(scale, scale);
        painter.translate(-extent.center().x(), -kBaseline);
        paint_figure(painter, *style, *pose, skeleton);
    }
    if (mirrored) {
        image = image.mirrored(true, false);
        image.setDevicePixelRatio(dpr);
    }
    return image;
}

QImage draw_portrait(fighters::Character character, bool mirrored, qreal dpr, Colours colours) {
    auto& cache = portrait_cache();
    // The bool goes into the index slot of the key, as 0 or 1.
    FrameKey key{int(character), mirrored, dpr_key(dpr), colours};
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    QImage portrait;
    if (mirrored) {
        portrait = draw_portrait(character, false, dpr, colours).mirrored(true, false);
        portrait.setDevicePixelRatio(dpr);
    } else {
        portrait = paint_portrait(character, false, dpr, colours);
    }
    cache.emplace(key, portrait);
    return portrait;
}

QImage draw_icon(int size) {
    // Unlike the frames, the icon is drawn at exactly size pixels with no device pixel ratio, and
    // it is not cached.
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    const Style* man = style_of(fighters::Character::Man);
    const Style* rox = style_of(fighters::Character::Rox);
    if (!man || !rox) return image;

    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Designed on a 64 x 64 grid.
    const double unit = size / 64.0;
    painter.scale(unit, unit);
    // Small icons keep their outlines at least about a pixel wide.
    const double thicken = std::max(1.0, 24.0 / size);

    // The clash: a jagged burst behind the two heads.
    QPainterPath burst;
    constexpr int kPoints = 12;
    // Twenty-four corners, 15 degrees apart, alternate between radius 31 and 22 about the grid
    // centre (32, 32), starting straight up.
    for (int i = 0; i < 2 * kPoints; ++i) {
        double angle = i * std::numbers::pi / kPoints - std::numbers::pi / 2;
        double radius = i % 2 == 0 ? 31 : 22;
        QPointF p(32 + radius * std::cos(angle), 32 + radius * std::sin(angle));
        if (i == 0)
            burst.moveTo(p);
        else
            burst.lineTo(p);
    }
    burst.closeSubpath();
    painter.setPen(
        QPen(QColor(0x2a, 0x16, 0x0c), 2.2 * thicken, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(QColor(0xff, 0xc4, 0x2e));
    painter.drawPath(burst);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xff, 0x7a, 0x1c));
    // A copy 0.62 times the size, scaled about the same centre and drawn with no outline, fills
    // the middle in a second colour.
    painter.drawPath(
        QTransform().translate(32, 32).scale(0.62, 0.62).translate(-32, -32).map(burst));

    // Two fighters squaring up: Man from the left, Rox from the right.
    auto head = [&](const Style& style, QPointF at, bool face_left) {
        constexpr double kScale = 1.4;
        // A copy, so thickening the outline leaves the shared style untouched.
        Style bold = style;
        bold.outline_width *= thicken;
        painter.save();
        painter.translate(at);
        // A negative x scale turns the head to face left.
        painter.scale(face_left ? -kScale : kScale, kScale);
        paint_head(painter, bold, {0, 0}, 8, Face::Fierce);
        // save and restore keep each head's transform from carrying over to the next head.
        painter.restore();
    };
    // The heads sit 13.5 units on either side of the centre line at x = 32.
    head(*man, {18.5, 36}, false);
    head(*rox, {45.5, 36}, true);
    return image;
}

QIcon window_icon() {
    QIcon icon;
    // Each size is drawn at its own pixel size instead of being scaled down from one large
    // picture.
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
        icon.addPixmap(QPixmap::fromImage(draw_icon(size)));
    return icon;
}

}  // namespace assets
