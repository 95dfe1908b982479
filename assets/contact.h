// Where a blow's drawn limb meets the other fighter's drawn figure. A blow lands when the
// reach gap is below the reach (fighters/rules.h), and the hit frames are drawn so that a
// player sees just that: the fist or foot touches a fighter standing inside the reach and
// stops short of one outside it. This is how the tests and the contact-sheet tool measure it.
#pragma once

#include <QImage>
#include <vector>

#include "fighters/roster.h"

namespace assets {

// A pixel at least this opaque is drawn; fainter ones are the soft edge of the smoothing,
// which nobody reads as part of a figure.
inline constexpr int kDrawnAlpha = 128;

// The drawn pixels of a picture, in its device pixels.
class Silhouette {
public:
    explicit Silhouette(const QImage& image);

    int width() const { return width_; }
    int height() const { return height_; }
    bool drawn(int x, int y) const {
        return x >= 0 && y >= 0 && x < width_ && y < height_ &&
               bits_[std::size_t(y) * std::size_t(width_) + std::size_t(x)];
    }
    bool empty() const { return count_ == 0; }

    // Whether this picture, with `other` drawn `dx` device pixels to its right (to its left
    // when negative) and level with it, touches it: a drawn pixel of each on the same pixel
    // or on two pixels side by side, above each other or corner to corner.
    bool touches(const Silhouette& other, int dx) const;

private:
    int width_ = 0, height_ = 0;
    int count_ = 0;
    std::vector<bool> bits_;
};

// A blow as drawn: its attacker's hit frame for one facing.
struct Blow {
    fighters::Character attacker;
    fighters::Attack attack;
    fighters::Facing facing;
    int frame;
};

// A frame that a blow may meet: the defender standing, swaying, stepping, blocking or hurt.
struct Target {
    fighters::Character character;
    int frame;
};

// Every character's punch and kick, facing either way, from the frame table.
std::vector<Blow> every_blow();
// Every character's Stand, Sway, Step, Block, HighHurt and LowHurt frames of both facings.
std::vector<Target> every_target();

// The drawn pixels of the blow's striking limb alone, and of the target's whole figure, at
// device pixel ratio `dpr`.
Silhouette striking_silhouette(const Blow& blow, qreal dpr);
Silhouette figure_silhouette(const Target& target, qreal dpr);

// Whether the limb touches the target with the target's frame `gap` device pixels ahead of
// the attacker's: to the right for a blow facing right, to the left for one facing left.
bool touches_at(const Silhouette& limb, fighters::Facing facing, const Silhouette& target, int gap);

}  // namespace assets
