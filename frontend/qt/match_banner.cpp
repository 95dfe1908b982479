/*
 * Turns a match's state into text and paints it over the stage. shown_for builds the score strip,
 * headline, line and choices from the match. look compares that text with what was last shown and
 * asks the window to repaint only the score area or the banner area whose text changed. paint then
 * draws from the stored text, so look must run first for a paint to show the current state.
 */
#include "frontend/qt/match_banner.h"

#include <algorithm>

#include "frontend/qt/fonts.h"
#include "frontend/qt/pixels.h"

namespace frontend {

using fighters::PlayerNo;

namespace {

std::string player_name(PlayerNo player) {
    return player == PlayerNo::One ? "Player 1" : "Player 2";
}

// Player one's wins first, then player two's: "2 - 1" means player one has won two rounds.
std::string score_of(const match::Match& match) {
    return std::to_string(match.wins(PlayerNo::One)) + " - " +
           std::to_string(match.wins(PlayerNo::Two));
}

QFont font_of(int twips, bool bold) {
    QFont font = control_font();
    font.setBold(bold);
    // Small twips values can round to zero pixels; the size is clamped to at least 1.
    font.setPixelSize(std::max(1, to_pixels(twips)));
    return font;
}

}  // namespace

MatchBanner::Shown MatchBanner::shown_for(const match::Match& match) {
    Shown shown;
    // With no match on, every string stays empty, so look clears both areas and paint draws
    // nothing.
    if (!match.on()) return shown;
    shown.score = "Round " + std::to_string(match.round()) + "   " + score_of(match);
    switch (match.phase()) {
        case match::Phase::Fighting:
            break;
        case match::Phase::Knockout:
            if (match.draw()) {
                shown.headline = "Double K.O.";
                shown.line = "Round " + std::to_string(match.round()) + " is a draw   " +
                             score_of(match);
            } else {
                shown.headline = "K.O.";
                shown.line = player_name(*match.round_winner()) + " takes round " +
                             std::to_string(match.round()) + "   " + score_of(match);
            }
            break;
        case match::Phase::Over:
            shown.headline = player_name(*match.winner()) + " wins the match!";
            shown.line = score_of(match);
            shown.choices = "Enter: rematch      Escape: select screen";
            break;
    }
    return shown;
}

void MatchBanner::look(ScreenWindow& window) {
    Shown now = shown_for(match_);
    // Equal text means neither area is repainted, which keeps idle wake-ups cheap.
    if (now == shown_) return;
    if (now.score != shown_.score) window.repaint_area(kScoreArea);
    if (now.headline != shown_.headline || now.line != shown_.line ||
        now.choices != shown_.choices)
        window.repaint_area(kBannerArea);
    // shown_ is replaced only after both comparisons, since each needs the old text.
    shown_ = std::move(now);
}

void MatchBanner::paint(QPainter& painter) const {
    painter.save();
    if (!shown_.score.empty()) {
        painter.setFont(font_of(210, true));
        painter.setPen(QColor(0x00, 0x00, 0x80));  // navy on the cyan sky, as the tags
        painter.drawText(pixel_rect(kScoreArea), Qt::AlignCenter,
                         QString::fromStdString(shown_.score));
    }
    // The banner is drawn only when there is a headline, so during Fighting only the score strip
    // shows.
    if (!shown_.headline.empty()) {
        const QRect banner = pixel_rect(kBannerArea);
        painter.setPen(QPen(QColor(0x00, 0x00, 0x80), 2));
        painter.setBrush(QColor(0xff, 0xff, 0xe0, 235));  // pale yellow, the stage showing through
        painter.drawRect(banner.adjusted(1, 1, -2, -2));
        // For a 90-pixel banner: third is 30, and top starts 5 down and is 40 high. Middle is 20
        // high from top's bottom, and bottom takes the rest.
        const int third = banner.height() / 3;
        QRect top(banner.left(), banner.top() + third / 6, banner.width(), third + third / 3);
        QRect middle(banner.left(), top.bottom(), banner.width(), third * 2 / 3);
        QRect bottom(banner.left(), middle.bottom(), banner.width(), banner.bottom() - middle.bottom());
        painter.setPen(QColor(0xc0, 0x00, 0x00));
        // When the match is over the choices line needs room, so the headline shrinks from 720 to
        // 540 twips.
        painter.setFont(font_of(shown_.choices.empty() ? 720 : 540, true));
        painter.drawText(top, Qt::AlignCenter, QString::fromStdString(shown_.headline));
        painter.setPen(QColor(0x00, 0x00, 0x80));
        painter.setFont(font_of(300, true));
        painter.drawText(middle, Qt::AlignCenter, QString::fromStdString(shown_.line));
        if (!shown_.choices.empty()) {
            painter.setFont(font_of(240, false));
            painter.drawText(bottom, Qt::AlignCenter, QString::fromStdString(shown_.choices));
        }
    }
    painter.restore();
}

}  // namespace frontend
