#include "frontend/qt/caret_rest.h"

#include <QApplication>
#include <utility>

namespace frontend {

CaretRest::CaretRest(const Clock& wall) : wall_(wall) {
    desktop_flash_ms_ = QApplication::cursorFlashTime();
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::CoarseTimer);
    connect(&timer_, &QTimer::timeout, this, [this] { rest(); });
}

CaretRest::~CaretRest() {
    if (resting_) QApplication::setCursorFlashTime(desktop_flash_ms_);
}

void CaretRest::start() {
    timer_.start(kRestMs);
}

void CaretRest::rest() {
    // The timer is set once, not at every key: it looks when the last key came. A coarse
    // timer may ring a little early; half a second early is near enough.
    runtime::Ms quiet_for = wall_.now() - last_key_;
    if (quiet_for + kRestSlackMs < kRestMs) {
        timer_.start(int(kRestMs - quiet_for));
        return;
    }
    if (resting_ || desktop_flash_ms_ <= 0) return;
    resting_ = true;
    QApplication::setCursorFlashTime(0);  // a steady caret
}

void CaretRest::wake() {
    last_key_ = wall_.now();
    if (std::exchange(resting_, false)) {
        QApplication::setCursorFlashTime(desktop_flash_ms_);
        timer_.start(kRestMs);
    }
}

}  // namespace frontend
