// The tags that say which fighters the computer plays: a short line of text ("Computer: hard")
// under each such player's health bar on the battle screen. They belong to the front end, not
// to the game's screen: they lie on the bare background below the bars' outlines, move and
// cover no element, and scripts do not see them. They are laid out in twips of the screen and
// drawn through the one mapping from twips to pixels, so they scale with the window.
#pragma once

#include <QPainter>
#include <QRect>
#include <string>

#include "fighters/battle_form.h"
#include "frontend/computer/computer.h"

namespace frontend {

class ComputerLabels {
public:
    ComputerLabels(const computer::Computer& computer, const fighters::BattleForm& battle)
        : computer_(computer), battle_(battle) {}

    // A player's tag, in twips of the battle screen: just under its health bar's outline,
    // player 1's at the left end, player 2's at the right end.
    runtime::Rect area(fighters::PlayerNo player) const;
    // "Computer: easy", "Computer: normal", "Computer: hard", or "" while a person plays.
    std::string text(fighters::PlayerNo player) const;
    // Draws the tags that reach into `area` (pixels of the battle screen's window).
    void paint(QPainter& painter, const QRect& area) const;

    static constexpr int kWidth = 2400;    // twips
    static constexpr int kHeight = 300;    // twips
    static constexpr int kBelowBar = 75;   // twips between the outline and the tag
    static constexpr int kTextSize = 195;  // twips, the height of the letters

private:
    const computer::Computer& computer_;
    const fighters::BattleForm& battle_;
};

}  // namespace frontend
