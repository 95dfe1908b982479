/*
 * Holds Viewport's out-of-line mappings between scene pixels and window pixels. The constructor
 * fixes one uniform scale and a whole-pixel centring offset, and every other method here derives
 * its result from those two. The rectangle mappings round each edge outward or on its own, so
 * elements that meet still meet after mapping.
 */
#include "frontend/qt/pixels.h"

#include <algorithm>

namespace frontend {

// With an empty scene or window, scale_ stays 1, offset_ stays null and scaled_ equals the scene,
// which makes the viewport the identity. For example, a 640 x 480 scene in a 1280 x 720 window
// gives scale min(2, 1.5) = 1.5, scaled_ 960 x 720 and offset (160, 0).
Viewport::Viewport(QSize scene, QSize window) : scene_(scene), window_(window), scaled_(scene) {
    if (scene.isEmpty() || window.isEmpty()) return;
    scale_ =
        std::min(qreal(window.width()) / scene.width(), qreal(window.height()) / scene.height());
    scaled_ = QSize(qRound(scene.width() * scale_), qRound(scene.height() * scale_));
    // Whole pixels, so that a picture drawn pixel for pixel lands on the window's own pixels.
    offset_ =
        QPoint((window.width() - scaled_.width()) / 2, (window.height() - scaled_.height()) / 2);
}

// The top and bottom bars span the whole width, while the side bars span only the scene's height,
// so no two bars overlap. In the 1280 x 720 example, the scene covers x 160 to 1119, giving the
// bars (0, 0, 160, 720) and (1120, 0, 160, 720).
std::vector<QRect> Viewport::margins() const {
    std::vector<QRect> bars;
    if (scene_.isEmpty()) return bars;
    const QRect scene = scene_area();
    const int width = window_.width(), height = window_.height();
    if (scene.top() > 0) bars.emplace_back(0, 0, width, scene.top());
    if (scene.bottom() < height - 1)
        bars.emplace_back(0, scene.bottom() + 1, width, height - scene.bottom() - 1);
    if (scene.left() > 0) bars.emplace_back(0, scene.top(), scene.left(), scene.height());
    if (scene.right() < width - 1)
        bars.emplace_back(scene.right() + 1, scene.top(), width - scene.right() - 1,
                          scene.height());
    return bars;
}

// The far edge is mapped at left + width and then stepped back one pixel, so a neighbour starting
// there shares the rounded boundary. At scale 1.5 and offset 160, scene x 0 to 9 becomes window x
// 160 to 174.
QRect Viewport::to_window(const QRect& scene) const {
    return QRect(QPoint(to_window_x(scene.left()), to_window_y(scene.top())),
                 QPoint(to_window_x(scene.left() + scene.width()) - 1,
                        to_window_y(scene.top() + scene.height()) - 1));
}

// The left edge is floored, and the right edge is the ceiling of the pixel just past it, minus
// one. At scale 1.5 with no offset, window x 0 to 2 reaches scene x 0 to 1.
QRect Viewport::scene_covering(const QRect& window) const {
    auto down = [this](qreal at, int offset) { return int(std::floor((at - offset) / scale_)); };
    auto up = [this](qreal at, int offset) { return int(std::ceil((at - offset) / scale_)); };
    return QRect(
        QPoint(down(window.left(), offset_.x()), down(window.top(), offset_.y())),
        QPoint(up(window.right() + 1, offset_.x()) - 1, up(window.bottom() + 1, offset_.y()) - 1));
}

// The touched scene pixels are widened by one on each side and then mapped outward, so rounding
// never leaves a stale sliver.
QRect Viewport::damage(const runtime::Rect& twips) const {
    const QRect scene = covering_pixels(twips).adjusted(-1, -1, 1, 1);
    auto down = [this](int at, int offset) { return int(std::floor(offset + at * scale_)); };
    auto up = [this](int at, int offset) { return int(std::ceil(offset + at * scale_)); };
    int left = down(scene.left(), offset_.x()), top = down(scene.top(), offset_.y());
    int right = up(scene.right() + 1, offset_.x()) - 1;
    int bottom = up(scene.bottom() + 1, offset_.y()) - 1;
    // These only widen the area: at a scene edge the rectangle runs on to the window's edge,
    // taking in the margin.
    if (scene.left() <= 0) left = std::min(left, 0);
    if (scene.top() <= 0) top = std::min(top, 0);
    if (scene.right() >= scene_.width() - 1) right = std::max(right, window_.width() - 1);
    if (scene.bottom() >= scene_.height() - 1) bottom = std::max(bottom, window_.height() - 1);
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

}  // namespace frontend
