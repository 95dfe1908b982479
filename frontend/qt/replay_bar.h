// The bar along the bottom of the battle window while a replay is watched: how far the replay
// has come and how long it is ("0:12.3 / 1:05.0"), the part played filled in, and at the end
// the verdict of the replay's expectations, a miss in red with the first one named. A click or
// a drag on the bar goes to that moment. It is the window's drawing, over the floor above the
// key box; scripts do not see it.
#pragma once

#include <QPainter>
#include <string>

#include "frontend/qt/screen_window.h"
#include "frontend/replay/replay.h"

namespace frontend {

class ReplayBar : public ScreenWindow::Overlay {
public:
    ReplayBar(const replay::Replay& replay, const runtime::Screen& battle)
        : replay_(replay), battle_(battle) {}

    // Where the bar is, in twips of the battle screen.
    runtime::Rect area() const;
    // The moment of the replay at `x` twips across the bar (clamped to its ends).
    runtime::Ms time_at(int x) const;
    // "0:12.3 / 1:05.0"
    std::string time_text() const;
    // At the end: "All 12 expectations held", "2 of 12 expectations missed: line 7: ...",
    // or nothing for a replay with none; nothing before the end.
    std::string verdict_text() const;

    void paint(QPainter& painter) const override;

    static constexpr int kHeight = 330;  // twips

private:
    const replay::Replay& replay_;
    const runtime::Screen& battle_;
};

// A miss as the bar says it: "fight.brawlbo2:12: expected NAME VALUE, got ACTUAL" as
// "line 12: expected NAME VALUE, got ACTUAL".
std::string miss_by_line(const std::string& miss);

// A moment as the bar says it: "1:05.0".
std::string replay_time_text(runtime::Ms ms);

}  // namespace frontend
