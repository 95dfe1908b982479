/*
 * Draws the replay bar and formats its texts. area places the bar in twips from the battle
 * screen's design, and time_at turns a position across it into a moment. paint fills the bar,
 * shades the played share, writes the time on the left and fits the verdict into the room on the
 * right.
 */
#include "frontend/qt/replay_bar.h"

#include <algorithm>
#include <cstdio>

#include "frontend/qt/fonts.h"
#include "frontend/qt/pixels.h"

namespace frontend {

// Negative moments show as zero, and the remainder below a tenth is dropped. For example, 65049 ms
// is 650 tenths, which gives minutes 650 / 600 = 1, seconds 65 % 60 = 5 and tenth 0, so the text
// is "1:05.0".
std::string replay_time_text(runtime::Ms ms) {
    const long long tenths = std::max<runtime::Ms>(ms, 0) / 100;
    char text[48];
    std::snprintf(text, sizeof text, "%lld:%02lld.%lld", tenths / 600, tenths / 10 % 60,
                  tenths % 10);
    return text;
}

std::string miss_by_line(const std::string& miss) {
    // "FILE:LINE: expected ..." as "line LINE: expected ...": the file is the one watched, and
    // its name would take the room of what was expected.
    const std::size_t said = miss.rfind(": expected ");
    // Without ": expected ", or with nothing before it, the miss is returned as it came.
    if (said == std::string::npos || said == 0) return miss;
    // This finds the last colon before ": expected ". In "a.x:12: expected", that is the colon
    // after the file name, so the line number taken is "12".
    const std::size_t colon = miss.rfind(':', said - 1);
    if (colon == std::string::npos) return miss;
    return "line " + miss.substr(colon + 1, said - colon - 1) + miss.substr(said);
}

runtime::Rect ReplayBar::area() const {
    // Across the floor, just above the key box.
    const auto& outer = battle_.design().outer;
    // Leaves a twentieth of the width free on each side, and puts the top 1880 twips above the
    // screen's bottom.
    const int margin = outer.width / 20;
    return {margin, outer.height - 1880, outer.width - 2 * margin, kHeight};
}

runtime::Ms ReplayBar::time_at(int x) const {
    const runtime::Rect bar = area();
    // The divisor is at least 1, so a zero-width bar cannot divide by zero. The result is rounded
    // to the nearest millisecond, so three quarters across a 60000 ms replay gives 45000.
    const double share = std::clamp(double(x - bar.left) / std::max(1, bar.width), 0.0, 1.0);
    return runtime::Ms(share * double(replay_.end()) + 0.5);
}

std::string ReplayBar::time_text() const {
    return replay_time_text(replay_.now()) + " / " + replay_time_text(replay_.end());
}

std::string ReplayBar::verdict_text() const {
    if (!replay_.at_end()) return {};
    const replay::Replay::Verdict verdict = replay_.verdict();
    if (verdict.expectations == 0) return {};
    if (verdict.missed == 0)
        return "All " + std::to_string(verdict.expectations) + " expectations held";
    return std::to_string(verdict.missed) + " of " + std::to_string(verdict.expectations) +
           " expectations missed: " + miss_by_line(verdict.first_miss);
}

void ReplayBar::paint(QPainter& painter) const {
    const QRect where = pixel_rect(area());
    // Skips painting when a clip is set and misses the bar. An empty clip bounding rectangle is
    // treated as no clip, so the bar still paints.
    if (!painter.clipBoundingRect().isEmpty() &&
        !painter.clipBoundingRect().intersects(QRectF(where)))
        return;
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 150));
    painter.drawRect(where);
    // A replay of zero length shows as wholly played.
    const double share =
        replay_.end() > 0 ? std::clamp(double(replay_.now()) / double(replay_.end()), 0.0, 1.0) : 1;
    QRect played = where;
    played.setWidth(int(where.width() * share + 0.5));
    const replay::Replay::Verdict verdict = replay_.verdict();
    // The fill turns red only once the end is reached with at least one miss.
    const bool missed = replay_.at_end() && verdict.missed > 0;
    painter.setBrush(missed ? QColor(0xc0, 0x20, 0x20) : QColor(0x20, 0x60, 0xc0));
    painter.drawRect(played);
    QFont font = control_font();
    font.setBold(true);
    font.setPixelSize(std::max(1, where.height() * 2 / 3));
    painter.setFont(font);
    painter.setPen(Qt::white);
    const QRect text = where.adjusted(6, 0, -6, 0);
    const QString time = QString::fromStdString(time_text());
    painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, time);
    const std::string said = verdict_text();
    // The verdict in the room the time leaves, in a smaller face if it needs it.
    const int room = text.width() - painter.fontMetrics().horizontalAdvance(time) - 16;
    if (!said.empty() && room > 0) {
        const QString verdict_words = QString::fromStdString(said);
        // If the verdict is too wide, the font shrinks once from two thirds to half the bar's
        // height, and elision then trims whatever still overflows.
        if (painter.fontMetrics().horizontalAdvance(verdict_words) > room) {
            font.setPixelSize(std::max(1, where.height() / 2));
            painter.setFont(font);
        }
        painter.drawText(text, Qt::AlignRight | Qt::AlignVCenter,
                         painter.fontMetrics().elidedText(verdict_words, Qt::ElideRight, room));
    }
    painter.restore();
}

}  // namespace frontend
