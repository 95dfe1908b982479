/*
 * Measures contact between drawn pictures as sets of opaque pixels. The constructor keeps a pixel
 * when its alpha reaches kDrawnAlpha, and touches compares two such sets at a horizontal offset.
 * every_blow and every_target list frames from the roster, striking_silhouette and
 * figure_silhouette paint them through the art functions, and touches_at turns a facing and a gap
 * into the signed offset that touches expects.
 */
#include "assets/contact.h"

#include <QPainter>

#include "assets/art.h"
#include "assets/sheet.h"

namespace assets {

Silhouette::Silhouette(const QImage& image)
    : width_(image.width()),
      height_(image.height()),
      bits_(std::size_t(image.width()) * std::size_t(image.height())) {
    // The image is converted first so that each scanline can be read as QRgb words, whatever
    // format it came in.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < height_; ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < width_; ++x) {
            if (qAlpha(row[x]) < kDrawnAlpha) continue;
            bits_[std::size_t(y) * std::size_t(width_) + std::size_t(x)] = true;
            ++count_;
        }
    }
}

// Each drawn pixel here tests its 3 × 3 neighbourhood in other, shifted by dx: with dx 5, pixel
// (10, 20) checks other's (4..6, 19..21). drawn() returns false outside other's bounds, so no
// clipping is needed; the work grows with this picture's area times nine.
bool Silhouette::touches(const Silhouette& other, int dx) const {
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            if (!drawn(x, y)) continue;
            for (int ny = y - 1; ny <= y + 1; ++ny)
                for (int nx = x - 1; nx <= x + 1; ++nx)
                    if (other.drawn(nx - dx, ny)) return true;
        }
    return false;
}

namespace {

// The attack's hit frame: the one the art draws as the blow landing.
int hit_frame_of(fighters::Character c, fighters::Facing facing, fighters::Attack attack) {
    // Gives -1 when no frame of the attack is named as a hit.
    const auto& frames = fighters::info(c).facing(facing).attack(attack);
    for (int k = 0; k < frames.size(); ++k)
        if (pose_name_of(c, frames[k]).ends_with(".hit")) return frames[k];
    return -1;
}

}  // namespace

std::vector<Blow> every_blow() {
    std::vector<Blow> blows;
    for (fighters::Character c : fighters::kAllCharacters)
        for (fighters::Attack attack : {fighters::Attack::Punch, fighters::Attack::Kick})
            for (fighters::Facing facing : fighters::kBothFacings)
                blows.push_back({c, attack, facing, hit_frame_of(c, facing, attack)});
    return blows;
}

std::vector<Target> every_target() {
    std::vector<Target> targets;
    for (fighters::Character c : fighters::kAllCharacters)
        for (fighters::Facing facing : fighters::kBothFacings) {
            const fighters::FacingFrames& f = fighters::info(c).facing(facing);
            targets.push_back({c, f.stand});
            for (int sway : f.sway.frames()) targets.push_back({c, sway});
            for (int frame : {f.step, f.block, f.high_hurt, f.low_hurt})
                targets.push_back({c, frame});
        }
    return targets;
}

Silhouette striking_silhouette(const Blow& blow, qreal dpr) {
    // paint_striking_limb has no cache, so this paints again on every call, while a target's frame
    // comes from draw_frame's cache in the first colour set.
    return Silhouette(paint_striking_limb(blow.attacker, blow.frame, dpr));
}

Silhouette figure_silhouette(const Target& target, qreal dpr) {
    return Silhouette(draw_frame(target.character, target.frame, dpr));
}

bool touches_at(const Silhouette& limb, fighters::Facing facing, const Silhouette& target,
                int gap) {
    // Facing left negates the gap, which puts the target to the attacker's left.
    return limb.touches(target, facing == fighters::Facing::Right ? gap : -gap);
}

}  // namespace assets
