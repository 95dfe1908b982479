// Which stretch of a long text an edit box holds. An edit box lays out its whole text at every
// key, so a box that may hold 32,767 characters holds only a stretch of them around its caret, a
// few box widths (the margin) on either side: then a key costs the same however long the text
// is. The stretch moves along when the caret or a selection comes within a margin of one of its
// ends (the text's own ends aside), and narrows again when it has grown past three margins on
// a side; a moved stretch keeps two margins beyond the caret and the selection. Its ends are
// always at the start of a character.
//
// The edit shows its stretch where a box holding the whole text would: the stretch knows how
// wide the text before it is, counted on from where it was as it moves (so a move costs what the
// text it passes costs), and the lead-in that starts its text at a whole pixel of the whole text
// (widths.h). The scrolling of the view is the edit box's own rule, counted over the whole text.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "frontend/text/widths.h"

namespace text {

// A stretch of a text, in bytes: from `begin` up to `end`.
struct Range {
    std::size_t begin = 0, end = 0;
    friend bool operator==(const Range&, const Range&) = default;
};

// The stretch that keeps two margins before byte `low` and after byte `high` of `text`, from
// and to the start of a character.
Range range_around(std::string_view text, std::size_t low, std::size_t high, std::size_t margin);
// Whether `held` keeps a margin on either side of a place (or reaches the text's end on that
// side), so that a key that moves the caret there needs no other stretch.
bool keeps_margins(Range held, std::size_t place, std::size_t length, std::size_t margin);
// Where the stretch goes for a caret and a selection from `low` to `high`: nothing while it
// keeps a margin on either side and no more than three.
std::optional<Range> moved_for(std::string_view text, Range held, std::size_t low, std::size_t high,
                               std::size_t margin);
// How many characters a stretch keeps beyond the caret: what a view of `line_width` pixels can
// show (the narrowest letter's worth, and one cut in two on either side), four times over unless
// `asked`, never less than once, and the longest lead-in on top.
std::size_t margin_for(int line_width, double narrowest, std::optional<int> asked,
                       std::size_t longest_lead_in);

// The edit box's scrolling rule over the whole text: the caret (at x `caret`) stays in the view
// `line_width` wide, and the view moves only as far as the caret pushes it; a text that fits
// (`width_used` wide) stands at the left. Returns the view's new left edge.
int scrolled(int view, int caret, int width_used, int line_width);

// The stretch an edit holds, with the width of the text before it and its lead-in.
class Stretch {
public:
    Range range() const { return range_; }
    std::size_t begin() const { return range_.begin; }
    std::size_t end() const { return range_.end; }
    // How wide the text before the stretch is, in pixels.
    double begin_x() const { return begin_x_; }
    // The lead-in before the stretch's text, and where the edit's text (the lead-in first)
    // starts over the whole text, in whole pixels.
    const std::string& lead_in() const { return *lead_; }
    int origin() const { return origin_; }

    // Holds `range` of `text`. The width before it is counted on from the width before the
    // present stretch, over the text between the two beginnings, which must not have changed.
    void hold(std::string_view text, Range range, const Widths& widths, const LeadIns& leads);
    // The text before the stretch changed, or the widths did: the next hold counts from the
    // start of the text.
    void forget_width() {
        range_.begin = 0;
        begin_x_ = 0;
    }
    // The edit changed its stretch: `removed` bytes gave way to `added`.
    void edited(std::size_t removed, std::size_t added) {
        range_.end = range_.end - removed + added;
    }

private:
    Range range_;
    double begin_x_ = 0;
    const std::string* lead_ = &kNoLeadIn;
    int origin_ = 0;
    static const std::string kNoLeadIn;
};

}  // namespace text
