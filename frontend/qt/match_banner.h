// Match mode's drawings over the battle screen: the score under the health bars while a
// match is on ("Round 2   1 - 0"), the KO announced over the stage for the hold after a
// round (who won it, or a draw, and the score), and the winner's banner once the match is
// over, with its choice: Enter (a pad's Start) for a rematch, Escape (a pad's Back) for the
// select screen. They belong to the front end, not to the game's screens: scripts read the
// match by its names instead. Each look compares what it would show with what it shows and
// repaints only what changed.
#pragma once

#include <QPainter>
#include <string>

#include "frontend/match/match.h"
#include "frontend/qt/screen_window.h"

namespace frontend {

class MatchBanner : public ScreenWindow::Overlay {
public:
    // What it shows, as texts; empty texts show nothing.
    struct Shown {
        std::string score;     // "Round 2   1 - 0"
        std::string headline;  // "K.O.", "Double K.O.", "Player 1 wins the match!"
        std::string line;      // "Player 1 takes round 1", "A draw", "2 - 1"
        std::string choices;   // "Enter: rematch     Escape: select screen"
        friend bool operator==(const Shown&, const Shown&) = default;
    };
    static Shown shown_for(const match::Match& match);

    explicit MatchBanner(const match::Match& match) : match_(match) {}

    // Reads the match and repaints in the window what changed.
    void look(ScreenWindow& window);
    const Shown& shown() const { return shown_; }
    void paint(QPainter& painter) const override;

    // Where its parts lie, in twips of the battle screen: the score in the middle just under
    // the bars, between the computer players' tags; the banner across the sky.
    static constexpr runtime::Rect kScoreArea{3000, 760, 4875, 300};
    static constexpr runtime::Rect kBannerArea{1800, 2000, 7275, 2300};

private:
    const match::Match& match_;
    Shown shown_;
};

}  // namespace frontend
