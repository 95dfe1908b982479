#include "frontend/qt/element_painter.h"

#include <QPen>
#include <algorithm>

#include "frontend/qt/fonts.h"

namespace frontend {

namespace {

// Where a shape or a level or upright line that crosses the whole scene from edge to edge
// runs on to in a margin: each of its sides at or past an edge of the scene moves out to
// `reach`. Nothing for any other element, which stays inside the scene.
std::optional<QRect> run_on(const QRect& r, QSize scene, const QRect& reach) {
    const int left = r.left(), top = r.top();
    const int right = r.left() + r.width(), bottom = r.top() + r.height();  // past the end
    const bool across = left <= 0 && right >= scene.width();
    const bool down = top <= 0 && bottom >= scene.height();
    if (!across && !down) return std::nullopt;
    return QRect(QPoint(left <= 0 ? reach.left() : left, top <= 0 ? reach.top() : top),
                 QPoint(right >= scene.width() ? reach.right() : right - 1,
                        bottom >= scene.height() ? reach.bottom() : bottom - 1));
}

// The scene pixels a visible shape fills with an opaque colour, less its outermost ring (so
// that no rounding can leave a pixel of it unpainted): the background need not be painted
// beneath. A full repaint of a large window is mostly filling, and the ground is a fifth of it.
std::optional<QRect> opaque_cover(const runtime::Element& element) {
    if (!element.visible() || element.kind() != runtime::ElementKind::Shape) return std::nullopt;
    const auto& shape = static_cast<const runtime::Shape&>(element);
    if (!shape.look().fill) return std::nullopt;
    QRect inner = pixel_rect(shape.bounds()).adjusted(1, 1, -1, -1);
    if (inner.isEmpty()) return std::nullopt;
    return inner;
}

QRect line_extent(const runtime::Line& line) {
    const runtime::Rect& b = line.bounds();
    QPoint from(to_pixels(b.left), to_pixels(b.top)),
        to(to_pixels(b.right()), to_pixels(b.bottom()));
    return QRect(QPoint(std::min(from.x(), to.x()), std::min(from.y(), to.y())),
                 QPoint(std::max(from.x(), to.x()), std::max(from.y(), to.y())));
}

}  // namespace

void ElementPainter::paint_screen(const runtime::Screen& screen, const QColor& background,
                                  const QRect& area) {
    for (const QRect& margin : viewport_.margins()) {
        QRect part = margin & area;
        if (!part.isEmpty()) paint_margin(screen, background, part);
    }
    const QRect part = area & viewport_.scene_area();
    if (part.isEmpty()) return;
    in_window_pixels();
    painter_.setClipRect(part);
    QRegion bare(part);
    for (const auto& element : screen.elements())
        if (auto cover = opaque_cover(*element)) bare -= viewport_.to_window(*cover);
    fill_bare(bare, background);
    area_ = viewport_.scene_covering(part);
    for (const auto& element : screen.elements()) {
        if (!element->visible() || element->is_control()) continue;
        if (!covering_pixels(element->paint_bounds()).intersects(area_)) continue;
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
    in_window_pixels();
}

void ElementPainter::paint_margin(const runtime::Screen& screen, const QColor& background,
                                  const QRect& part) {
    // The ground and the sky run on to the window's edges, and a picture that reaches past
    // the scene's edge (a fighter pushed beyond the stage) goes on over them whole; text, the
    // health bars and the controls stay inside the scene.
    in_window_pixels();
    painter_.setClipRect(part);
    const QSize scene = viewport_.scene_size();
    const QRect reach =
        viewport_.scene_covering(QRect(QPoint(), viewport_.window_size())).adjusted(-8, -8, 8, 8);
    QRegion bare(part);
    for (const auto& element : screen.elements()) {
        auto cover = opaque_cover(*element);
        if (auto run = cover ? run_on(*cover, scene, reach) : std::nullopt)
            bare -= viewport_.to_window(*run);
    }
    fill_bare(bare, background);
    area_ = viewport_.scene_covering(part);
    for (const auto& element : screen.elements()) {
        if (!element->visible()) continue;
        if (element->kind() == runtime::ElementKind::Shape) {
            const auto& shape = static_cast<const runtime::Shape&>(*element);
            if (auto area = run_on(pixel_rect(shape.bounds()), scene, reach))
                paint_shape(shape.look(), *area);
        } else if (element->kind() == runtime::ElementKind::Line) {
            const auto& line = static_cast<const runtime::Line&>(*element);
            QRect extent = line_extent(line);
            if (extent.width() > 1 && extent.height() > 1) continue;  // slanting: stays
            if (auto ends = run_on(extent, scene, reach))
                paint_line(line, ends->topLeft() + QPointF(0.5, 0.5),
                           ends->bottomRight() + QPointF(0.5, 0.5));
        }
    }
    // The pictures over them, in the screen's order as inside the scene.
    const QRect inside(QPoint(), scene);
    for (const auto& element : screen.elements()) {
        if (!element->visible() || element->kind() != runtime::ElementKind::Image) continue;
        QRect bounds = covering_pixels(element->paint_bounds());
        if (inside.contains(bounds) || !bounds.intersects(area_)) continue;
        paint(static_cast<const runtime::Image&>(*element));
    }
}

void ElementPainter::fill_bare(const QRegion& bare, const QColor& background) {
    for (const QRect& r : bare) painter_.fillRect(r, background);
}

void ElementPainter::paint(const runtime::Shape& shape) {
    paint_shape(shape.look(), pixel_rect(shape.bounds()));
}

void ElementPainter::paint_shape(const runtime::Shape::Look& look, const QRect& area) {
    in_scene_pixels();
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
    paint_line(line, QPointF(to_pixels(b.left) + 0.5, to_pixels(b.top) + 0.5),
               QPointF(to_pixels(b.right()) + 0.5, to_pixels(b.bottom()) + 0.5));
}

void ElementPainter::paint_line(const runtime::Line& line, QPointF from, QPointF to) {
    in_scene_pixels();
    painter_.setRenderHint(QPainter::Antialiasing, false);
    painter_.setPen(
        QPen(to_qcolor(line.colour()), line.thickness_px(), Qt::SolidLine, Qt::RoundCap));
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
    const QPixmap& pixmap = pictures_.pixmap(book_, image.picture(), viewport_.scale(),
                                             device_pixel_ratio_, pictures_.colours_of(image));
    if (pixmap.isNull()) return;
    // A picture is shown at its own size from the image's top-left corner. It was drawn at
    // the scaled size, so it goes on pixel for pixel from the corner's place in the window.
    in_window_pixels();
    painter_.drawPixmap(
        viewport_.to_window(QPoint(to_pixels(image.left()), to_pixels(image.top()))), pixmap);
}

void ElementPainter::paint(const runtime::Label& label) {
    QRect area = pixel_rect(label.bounds());
    painter_.save();
    in_scene_pixels();
    painter_.setClipRect(area, Qt::IntersectClip);
    painter_.setFont(font_for(label.font()));
    painter_.setPen(Qt::black);
    painter_.drawText(area, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
                      QString::fromStdString(label.caption()));
    painter_.restore();
}

}  // namespace frontend
