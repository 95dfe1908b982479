/*
 * Setters that get a new value report it to the runtime's change counter under the element's key
 * plus a field number, and mark an area for repainting; a value equal to the one held does
 * nothing. Captions and text go through text_read and text_changed instead, and every text box
 * edit ends in edited, which feeds the edits count that front ends follow. Save, restore and
 * describe copy the same fields for snapshots and printing.
 */
#include "runtime/element.h"

#include <algorithm>
#include <utility>

#include "runtime/characters.h"
#include "runtime/runtime.h"
#include "runtime/screen.h"

namespace runtime {

// Keys follow the order elements are built in; changed adds the Field value to this one.
Element::Element(Screen& screen, std::string name, ElementKind kind, Rect bounds)
    : screen_(&screen),
      name_(std::move(name)),
      kind_(kind),
      key_(screen.runtime().changes().new_key()),
      bounds_(bounds) {}

namespace {

std::uint64_t digest(const Rect& r) {
    // Casting through uint32 keeps the bits of negative values; left and top fill one word, width
    // and height the other.
    auto word = [](int v) { return std::uint64_t(std::uint32_t(v)); };
    return ChangeCounter::combine(word(r.left) << 32 | word(r.top),
                                  word(r.width) << 32 | word(r.height));
}

}  // namespace

void Element::changed(Field field, std::uint64_t before, std::uint64_t after, const Rect& area) {
    screen_->runtime().changes().changed(key_ + std::uint64_t(field), before, after);
    screen_->element_changed(*this, area);
}

void Element::text_changed() {
    screen_->runtime().changes().text_changed();
    screen_->element_changed(*this, paint_bounds());
}

void Element::text_read() const {
    screen_->runtime().changes().text_read();
}

void Element::set_bounds(Rect r) {
    if (r == bounds_) return;
    // Taken before bounds_ changes, since paint_bounds reads it: the repaint must cover the old
    // place as well as the new.
    Rect painted_before = paint_bounds();
    Rect before = std::exchange(bounds_, r);
    changed(Field::Bounds, digest(before), digest(r), painted_before.united(paint_bounds()));
}

void Element::set_visible(bool v) {
    if (v == visible_) return;
    visible_ = v;
    changed(Field::Visible, !v, v);
    // The screen hears of it only when the element is hidden, and only after the change is
    // counted.
    if (!v) screen_->control_lost_focus_ability(*this);
}

void Element::set_enabled(bool v) {
    if (v == enabled_) return;
    enabled_ = v;
    changed(Field::Enabled, !v, v);
    if (!v) screen_->control_lost_focus_ability(*this);
}

Rect Line::paint_bounds() const {
    const Rect& b = bounds();
    // A line may run up or left, so it is normalised first, then widened by half its thickness
    // plus one twip: 2 px gives 3 * 15 / 2 + 1 = 23 twips.
    Rect normal{std::min(b.left, b.right()), std::min(b.top, b.bottom()), std::abs(b.width),
                std::abs(b.height)};
    return normal.inflated((thickness_px_ + 1) * kTwipsPerPixel / 2 + 1);
}

const std::string& Captioned::caption() const {
    text_read();
    return caption_.str();
}

void Captioned::set_caption(std::string c) {
    if (caption_ == c) return;
    caption_.assign(std::move(c));
    text_changed();
}

const std::string& TextBox::text() const {
    text_read();
    return text_.str();
}

void TextBox::set_text(std::string t) {
    // Cut before comparing, so a text whose surplus is cut away may equal the current one and
    // change nothing.
    t.resize(whole_characters(t, kMaxLength).size());
    const std::string& now = text_.str();
    if (t == now) return;
    // The edit starts at the first differing byte, or at the shorter length when one text starts
    // the other: "abc" to "abd" gives 2.
    auto first_difference = std::mismatch(t.begin(), t.end(), now.begin(), now.end()).first;
    std::size_t at = std::size_t(first_difference - t.begin());
    text_.assign(std::move(t));
    edited(at);
}

void TextBox::type(const KeyEvent& key) {
    if (key.code == key::Backspace) {
        if (text_.size() == 0) return;
        std::string& text = text_.edit();
        text.resize(text.size() - last_character_size(text));
        edited(text.size());
    } else if (key.typed && text_.size() < kMaxLength) {
        std::string& text = text_.edit();
        text += key.typed;
        // One byte went on at the end, so the edit starts at the new size minus one.
        edited(text.size() - 1);
    }
}

void TextBox::replace(std::size_t at, std::size_t count, std::string_view with) {
    std::size_t size = text_.size();
    at = std::min(at, size);
    count = std::min(count, size - at);
    // The room left for `with` is the limit less the bytes that stay: a full box replacing 5 bytes
    // takes at most 5.
    with = whole_characters(with, kMaxLength - (size - count));
    if (count == 0 && with.empty()) return;
    text_.edit().replace(at, count, with);
    edited(at);
}

void TextBox::edited(std::size_t at) {
    ++edits_;
    last_edit_at_ = at;
    text_changed();
}

// Snapshots.

void Element::save(ElementState& state) const {
    state.bounds = bounds_;
    state.visible = visible_;
    state.enabled = enabled_;
}

void Element::restore(const ElementState& state) {
    bounds_ = state.bounds;
    visible_ = state.visible;
    enabled_ = state.enabled;
}

void Element::describe(StateVisitor& visitor) const {
    visitor.number(name_, "Left", bounds_.left);
    visitor.number(name_, "Top", bounds_.top);
    visitor.number(name_, "Width", bounds_.width);
    visitor.number(name_, "Height", bounds_.height);
    visitor.flag(name_, "Visible", visible_);
    visitor.flag(name_, "Enabled", enabled_);
}

void Image::save(ElementState& state) const {
    Element::save(state);
    state.picture = picture_;
}

void Image::restore(const ElementState& state) {
    Element::restore(state);
    picture_ = state.picture;
}

void Image::describe(StateVisitor& visitor) const {
    Element::describe(visitor);
    visitor.picture(name(), "Picture", picture_);
}

void Captioned::save(ElementState& state) const {
    Element::save(state);
    state.text = caption_;
}

void Captioned::restore(const ElementState& state) {
    Element::restore(state);
    caption_ = state.text;
}

void Captioned::describe(StateVisitor& visitor) const {
    Element::describe(visitor);
    visitor.text(name(), "Caption", caption_.str());
}

void TextBox::save(ElementState& state) const {
    Element::save(state);
    state.text = text_;
}

void TextBox::restore(const ElementState& state) {
    Element::restore(state);
    text_ = state.text;
    // A front end that follows the text by its edits takes it all afresh.
    ++edits_;
    last_edit_at_ = 0;
}

void TextBox::describe(StateVisitor& visitor) const {
    Element::describe(visitor);
    visitor.text(name(), "Text", text_.str());
}

}  // namespace runtime
