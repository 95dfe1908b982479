// The caption that tells the player the game's clock is not running as usual: "Paused" while
// it stands, and the speed ("Speed 1/4") while it runs slowly. It is the window's drawing, no
// element of the screen: it lies on bare background in a band of each screen that no element
// uses (the sky above the fighters, the space under the select screen's title), so it moves
// and covers nothing of the layout, and scripts do not see it.
#pragma once

#include <QPainter>
#include <optional>
#include <string>

#include "frontend/qt/game_clock.h"
#include "frontend/qt/screen_window.h"
#include "screens/program.h"

namespace frontend {

class ClockCaption : public ScreenWindow::Overlay {
public:
    ClockCaption(const GameClock& clock, const screens::Program& program,
                 const runtime::Screen& screen)
        : clock_(clock), program_(program), screen_(screen) {}

    // The band of a screen the caption is drawn in, in twips.
    static std::optional<runtime::Rect> area(const screens::Program& program,
                                             const runtime::Screen& screen);
    // "Paused" while the clock stands, or nothing.
    std::string pause_text() const;
    // "Speed 1/2", "Speed 1/4", "Speed 1/8", or nothing at full speed.
    std::string speed_text() const;

    void paint(QPainter& painter) const override;

    static constexpr int kPauseTextSize = 270;  // twips, the height of the letters
    static constexpr int kSpeedTextSize = 180;  // twips

private:
    const GameClock& clock_;
    const screens::Program& program_;
    const runtime::Screen& screen_;
};

}  // namespace frontend
