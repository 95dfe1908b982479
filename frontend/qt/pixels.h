// From the screens' twips to the window's pixels. Fifteen twips make a pixel of the usual
// screen; Qt's device-independent pixels stand in for those, so the game keeps its size on a
// high-density screen and only the pictures and text get sharper.
#pragma once

#include <QColor>
#include <QRect>
#include <QSize>
#include <cmath>

#include "runtime/geometry.h"
#include "runtime/screen.h"

namespace frontend {

inline int to_pixels(int twips) {
    return int(std::lround(double(twips) / runtime::kTwipsPerPixel));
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

}  // namespace frontend
