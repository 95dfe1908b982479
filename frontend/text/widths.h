// How wide a text is in an edit box's font, for a box that holds only a stretch of a long text
// and must know where that stretch starts over the whole text, to the fraction of a pixel.
// The font itself is the front end's: it hands in each ASCII character's advance, and a way to
// measure a run of other characters as the font lays them out.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

namespace text {

class Widths {
public:
    using Advances = std::array<double, 128>;
    // The width of a run of characters that are not ASCII, in the same pixels.
    using Measure = std::function<double(std::string_view utf8)>;

    Widths(const Advances& advance, Measure measure)
        : advance_(advance), measure_(std::move(measure)) {}

    double advance(unsigned char ascii) const { return advance_[ascii & 0x7F]; }
    // The width of a UTF-8 text: ASCII from the table, each run of other characters measured.
    double of(std::string_view utf8) const;
    // The narrowest printable ASCII character.
    double narrowest() const;

private:
    Advances advance_;
    Measure measure_;
};

// The lead-ins: for each 64th of a pixel, the shortest run of printable ASCII characters whose
// width is that fraction of a pixel (plus whole pixels). An edit whose text starts with the
// right lead-in starts the text after it at a whole pixel of the whole text, so it draws each
// letter where an edit holding all of it would.
class LeadIns {
public:
    explicit LeadIns(const Widths& widths);

    // The lead-in for a width's fraction of a pixel (0 to 1); empty where none reaches it.
    const std::string& for_fraction(double fraction) const;
    // The longest lead-in.
    std::size_t longest() const { return longest_; }

    static constexpr int kSteps = 64;

private:
    std::array<std::string, kSteps> leads_;
    std::size_t longest_ = 0;
};

}  // namespace text
