// A short line over the windows for what the player asked of the front end and should know came
// of it ("Replay saved: /home/ann/.local/share/brawlbo2/replays/2026-12-13_20-15-30.brawlbo2",
// "The replay could not be saved: No space left on device"): across every window a third of the
// way down, in the battle screen's sky, for kShownMs, then fading out in a few steps. A new line
// takes the old one's place. It is the windows' drawing; the game does not see it.
#pragma once

#include <QPainter>
#include <QTimer>
#include <functional>
#include <string>

#include "frontend/qt/screen_window.h"
#include "runtime/screen.h"

namespace frontend {

class Notice {
public:
    Notice();

    // Shows `line` from now until it has faded.
    void say(std::string line);
    const std::string& line() const { return line_; }
    bool showing() const { return opacity_ > 0; }

    // Where the line shows on a screen, in twips.
    static runtime::Rect area(const runtime::Screen& screen);
    void paint(QPainter& painter, const runtime::Screen& screen) const;
    // Called when the line changed or faded a step: the windows repaint its area.
    std::function<void()> on_changed;

    // Drawn over one window.
    class OnScreen : public ScreenWindow::Overlay {
    public:
        OnScreen(const Notice& notice, const runtime::Screen& screen)
            : notice_(notice), screen_(screen) {}
        void paint(QPainter& painter) const override { notice_.paint(painter, screen_); }

    private:
        const Notice& notice_;
        const runtime::Screen& screen_;
    };

    static constexpr int kShownMs = 5000;
    static constexpr int kFadeSteps = 8;
    static constexpr int kFadeStepMs = 80;

private:
    void step();

    std::string line_;
    QTimer timer_;
    double opacity_ = 0;
};

}  // namespace frontend
