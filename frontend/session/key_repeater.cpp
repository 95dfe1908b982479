/*
 * Keeps the keys held down on text boxes, one entry for each device and key code, with the time
 * each next repeats. press adds a key and take_due hands out the repeats due by a time while
 * moving each key's schedule on. next_due gives the earliest of them. save and restore turn box
 * pointers into screen and element indices and back; restore drops a key whose place no longer
 * names a text box.
 */
#include "frontend/session/key_repeater.h"

#include <algorithm>
#include <cmath>

namespace session {

ElementPlace place_of(const runtime::Runtime& runtime, const runtime::TextBox* box) {
    // A null box gives the default place.
    if (!box) return {};
    const auto& elements = box->screen().elements();
    auto at = std::find_if(elements.begin(), elements.end(),
                           [box](const auto& element) { return element.get() == box; });
    return {runtime.place_of(&box->screen()), int(at - elements.begin())};
}

runtime::TextBox* text_box_at(const runtime::Runtime& runtime, ElementPlace place) {
    const auto& screens = runtime.screens();
    // An index out of range, or an element that is no text box, gives null.
    if (place.screen < 0 || std::size_t(place.screen) >= screens.size()) return nullptr;
    const auto& elements = screens[std::size_t(place.screen)]->elements();
    if (place.element < 0 || std::size_t(place.element) >= elements.size()) return nullptr;
    runtime::Element& element = *elements[std::size_t(place.element)];
    if (element.kind() != runtime::ElementKind::TextBox) return nullptr;
    return &static_cast<runtime::TextBox&>(element);
}

runtime::Ms KeyRepeater::due_of(const Held& held) const {
    // Counted from the press, so the rate does not drift by rounding each gap.
    double period = 1000.0 / timing_.per_second;
    // With a delay of 500 and 30 repeats a second the period is 33.33 ms. Repeat 0 falls at
    // press+500 and repeat 3 at press+500+100.
    return held.pressed_at + timing_.delay_ms + runtime::Ms(std::llround(held.repeats * period));
}

void KeyRepeater::press(pads::Device device, runtime::TextBox& box, const runtime::KeyEvent& key,
                        runtime::Ms now) {
    // Releasing first keeps one entry for each device and code, and pressing again restarts its
    // schedule.
    release(device, key.code);
    Held held{.device = device, .box = &box, .key = key, .pressed_at = now};
    held.due = due_of(held);
    held_.push_back(held);
}

void KeyRepeater::release(pads::Device device, int code) {
    std::erase_if(held_, [&](const Held& h) { return h.device == device && h.key.code == code; });
}

void KeyRepeater::release_all(pads::Device device) {
    std::erase_if(held_, [&](const Held& h) { return h.device == device; });
}

void KeyRepeater::release_key(int code) {
    // Every device's entry for the code is dropped.
    std::erase_if(held_, [&](const Held& h) { return h.key.code == code; });
}

bool KeyRepeater::holding(pads::Device device, int code) const {
    return std::any_of(held_.begin(), held_.end(),
                       [&](const Held& h) { return h.device == device && h.key.code == code; });
}

bool KeyRepeater::holding_any(pads::Device device) const {
    return std::any_of(held_.begin(), held_.end(),
                       [&](const Held& h) { return h.device == device; });
}

std::optional<runtime::Ms> KeyRepeater::next_due() const {
    // With no key held there is nothing due.
    std::optional<runtime::Ms> next;
    for (const Held& h : held_)
        if (!next || h.due < *next) next = h.due;
    return next;
}

std::vector<KeyRepeater::Repeat> KeyRepeater::take_due(runtime::Ms t) {
    std::vector<Repeat> due;
    for (Held& h : held_) {
        // A key gives at most one repeat for each call even when several periods are past, since
        // its next due is only worked out after counting the repeat.
        if (h.due > t) continue;
        due.push_back({h.device, h.box, h.key});
        ++h.repeats;
        h.due = due_of(h);
    }
    return due;
}

void KeyRepeater::save(const runtime::Runtime& runtime, Snapshot& into) const {
    // Cleared first, so the snapshot holds only the keys held now.
    into.keys.clear();
    for (const Held& h : held_)
        into.keys.push_back(
            {h.device, place_of(runtime, h.box), h.key, h.pressed_at, h.repeats, h.due});
}

void KeyRepeater::restore(const runtime::Runtime& runtime, const Snapshot& snapshot) {
    held_.clear();
    for (const Snapshot::Key& k : snapshot.keys)
        if (runtime::TextBox* box = text_box_at(runtime, k.box))
            held_.push_back({k.device, box, k.key, k.pressed_at, k.repeats, k.due});
}

void KeyRepeater::describe(runtime::StateVisitor& visitor) const {
    // The count comes first, then one group of HeldKey values for each key in held order.
    visitor.number("HeldKeys", "Count", std::int64_t(held_.size()));
    for (const Held& h : held_) {
        visitor.number("HeldKey", "Device", h.device.id);
        visitor.text("HeldKey", "Box", h.box->name());
        visitor.number("HeldKey", "Code", h.key.code);
        visitor.flag("HeldKey", "Shift", h.key.shift);
        visitor.number("HeldKey", "Typed", h.key.typed);
        visitor.number("HeldKey", "PressedAt", h.pressed_at);
    }
    // Repeats and Due are reported through clockwork rather than as numbers, by
    // describe_clockwork.
    describe_clockwork(visitor);
}

void KeyRepeater::describe_clockwork(runtime::StateVisitor& visitor) const {
    for (const Held& h : held_) {
        visitor.clockwork("HeldKey", "Repeats", h.repeats);
        visitor.clockwork("HeldKey", "Due", h.due);
    }
}

}  // namespace session
