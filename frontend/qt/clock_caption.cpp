#include "frontend/qt/clock_caption.h"

#include <algorithm>

#include "frontend/qt/fonts.h"
#include "frontend/qt/pixels.h"

namespace frontend {

namespace {

// The bands, top and height in twips, across the whole screen. On the battle screen: sky
// between the training view's strip and the fighters' heads; on the select screen: between
// the title and the players' captions.
constexpr int kBattleTop = 3570, kBattleHeight = 600;
constexpr int kSelectTop = 1230, kSelectHeight = 600;

}  // namespace

std::optional<runtime::Rect> ClockCaption::area(const screens::Program& program,
                                                const runtime::Screen& screen) {
    int width = client_size(screen.design()).width() * runtime::kTwipsPerPixel;
    if (&screen == &program.battle) return runtime::Rect{0, kBattleTop, width, kBattleHeight};
    if (&screen == &program.select) return runtime::Rect{0, kSelectTop, width, kSelectHeight};
    return std::nullopt;
}

std::string ClockCaption::pause_text() const {
    return clock_.paused() ? "Paused" : "";
}

std::string ClockCaption::speed_text() const {
    if (clock_.slowdown() == 1) return {};
    return "Speed 1/" + std::to_string(clock_.slowdown());
}

void ClockCaption::paint(QPainter& painter) const {
    if (!clock_.paused() && clock_.slowdown() == 1) return;
    auto twips = area(program_, screen_);
    if (!twips) return;
    QRect where = pixel_rect(*twips);
    if (!painter.clipBoundingRect().isEmpty() &&
        !painter.clipBoundingRect().intersects(QRectF(where)))
        return;
    painter.save();
    painter.setPen(QColor(0x00, 0x00, 0x80));  // navy, as the computer's tags
    QFont font = control_font();
    font.setBold(true);
    font.setPixelSize(std::max(1, to_pixels(kPauseTextSize)));
    // "Paused" above the middle of the band, the speed under it.
    QRect upper = where, lower = where;
    upper.setBottom(where.top() + where.height() * 3 / 5);
    lower.setTop(upper.bottom() + 1);
    if (clock_.paused()) {
        painter.setFont(font);
        painter.drawText(upper, Qt::AlignHCenter | Qt::AlignBottom,
                         QString::fromStdString(pause_text()));
    }
    if (clock_.slowdown() != 1) {
        font.setBold(false);
        font.setPixelSize(std::max(1, to_pixels(kSpeedTextSize)));
        painter.setFont(font);
        painter.drawText(clock_.paused() ? lower : where, Qt::AlignHCenter | Qt::AlignVCenter,
                         QString::fromStdString(speed_text()));
    }
    painter.restore();
}

}  // namespace frontend
