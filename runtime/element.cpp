#include "runtime/element.h"

#include <algorithm>
#include <utility>

#include "runtime/characters.h"
#include "runtime/runtime.h"
#include "runtime/screen.h"

namespace runtime {

Element::Element(Screen& screen, std::string name, ElementKind kind, Rect bounds)
    : screen_(&screen), name_(std::move(name)), kind_(kind), bounds_(bounds) {}

namespace {

std::uint64_t digest(const Rect& r) {
    auto word = [](int v) { return std::uint64_t(std::uint32_t(v)); };
    return ChangeCounter::combine(word(r.left) << 32 | word(r.top),
                                  word(r.width) << 32 | word(r.height));
}

}  // namespace

void Element::changed(Field field, std::uint64_t before, std::uint64_t after, const Rect& area) {
    screen_->runtime().changes().changed(ChangeCounter::key_of(this, int(field)), before, after);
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
    Rect painted_before = paint_bounds();
    Rect before = std::exchange(bounds_, r);
    changed(Field::Bounds, digest(before), digest(r), painted_before.united(paint_bounds()));
}

void Element::set_visible(bool v) {
    if (v == visible_) return;
    visible_ = v;
    changed(Field::Visible, !v, v);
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
    Rect normal{std::min(b.left, b.right()), std::min(b.top, b.bottom()), std::abs(b.width),
                std::abs(b.height)};
    return normal.inflated((thickness_px_ + 1) * kTwipsPerPixel / 2 + 1);
}

const std::string& Label::caption() const {
    text_read();
    return caption_;
}

void Label::set_caption(std::string c) {
    if (c == caption_) return;
    caption_ = std::move(c);
    text_changed();
}

const std::string& Button::caption() const {
    text_read();
    return caption_;
}

void Button::set_caption(std::string c) {
    if (c == caption_) return;
    caption_ = std::move(c);
    text_changed();
}

const std::string& TextBox::text() const {
    text_read();
    return text_;
}

void TextBox::set_text(std::string t) {
    t.resize(whole_characters(t, kMaxLength).size());
    if (t == text_) return;
    auto first_difference = std::mismatch(t.begin(), t.end(), text_.begin(), text_.end()).first;
    std::size_t at = std::size_t(first_difference - t.begin());
    text_ = std::move(t);
    edited(at);
}

void TextBox::type(const KeyEvent& key) {
    if (key.code == key::Backspace) {
        if (text_.empty()) return;
        text_.resize(text_.size() - last_character_size(text_));
        edited(text_.size());
    } else if (key.typed && text_.size() < kMaxLength) {
        text_ += key.typed;
        edited(text_.size() - 1);
    }
}

void TextBox::replace(std::size_t at, std::size_t count, std::string_view with) {
    at = std::min(at, text_.size());
    count = std::min(count, text_.size() - at);
    with = whole_characters(with, kMaxLength - (text_.size() - count));
    if (count == 0 && with.empty()) return;
    text_.replace(at, count, with);
    edited(at);
}

void TextBox::edited(std::size_t at) {
    ++edits_;
    last_edit_at_ = at;
    text_changed();
}

}  // namespace runtime
