#include "frontend/qt/element_painter.h"

#include <QPen>
#include <algorithm>

#include "frontend/qt/fonts.h"
#include "frontend/qt/pixels.h"

namespace frontend {

void ElementPainter::paint_screen(const runtime::Screen& screen, const QRect& area) {
    area_ = area;
    for (const auto& element : screen.elements()) {
        if (!element->visible() || element->is_control()) continue;
        if (!covering_pixels(element->paint_bounds()).intersects(area)) continue;
        switch (element->kind()) {
            case runtime::ElementKind::Shape:
                paint(static_cast<const runtime::Shape&>(*element));
                break;
            case runtime::ElementKind::Line:
                paint(static_cast<const runtime::Line&>(*element));
                break;
            case runtime::ElementKind::Image:
                paint(static_cast<const runtime::Image&>(*element));
                break;
            case runtime::ElementKind::Label:
                paint(static_cast<const runtime::Label&>(*element));
                break;
            case runtime::ElementKind::Button:
            case runtime::ElementKind::TextBox:
                break;
        }
    }
}

void ElementPainter::paint(const runtime::Shape& shape) {
    const runtime::Shape::Look& look = shape.look();
    QRect area = pixel_rect(shape.bounds());
    painter_.setRenderHint(QPainter::Antialiasing, false);
    if (look.fill && !area.isEmpty()) painter_.fillRect(area, to_qcolor(*look.fill));
    if (look.border_px <= 0) return;
    // The pen runs through the middle of the outermost ring of pixels: a thin border lies on
    // those pixels, a thick one spreads evenly across the shape's edge. A shape without
    // width or height still shows its border as a line.
    QPen pen(to_qcolor(look.border), look.border_px, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
    painter_.setPen(pen);
    painter_.setBrush(Qt::NoBrush);
    QRectF outline(area.left() + 0.5, area.top() + 0.5, std::max(area.width() - 1, 0),
                   std::max(area.height() - 1, 0));
    if (outline.width() == 0 || outline.height() == 0)
        painter_.drawLine(outline.topLeft(), outline.bottomRight());
    else
        painter_.drawRect(outline);
}

void ElementPainter::paint(const runtime::Line& line) {
    const runtime::Rect& b = line.bounds();
    painter_.setRenderHint(QPainter::Antialiasing, false);
    painter_.setPen(
        QPen(to_qcolor(line.colour()), line.thickness_px(), Qt::SolidLine, Qt::RoundCap));
    QPointF from(to_pixels(b.left) + 0.5, to_pixels(b.top) + 0.5);
    QPointF to(to_pixels(b.right()) + 0.5, to_pixels(b.bottom()) + 0.5);
    // The ground line runs far past both edges of the window, and stroking all of it for a
    // fighter-sized repaint costs more than the fighter. Only the part of a level line that
    // reaches into the painted area is drawn; ends (and their round caps) outside it, by
    // more than the pen, are cut off without a pixel of difference.
    if (!area_.isEmpty() && from.y() == to.y()) {
        qreal reach = line.thickness_px() + 1;
        qreal left = std::min(from.x(), to.x()), right = std::max(from.x(), to.x());
        from.setX(std::max(left, area_.left() - reach));
        to.setX(std::min(right, area_.right() + 1 + reach));
        if (from.x() > to.x()) return;
    }
    painter_.drawLine(from, to);
}

void ElementPainter::paint(const runtime::Image& image) {
    const QPixmap& pixmap = pictures_.pixmap(book_, image.picture(), device_pixel_ratio_);
    if (pixmap.isNull()) return;
    // A picture is shown at its own size from the image's top-left corner.
    painter_.drawPixmap(QPoint(to_pixels(image.left()), to_pixels(image.top())), pixmap);
}

void ElementPainter::paint(const runtime::Label& label) {
    QRect area = pixel_rect(label.bounds());
    painter_.save();
    painter_.setClipRect(area, Qt::IntersectClip);
    painter_.setFont(font_for(label.font()));
    painter_.setPen(Qt::black);
    painter_.drawText(area, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
                      QString::fromStdString(label.caption()));
    painter_.restore();
}

}  // namespace frontend
