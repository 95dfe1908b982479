/*
 * Draws each connected player's highlight as an overlay on the select screen's window and tells
 * that window which areas to repaint when a highlight changes. draw_on registers the overlay and
 * keeps the window; before it is called, look only records what it saw. look compares each
 * player's shown state and portrait with the last record and repaints the old and new frames.
 * paint draws, for each shown player, a coloured ring with a white line inside it, both placed by
 * frame.
 */
#include "frontend/qt/pad_highlights.h"

#include <algorithm>

#include "frontend/qt/pixels.h"

namespace frontend {

using fighters::kPlayers;
using fighters::PlayerNo;

namespace {

// The overlap of two rectangles; a width or height below zero is clamped to 0. For example, a
// spanning 0..10 and b spanning 20..30 give left 20 and right 10, so the width is 0.
runtime::Rect intersection(const runtime::Rect& a, const runtime::Rect& b) {
    int left = std::max(a.left, b.left), top = std::max(a.top, b.top);
    int right = std::min(a.right(), b.right()), bottom = std::min(a.bottom(), b.bottom());
    return {left, top, std::max(right - left, 0), std::max(bottom - top, 0)};
}

}  // namespace

void PadHighlights::draw_on(ScreenWindow& window) {
    window_ = &window;
    window.add_overlay(this);
}

void PadHighlights::look() {
    for (PlayerNo player : kPlayers) {
        Drawn& drawn = drawn_[std::size_t(player)];
        const Drawn now{shown(player), at(player)};
        if (now == drawn) continue;
        if (window_) {
            // Both the old and new frames are repainted: the old one to clear it and the new one
            // to draw it. When only shown changed, they are the same area.
            window_->repaint_area(frame(player, drawn.at));
            window_->repaint_area(frame(player, now.at));
        }
        drawn = now;
    }
}

runtime::Rect PadHighlights::frame(PlayerNo player, fighters::Character at) const {
    // The portrait, less whatever the row's thick frame covers of it, so that the whole
    // highlight shows inside the row's frame.
    const screens::SelectForm& select = session_.program().select;
    const runtime::Shape& border =
        player == PlayerNo::One ? select.BorderShape : select.BorderShape2;
    // The border's width in pixels, turned into twips; a negative inflate shrinks the border's
    // bounds by it.
    int inset = border.look().border_px * runtime::kTwipsPerPixel;
    runtime::Rect inside = border.bounds().inflated(-inset);
    return intersection(session_.portrait(player, at).bounds(), inside);
}

void PadHighlights::paint(QPainter& painter) const {
    // Fills four strips of thickness t along the edges of f; the corners are filled twice.
    auto ring = [&painter](const runtime::Rect& f, int t, const QColor& colour) {
        for (const runtime::Rect& side : {runtime::Rect{f.left, f.top, f.width, t},
                                          runtime::Rect{f.left, f.bottom() - t, f.width, t},
                                          runtime::Rect{f.left, f.top, t, f.height},
                                          runtime::Rect{f.right() - t, f.top, t, f.height}})
            painter.fillRect(pixel_rect(side), colour);
    };
    for (PlayerNo player : kPlayers) {
        if (!shown(player)) continue;
        runtime::Rect f = frame(player);
        ring(f, kThickness, to_qcolor(kColours[std::size_t(player)]));
        // A white line inside sets the frame off from a fighter of its own colour.
        ring(f.inflated(-kThickness), runtime::kTwipsPerPixel, Qt::white);
    }
}

}  // namespace frontend
