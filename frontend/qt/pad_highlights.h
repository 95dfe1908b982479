// The pads' highlights on the select screen: a frame in the player's colour around the
// portrait that the player's pad points at, inside the frame of the player's own row. It is
// the window's drawing, not an element of the screen: it moves and covers nothing of the
// layout, and it shows only while the player's pad is connected. Where each pad points is the
// session's (session.h); the drawing follows it.
#pragma once

#include <QPainter>
#include <array>

#include "frontend/qt/screen_window.h"
#include "frontend/session/session.h"
#include "runtime/geometry.h"

namespace frontend {

class PadHighlights : public ScreenWindow::Overlay {
public:
    explicit PadHighlights(const session::Session& session) : session_(session) {}

    // The select screen's window, once it is made.
    void draw_on(ScreenWindow& window);
    // Repaints where a highlight moved, came or went since the last look.
    void look();

    bool shown(fighters::PlayerNo player) const { return session_.pad_connected(player); }
    fighters::Character at(fighters::PlayerNo player) const {
        return session_.highlight().at(player);
    }
    // The area the player's frame covers, in twips.
    runtime::Rect frame(fighters::PlayerNo player) const { return frame(player, at(player)); }

    void paint(QPainter& painter) const override;

    // Three pixels wide, in the players' colours (red for player 1, blue for player 2), with
    // a white line inside.
    static constexpr int kThickness = 3 * runtime::kTwipsPerPixel;
    static constexpr std::array<runtime::Colour, 2> kColours = {
        runtime::Colour::from_bgr(0x2020E0), runtime::Colour::from_bgr(0xE05A1E)};

private:
    // The frame of the player's highlight on a character's portrait.
    runtime::Rect frame(fighters::PlayerNo player, fighters::Character at) const;

    const session::Session& session_;
    ScreenWindow* window_ = nullptr;
    struct Drawn {
        bool shown = false;
        fighters::Character at = fighters::Character::Man;
        bool operator==(const Drawn&) const = default;
    };
    std::array<Drawn, 2> drawn_{};  // as last looked at
};

}  // namespace frontend
