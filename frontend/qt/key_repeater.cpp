/*
 * Keeps the held keys, each with its box, and says when each repeats. press starts a key's
 * schedule and replaces any key already held with that code; take_due hands out the due keys and
 * moves each one on; next_due gives the earliest time.
 */
#include "frontend/qt/key_repeater.h"

#include <algorithm>
#include <cmath>

namespace frontend {

runtime::Ms KeyRepeater::due_of(const Held& held) const {
    // Counted from the press, so the rate does not drift by rounding each gap.
    double period = 1000.0 / timing_.per_second;
    // With a 500 ms delay and 30 a second, the third repeat (repeats = 3) is due 500 + 100 = 600
    // ms after the press.
    return held.pressed_at + timing_.delay_ms + runtime::Ms(std::llround(held.repeats * period));
}

void KeyRepeater::press(runtime::TextBox& box, const runtime::KeyEvent& key, runtime::Ms now) {
    release(key.code);
    Held held{.box = &box, .key = key, .pressed_at = now};
    held.due = due_of(held);
    held_.push_back(held);
}

void KeyRepeater::release(int code) {
    std::erase_if(held_, [code](const Held& h) { return h.key.code == code; });
}

bool KeyRepeater::holding(int code) const {
    return std::any_of(held_.begin(), held_.end(),
                       [code](const Held& h) { return h.key.code == code; });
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
        due.push_back({h.box, h.key});
        ++h.repeats;
        h.due = due_of(h);
    }
    return due;
}

}  // namespace frontend
