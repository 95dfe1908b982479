#include "frontend/text/stretch.h"

#include <algorithm>
#include <cmath>

#include "runtime/characters.h"

namespace text {

const std::string Stretch::kNoLeadIn;

Range range_around(std::string_view text, std::size_t low, std::size_t high, std::size_t margin) {
    const std::size_t keep = 2 * margin;
    std::size_t begin = low <= keep ? 0 : low - keep;
    while (begin > 0 && runtime::continues_character(text[begin])) --begin;
    std::size_t end = std::min(text.size(), high + keep);
    while (end < text.size() && runtime::continues_character(text[end])) ++end;
    return {begin, end};
}

bool keeps_margins(Range held, std::size_t place, std::size_t length, std::size_t margin) {
    return held.begin <= place && place <= held.end &&
           (held.begin == 0 || place - held.begin >= margin) &&
           (held.end == length || held.end - place >= margin);
}

std::optional<Range> moved_for(std::string_view text, Range held, std::size_t low, std::size_t high,
                               std::size_t margin) {
    const std::size_t length = text.size();
    bool near_ends = (held.begin > 0 && low - held.begin < margin) ||
                     (held.end < length && held.end - high < margin);
    bool too_wide = low - held.begin > 3 * margin || held.end - high > 3 * margin;
    if (!near_ends && !too_wide) return std::nullopt;
    return range_around(text, low, high, margin);
}

std::size_t margin_for(int line_width, double narrowest, std::optional<int> asked,
                       std::size_t longest_lead_in) {
    int shows = int(std::ceil(std::max(line_width, 1) / std::max(narrowest, 1.0))) + 2;
    return std::size_t(std::max(shows, asked.value_or(4 * shows))) + longest_lead_in;
}

int scrolled(int view, int caret, int width_used, int line_width) {
    const int w = line_width;
    // A view the caret pushed to the text's start may then stand right of the text's end.
    for (int pass = 0; pass < 2; ++pass) {
        if (width_used <= w)
            view = 0;
        else if (caret - view >= w)
            view = caret - w + 1;
        else if (caret - view < 0 && view < width_used)
            view = caret;
        else if (width_used - view < w)
            view = width_used - w + 1;
        else
            view = std::max(0, view);
    }
    return view;
}

void Stretch::hold(std::string_view text, Range range, const Widths& widths, const LeadIns& leads) {
    // The width before the new stretch, from the width before the present one.
    if (range.begin == 0)
        begin_x_ = 0;
    else if (range.begin < range_.begin)
        begin_x_ -= widths.of(text.substr(range.begin, range_.begin - range.begin));
    else
        begin_x_ += widths.of(text.substr(range_.begin, range.begin - range_.begin));
    range_ = range;
    // The lead-in makes up the fraction of a pixel, so that the edit's text starts at a whole
    // pixel of the whole text, as wide as the text before the stretch less the fraction.
    lead_ = range.begin == 0 ? &kNoLeadIn : &leads.for_fraction(begin_x_ - std::floor(begin_x_));
    origin_ = int(std::lround(begin_x_ - widths.of(*lead_)));
}

}  // namespace text
