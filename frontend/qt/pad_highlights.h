// The pads' highlights on the select screen: a frame in the player's colour around the
// portrait that the player's pad points at, inside the frame of the player's own row. It is
// the window's drawing, not an element of the screen: it moves and covers nothing of the
// layout, and it shows only while the player's pad is connected.
#pragma once

#include <QPainter>
#include <array>

#include "frontend/pads/player_input.h"
#include "frontend/pads/select_highlight.h"
#include "frontend/qt/screen_window.h"
#include "runtime/geometry.h"
#include "screens/select_form.h"

namespace frontend {

class PadHighlights : public ScreenWindow::Overlay {
public:
    explicit PadHighlights(const screens::SelectForm& select) : select_(select) {}

    // The select screen's window, once it is made.
    void draw_on(ScreenWindow& window);
    void set_connected(fighters::PlayerNo player, bool connected);
    bool shown(fighters::PlayerNo player) const { return connected_[std::size_t(player)]; }

    // Each visit to the select screen starts on the players' current characters.
    void start_visit();
    void step(fighters::PlayerNo player, pads::Action way);
    fighters::Character at(fighters::PlayerNo player) const { return positions_.at(player); }
    // The portrait the player's highlight is on.
    runtime::Image& portrait(fighters::PlayerNo player) const;
    // The area the player's frame covers, in twips.
    runtime::Rect frame(fighters::PlayerNo player) const;

    void paint(QPainter& painter) const override;

    // Three pixels wide, in the players' colours (red for player 1, blue for player 2), with
    // a white line inside.
    static constexpr int kThickness = 3 * runtime::kTwipsPerPixel;
    static constexpr std::array<runtime::Colour, 2> kColours = {
        runtime::Colour::from_bgr(0x2020E0), runtime::Colour::from_bgr(0xE05A1E)};

private:
    void repaint(fighters::PlayerNo player);

    const screens::SelectForm& select_;
    ScreenWindow* window_ = nullptr;
    pads::SelectHighlight positions_;
    std::array<bool, 2> connected_{};
};

}  // namespace frontend
