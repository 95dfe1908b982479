/*
 * Places and draws the computer's level tags for both players. area finds the outline a player's
 * tag hangs under on the battle or select screen, text builds the words from the computer's level,
 * and paint draws each tag that has both words and a place.
 */
#include "frontend/qt/computer_labels.h"

#include <algorithm>

#include "frontend/qt/fonts.h"
#include "frontend/qt/pixels.h"

namespace frontend {

using fighters::PlayerNo;

std::optional<runtime::Rect> ComputerLabels::area(const runtime::Screen& screen,
                                                  PlayerNo player) const {
    bool one = player == PlayerNo::One;
    const runtime::Shape* under = nullptr;  // the outline the tag sits under
    // Screens are told apart by address, so only the program's own battle and select screens get
    // tags.
    if (&screen == &program_.battle)
        under = one ? &program_.battle.Shape1 : &program_.battle.Shape2;
    if (&screen == &program_.select)
        under = one ? &program_.select.BorderShape : &program_.select.BorderShape2;
    if (!under) return std::nullopt;
    runtime::Rect outline = under->paint_bounds();
    // Player 1's tag starts at the outline's left edge and player 2's ends at its right edge: left
    // 6000 and width 3000 give 6000 + 3000 - 2400 = 6600.
    int left = one ? under->left() : under->left() + under->width() - kWidth;
    return runtime::Rect{left, outline.bottom() + kBelow, kWidth, kHeight};
}

std::string ComputerLabels::text(PlayerNo player) const {
    if (!computer_.plays(player)) return {};
    return "Computer: " + std::string(computer::level_name(computer_.level(player)));
}

void ComputerLabels::paint(QPainter& painter, const runtime::Screen& screen) const {
    for (PlayerNo player : fighters::kPlayers) {
        std::string tag = text(player);
        auto twips = this->area(screen, player);
        if (tag.empty() || !twips) continue;
        QRect where = pixel_rect(*twips);
        QFont font = control_font();
        font.setBold(true);
        // Kept at one pixel or more, so a very small window never asks for a zero or negative font
        // size.
        font.setPixelSize(std::max(1, to_pixels(kTextSize)));
        painter.save();
        painter.setFont(font);
        painter.setPen(QColor(0x00, 0x00, 0x80));  // navy, on the cyan or grey background
        painter.drawText(
            where, Qt::AlignVCenter | (player == PlayerNo::One ? Qt::AlignLeft : Qt::AlignRight),
            QString::fromStdString(tag));
        painter.restore();
    }
}

}  // namespace frontend
