// Draws a screen's lightweight elements (shapes, lines, images, labels) back to front, as the
// desktop drew them, scaled to the window through its viewport. Buttons and the text box are
// real widgets above all of these.
#pragma once

#include <QPainter>
#include <QRect>
#include <QRegion>
#include <optional>

#include "frontend/qt/picture_cache.h"
#include "frontend/qt/pixels.h"
#include "runtime/screen.h"

namespace frontend {

class ElementPainter {
public:
    ElementPainter(QPainter& painter, PictureCache& pictures, const runtime::PictureBook& book,
                   const Viewport& viewport, qreal device_pixel_ratio)
        : painter_(painter),
          pictures_(pictures),
          book_(book),
          viewport_(viewport),
          device_pixel_ratio_(device_pixel_ratio) {}

    // Everything beneath the controls in `area` (window pixels): the background, then every
    // visible lightweight element of the screen, clipped to the scene; in the margins beside
    // the scene, the background and the scenery that runs on into them. Leaves the painter
    // clipped to the last piece painted, without a transform.
    void paint_screen(const runtime::Screen& screen, const QColor& background, const QRect& area);

    // One element, in scene pixels.
    void paint(const runtime::Shape& shape);
    void paint(const runtime::Line& line);
    void paint(const runtime::Image& image);
    void paint(const runtime::Label& label);

private:
    void paint_margin(const runtime::Screen& screen, const QColor& background, const QRect& part);
    void fill_bare(const QRegion& bare, const QColor& background);
    void paint_shape(const runtime::Shape::Look& look, const QRect& area);
    void paint_line(const runtime::Line& line, QPointF from, QPointF to);
    void in_scene_pixels() { painter_.setWorldTransform(viewport_.transform()); }
    void in_window_pixels() { painter_.resetTransform(); }

    QPainter& painter_;
    PictureCache& pictures_;
    const runtime::PictureBook& book_;
    const Viewport& viewport_;
    qreal device_pixel_ratio_;
    QRect area_;  // the scene pixels being painted; empty: the whole screen
};

}  // namespace frontend
