// Draws a screen's lightweight elements (shapes, lines, images, labels) back to front, as the
// desktop drew them. Buttons and the text box are real widgets above all of these.
#pragma once

#include <QPainter>
#include <QRect>

#include "frontend/qt/picture_cache.h"
#include "runtime/screen.h"

namespace frontend {

class ElementPainter {
public:
    ElementPainter(QPainter& painter, PictureCache& pictures, const runtime::PictureBook& book,
                   qreal device_pixel_ratio)
        : painter_(painter),
          pictures_(pictures),
          book_(book),
          device_pixel_ratio_(device_pixel_ratio) {}

    // Every visible lightweight element of the screen that reaches into `area` (pixels).
    void paint_screen(const runtime::Screen& screen, const QRect& area);

    void paint(const runtime::Shape& shape);
    void paint(const runtime::Line& line);
    void paint(const runtime::Image& image);
    void paint(const runtime::Label& label);

private:
    QPainter& painter_;
    PictureCache& pictures_;
    const runtime::PictureBook& book_;
    qreal device_pixel_ratio_;
    QRect area_;  // the area being painted, in pixels; empty: the whole screen
};

}  // namespace frontend
