#include "frontend/session/key_repeater.h"

#include <algorithm>
#include <cmath>

namespace session {

runtime::Ms KeyRepeater::due_of(const Held& held) const {
    // Counted from the press, so the rate does not drift by rounding each gap.
    double period = 1000.0 / timing_.per_second;
    return held.pressed_at + timing_.delay_ms + runtime::Ms(std::llround(held.repeats * period));
}

void KeyRepeater::press(pads::Device device, runtime::TextBox& box, const runtime::KeyEvent& key,
                        runtime::Ms now) {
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
    std::optional<runtime::Ms> next;
    for (const Held& h : held_)
        if (!next || h.due < *next) next = h.due;
    return next;
}

std::vector<KeyRepeater::Repeat> KeyRepeater::take_due(runtime::Ms t) {
    std::vector<Repeat> due;
    for (Held& h : held_) {
        if (h.due > t) continue;
        due.push_back({h.device, h.box, h.key});
        ++h.repeats;
        h.due = due_of(h);
    }
    return due;
}

}  // namespace session
