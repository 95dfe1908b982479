#include "frontend/qt/computer_labels.h"

#include "frontend/qt/fonts.h"
#include "frontend/qt/pixels.h"

namespace frontend {

using fighters::PlayerNo;

runtime::Rect ComputerLabels::area(PlayerNo player) const {
    const runtime::Shape& outline = player == PlayerNo::One ? battle_.Shape1 : battle_.Shape2;
    int left = player == PlayerNo::One ? outline.left() : outline.left() + outline.width() - kWidth;
    return runtime::Rect{left, outline.top() + outline.height() + kBelowBar, kWidth, kHeight};
}

std::string ComputerLabels::text(PlayerNo player) const {
    if (!computer_.plays(player)) return {};
    return "Computer: " + std::string(computer::level_name(computer_.level(player)));
}

void ComputerLabels::paint(QPainter& painter, const QRect& area) const {
    for (PlayerNo player : {PlayerNo::One, PlayerNo::Two}) {
        std::string tag = text(player);
        QRect where = pixel_rect(this->area(player));
        if (tag.empty() || !where.intersects(area)) continue;
        QFont font = control_font();
        font.setBold(true);
        font.setPixelSize(std::max(1, to_pixels(kTextSize)));
        painter.save();
        painter.setFont(font);
        painter.setPen(QColor(0x00, 0x00, 0x80));  // navy on the cyan background
        painter.drawText(
            where, Qt::AlignVCenter | (player == PlayerNo::One ? Qt::AlignLeft : Qt::AlignRight),
            QString::fromStdString(tag));
        painter.restore();
    }
}

}  // namespace frontend
