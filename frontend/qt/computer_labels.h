// The tags that say which fighters the computer plays: a short line of text ("Computer: hard")
// under each such player's health bar on the battle screen, and under its row of portraits on
// the select screen, where the computer will pick for it. They belong to the front end, not to
// the game's screens: they lie on bare background, move and cover no element, and scripts do
// not see them. They are laid out in twips of the screen and drawn through the one mapping
// from twips to pixels, so they scale with the window.
#pragma once

#include <QPainter>
#include <QRect>
#include <optional>
#include <string>

#include "frontend/computer/computer.h"
#include "frontend/qt/screen_window.h"
#include "screens/program.h"

namespace frontend {

class ComputerLabels {
public:
    ComputerLabels(const computer::Computer& computer, const screens::Program& program)
        : computer_(computer), program_(program) {}

    // A player's tag on a screen, in twips of that screen: just under the player's health bar
    // (battle) or row of portraits (select), player 1's at the left end, player 2's at the
    // right end. Nothing for another screen.
    std::optional<runtime::Rect> area(const runtime::Screen& screen,
                                      fighters::PlayerNo player) const;
    // "Computer: easy", "Computer: normal", "Computer: hard", or "" while a person plays.
    std::string text(fighters::PlayerNo player) const;
    // Draws the screen's tags, in the screen's pixels at its normal size.
    void paint(QPainter& painter, const runtime::Screen& screen) const;

    // The tags of one screen, as an overlay of its window.
    class OnScreen : public ScreenWindow::Overlay {
    public:
        OnScreen(const ComputerLabels& labels, const runtime::Screen& screen)
            : labels_(labels), screen_(screen) {}
        void paint(QPainter& painter) const override { labels_.paint(painter, screen_); }

    private:
        const ComputerLabels& labels_;
        const runtime::Screen& screen_;
    };

    static constexpr int kWidth = 2400;    // twips
    static constexpr int kHeight = 300;    // twips
    static constexpr int kBelow = 90;      // twips between the bar or row and the tag
    static constexpr int kTextSize = 195;  // twips, the height of the letters

private:
    const computer::Computer& computer_;
    const screens::Program& program_;
};

}  // namespace frontend
