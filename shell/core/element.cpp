/*
 * Setters of screen elements. Each setter returns early when the value is unchanged. Otherwise it
 * stores the new value and reports the change to the owning screen, and it names the damaged area
 * when the element moves.
 */
#include "shell/core/element.h"

#include "shell/core/screen.h"

namespace core {

Element::Element(Screen& screen, std::string name, ElementKind kind, Rect bounds)
    : screen_(&screen), name_(std::move(name)), kind_(kind), bounds_(bounds) {}

void Element::changed(const Rect& area) { screen_->element_changed(*this, area); }

void Element::set_bounds(Rect r) {
    if (r == bounds_) return;
    // Both the old and the new painted areas are damaged, so the place the element left gets
    // repainted too.
    Rect before = paint_bounds();
    bounds_ = r;
    changed(before.united(paint_bounds()));
}

void Element::set_visible(bool v) {
    if (v == visible_) return;
    visible_ = v;
    changed();
    // The screen is told whenever an element is hidden or disabled, so it can move the focus away
    // from it.
    if (!v) screen_->control_lost_focus_ability(*this);
}

void Element::set_enabled(bool v) {
    if (v == enabled_) return;
    enabled_ = v;
    changed();
    if (!v) screen_->control_lost_focus_ability(*this);
}

Rect Line::paint_bounds() const {
    const Rect& b = bounds();
    // A negative width or height is turned around first; the area then grows by half the line's
    // thickness plus one pixel, in these units, and one more.
    Rect normal{std::min(b.left, b.right()), std::min(b.top, b.bottom()), std::abs(b.width), std::abs(b.height)};
    return normal.inflated((thickness_px_ + 1) * kTwipsPerPixel / 2 + 1);
}

void Label::set_caption(std::string c) {
    if (c == caption_) return;
    caption_ = std::move(c);
    changed();
}

void Button::set_caption(std::string c) {
    if (c == caption_) return;
    caption_ = std::move(c);
    changed();
}

void TextBox::set_text(std::string t) {
    if (t == text_) return;
    text_ = std::move(t);
    changed();
}

}  // namespace core
