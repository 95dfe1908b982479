// The text box's caret stops blinking after a few seconds without a key, as on the desktop,
// and blinks again with the next key: a blink is a wake-up and a repaint.
#pragma once

#include <QObject>
#include <QTimer>

#include "frontend/qt/clock.h"

namespace frontend {

class CaretRest : public QObject {
public:
    explicit CaretRest(const Clock& wall);
    // The desktop's blinking is back once the game goes.
    ~CaretRest() override;
    CaretRest(const CaretRest&) = delete;
    CaretRest& operator=(const CaretRest&) = delete;

    void start();
    // A key came: the caret blinks again.
    void wake();

private:
    void rest();

    static constexpr int kRestMs = 5000;
    static constexpr int kRestSlackMs = 500;
    const Clock& wall_;
    QTimer timer_;
    int desktop_flash_ms_ = 0;
    bool resting_ = false;
    runtime::Ms last_key_ = 0;
};

}  // namespace frontend
