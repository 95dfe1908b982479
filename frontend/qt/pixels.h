// From the screens' twips to the window's pixels, in two steps. Fifteen twips make a pixel
// of the screen at its normal size (a scene pixel); Qt's device-independent pixels stand in
// for those, so the game keeps its size on a high-density screen and only the pictures and
// text get sharper. A window of any other size shows the scene scaled to fit (Viewport).
#pragma once

#include <QColor>
#include <QPointF>
#include <QRect>
#include <QSize>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <vector>

#include "runtime/geometry.h"
#include "runtime/screen.h"

namespace frontend {

inline int to_pixels(int twips) {
    return int(std::lround(double(twips) / runtime::kTwipsPerPixel));
}

// The distances in pixels that a distance in twips becomes between two elements, wherever
// they stand: each one's place is rounded on its own, so it is one of two neighbouring
// numbers, the smaller first when there are two.
inline std::vector<int> pixel_distances(int twips) {
    std::vector<int> distances;
    for (int left = 0; left < runtime::kTwipsPerPixel; ++left) {
        int distance = to_pixels(left + twips) - to_pixels(left);
        if (std::find(distances.begin(), distances.end(), distance) == distances.end())
            distances.push_back(distance);
    }
    std::sort(distances.begin(), distances.end());
    return distances;
}

// Each edge is converted on its own, so elements that meet in twips meet in pixels too.
inline QRect pixel_rect(const runtime::Rect& r) {
    int left = to_pixels(r.left), top = to_pixels(r.top);
    return QRect(QPoint(left, top), QPoint(to_pixels(r.right()) - 1, to_pixels(r.bottom()) - 1));
}

// Every pixel a twips area touches, for repainting.
inline QRect covering_pixels(const runtime::Rect& r) {
    auto down = [](int twips) { return int(std::floor(double(twips) / runtime::kTwipsPerPixel)); };
    auto up = [](int twips) { return int(std::ceil(double(twips) / runtime::kTwipsPerPixel)); };
    return QRect(QPoint(down(r.left), down(r.top)), QPoint(up(r.right()), up(r.bottom())));
}

inline QColor to_qcolor(runtime::Colour c) {
    return QColor(c.red(), c.green(), c.blue());
}

// The screens give their outer size, frame included, as laid out for a classic desktop whose
// window frame takes 8 pixels across (two 4-pixel borders) and 27 down (the title bar and
// both borders). The client area is what is left; every element of both screens fits in it.
inline constexpr int kClassicFrameWidth = 8;
inline constexpr int kClassicFrameHeight = 27;

inline QSize outer_size(const runtime::Screen::Design& design) {
    return QSize(to_pixels(design.outer.width), to_pixels(design.outer.height));
}

inline QSize client_size(const runtime::Screen::Design& design) {
    return outer_size(design) - QSize(kClassicFrameWidth, kClassicFrameHeight);
}

// How a screen sits in a window of any size: scaled by one factor to fit, keeping its
// proportions, and centred, with margins (two bars) where the window's shape differs. It is
// the one mapping from scene pixels to window pixels: every drawing, hit test, control's
// place and repainted area goes through it, so what is drawn is where it is clicked. To draw
// over the screen, paint in scene pixels under transform(). At the normal size it maps every
// pixel to itself.
class Viewport {
public:
    Viewport() = default;
    Viewport(QSize scene, QSize window);

    QSize scene_size() const { return scene_; }
    QSize window_size() const { return window_; }
    qreal scale() const { return scale_; }
    bool is_identity() const { return scale_ == 1 && offset_.isNull(); }

    // The window pixels the scene covers, and the margins beside it (none, or two bars).
    QRect scene_area() const { return QRect(offset_, scaled_); }
    std::vector<QRect> margins() const;

    // Scene pixels to window pixels. Each edge is rounded on its own, as Qt rounds the edges
    // of a filled rectangle under transform(): elements that meet in the scene meet in the
    // window, and a rectangle is clicked exactly where it is drawn.
    int to_window_x(qreal x) const { return qRound(offset_.x() + x * scale_); }
    int to_window_y(qreal y) const { return qRound(offset_.y() + y * scale_); }
    QPoint to_window(QPoint p) const { return QPoint(to_window_x(p.x()), to_window_y(p.y())); }
    QRect to_window(const QRect& scene) const;
    QRect to_window(const runtime::Rect& twips) const { return to_window(pixel_rect(twips)); }
    // For a painter drawing in scene pixels.
    QTransform transform() const {
        return QTransform(scale_, 0, 0, scale_, offset_.x(), offset_.y());
    }

    // Window pixels to scene pixels.
    QPointF to_scene(QPointF window) const { return (window - QPointF(offset_)) / scale_; }
    // Every scene pixel that reaches into a window area, rounded outward.
    QRect scene_covering(const QRect& window) const;

    // The window pixels to repaint when a twips area changed: every pixel it touches and one
    // scene pixel around, rounded outward; an area at the scene's edge takes the margin beyond
    // that edge along, since the ground and the sky run on into it.
    QRect damage(const runtime::Rect& twips) const;

private:
    QSize scene_;
    QSize window_;
    qreal scale_ = 1;
    QPoint offset_;  // where the scene's top-left corner lies in the window
    QSize scaled_;   // the scene's size in window pixels
};

}  // namespace frontend
