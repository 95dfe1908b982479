// Places, sizes and colours as the screens describe them: twips and 24-bit colours.
#pragma once

#include <algorithm>
#include <cstdint>

namespace runtime {

// Fifteen twips make one pixel at the usual screen density.
inline constexpr int kTwipsPerPixel = 15;

struct Rect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    int right() const { return left + width; }
    int bottom() const { return top + height; }
    bool empty() const { return width <= 0 || height <= 0; }
    bool contains(int x, int y) const {
        return x >= left && x < right() && y >= top && y < bottom();
    }
    Rect united(const Rect& o) const {
        if (empty()) return o;
        if (o.empty()) return *this;
        int l = std::min(left, o.left), t = std::min(top, o.top);
        return {l, t, std::max(right(), o.right()) - l, std::max(bottom(), o.bottom()) - t};
    }
    Rect inflated(int by) const { return {left - by, top - by, width + 2 * by, height + 2 * by}; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

struct Size {
    int width = 0;
    int height = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

// A colour as the screens write it: &H00BBGGRR& (blue, green, red from the high byte down).
struct Colour {
    std::uint32_t bgr = 0;

    static constexpr Colour from_bgr(std::uint32_t v) { return Colour{v & 0xFFFFFFu}; }
    constexpr int red() const { return int(bgr & 0xFF); }
    constexpr int green() const { return int((bgr >> 8) & 0xFF); }
    constexpr int blue() const { return int((bgr >> 16) & 0xFF); }
    friend constexpr bool operator==(const Colour&, const Colour&) = default;
};

}  // namespace runtime
