#include "frontend/qt/notice.h"

#include <QFontMetrics>
#include <algorithm>
#include <utility>

#include "frontend/qt/fonts.h"
#include "frontend/qt/pixels.h"

namespace frontend {

namespace {

// In pixels of the screen at its normal size.
constexpr int kMargin = 6;
constexpr int kHeight = 20;
constexpr int kTextPixels = 12;

}  // namespace

Notice::Notice() {
    timer_.setSingleShot(true);
    QObject::connect(&timer_, &QTimer::timeout, [this] { step(); });
}

void Notice::say(std::string line) {
    line_ = std::move(line);
    opacity_ = 1;
    timer_.start(kShownMs);
    if (on_changed) on_changed();
}

void Notice::step() {
    opacity_ = std::max(0.0, opacity_ - 1.0 / kFadeSteps);
    if (opacity_ < 1e-9) opacity_ = 0;
    if (on_changed) on_changed();
    if (opacity_ > 0) timer_.start(kFadeStepMs);
}

runtime::Rect Notice::area(const runtime::Screen& screen) {
    // A third of the way down: in the battle screen's sky, below its health bars and buttons.
    const QSize client = client_size(screen.design());
    return {kMargin * runtime::kTwipsPerPixel, client.height() / 3 * runtime::kTwipsPerPixel,
            std::max(1, client.width() - 2 * kMargin) * runtime::kTwipsPerPixel,
            kHeight * runtime::kTwipsPerPixel};
}

void Notice::paint(QPainter& painter, const runtime::Screen& screen) const {
    if (opacity_ <= 0) return;
    const QRect where = pixel_rect(area(screen));
    painter.save();
    painter.setOpacity(opacity_);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x00, 0x00, 0x50));
    painter.drawRect(where);
    QFont font = control_font();
    font.setPixelSize(kTextPixels);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    const QRect text = where.adjusted(6, 0, -6, 0);
    // A long path loses its middle, never its file's name.
    painter.drawText(text, Qt::AlignCenter | Qt::TextSingleLine,
                     painter.fontMetrics().elidedText(QString::fromStdString(line_),
                                                      Qt::ElideMiddle, text.width()));
    painter.restore();
}

}  // namespace frontend
