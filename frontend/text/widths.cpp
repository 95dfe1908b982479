/*
 * Measures UTF-8 text in an edit box's font and builds the lead-ins from those widths. ASCII bytes
 * add their advance from the table, and each unbroken run of other bytes goes to the front end's
 * measure in one piece. LeadIns searches breadth first over printable ASCII letters for the
 * shortest string reaching each 64th of a pixel, and for_fraction picks one by a width's fraction.
 */
#include "frontend/text/widths.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace text {

double Widths::of(std::string_view utf8) const {
    double width = 0;
    std::size_t i = 0;
    while (i < utf8.size()) {
        auto byte = static_cast<unsigned char>(utf8[i]);
        if (byte < 0x80) {
            width += advance_[byte];
            ++i;
            continue;
        }
        // The run takes every consecutive byte of 0x80 or above, so no multi-byte character is
        // split and neighbouring non-ASCII characters are measured together.
        std::size_t run = i;
        while (run < utf8.size() && static_cast<unsigned char>(utf8[run]) >= 0x80) ++run;
        width += measure_(utf8.substr(i, run - i));
        i = run;
    }
    return width;
}

double Widths::narrowest() const {
    // 0x21 up to 0x7E are the printable letters, leaving out the space and DEL.
    return *std::min_element(advance_.begin() + 0x21, advance_.begin() + 0x7F);
}

LeadIns::LeadIns(const Widths& widths) {
    // Breadth first from the empty lead-in: each step adds a letter, so each fraction is
    // reached first by a shortest lead-in.
    std::array<bool, kSteps> found{};
    found[0] = true;
    std::vector<int> reached{0};
    for (std::size_t next = 0; next < reached.size(); ++next) {
        for (int c = 0x21; c < 0x7F; ++c) {
            // Each letter steps by its advance in 64ths, rounded: an advance of 7.3 pixels gives
            // 467.2, so 467, and from fraction 0 it reaches 467 % 64 = 19.
            int step = int(std::lround(widths.advance(static_cast<unsigned char>(c)) * kSteps));
            int fraction = (reached[next] + step) % kSteps;
            if (found[std::size_t(fraction)]) continue;
            found[std::size_t(fraction)] = true;
            std::string& lead = leads_[std::size_t(fraction)];
            lead = leads_[std::size_t(reached[next])] + char(c);
            reached.push_back(fraction);
            longest_ = std::max(longest_, lead.size());
        }
    }
}

const std::string& LeadIns::for_fraction(double fraction) const {
    // A fraction close to 1 rounds to 64 and wraps to 0: 0.995 × 64 = 63.68 rounds to 64, so the
    // empty lead-in of a whole pixel is chosen.
    return leads_[std::size_t(std::lround(fraction * kSteps)) % kSteps];
}

}  // namespace text
