// The controls card (F4): a card over the scene that names every key and button there is, read
// from their tables: both players' keys (movement::kGameKeys), the pads' buttons
// (pads::kPadButtons) and the front end's own keys (kFrontEndKeys). And the keys hint: at
// start, one line in the battle screen's sky names the card's key, and fades after the first
// game key or a few seconds. Neither is part of the game's screens nor saved anywhere.
#pragma once

#include <QPainter>
#include <QTimer>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "fighters/roster.h"
#include "frontend/qt/screen_window.h"
#include "movement/keyboard.h"
#include "runtime/screen.h"

namespace frontend {

// The name of the key a player presses for an action. The card asks this one function for
// every player's key, so that keys the players bound themselves show as they are bound.
using GameKeyNames = std::function<std::string(fighters::PlayerNo, movement::Action)>;
// The game's own keys: "Left", "I", "A".
std::string game_key_name(fighters::PlayerNo player, movement::Action action);

class ControlsCard {
public:
    // One line of the card: what a key or button does, and which it is.
    struct Row {
        std::string what;
        std::array<std::string, 2> players;  // each player's key
        std::string pads;                    // the pads' buttons for it
    };
    struct FrontEndRow {
        std::string keys;  // "F11, Alt+Return, Alt+Enter"
        std::string what;  // "full screen on or off"
    };
    struct Text {
        std::vector<Row> rows;  // the players' actions, then the pads' way between screens
        std::vector<FrontEndRow> front_end;
    };

    explicit ControlsCard(GameKeyNames names = game_key_name);

    // From now on the players' keys are named by `names`.
    void set_key_names(GameKeyNames names);
    // Everything the card says, from the tables as they are now.
    Text text() const;

    bool on() const { return on_; }
    void set_on(bool on) { on_ = on; }

    // Where the card lies on a screen, in twips: in its middle, as large as fits.
    static runtime::Rect area(const runtime::Screen& screen);
    void paint(QPainter& painter, const runtime::Screen& screen) const;
    // How many of the front end's rows the card has room for in each of its two columns on a
    // screen, and how many each column holds.
    int front_end_room(const runtime::Screen& screen) const;
    int front_end_per_column() const;

    // The card on one screen, as an overlay of its window.
    class OnScreen : public ScreenWindow::Overlay {
    public:
        OnScreen(const ControlsCard& card, const runtime::Screen& screen)
            : card_(card), screen_(screen) {}
        void paint(QPainter& painter) const override { card_.paint(painter, screen_); }

    private:
        const ControlsCard& card_;
        const runtime::Screen& screen_;
    };

private:
    GameKeyNames names_;
    bool on_ = false;
};

// The one line in the battle screen's sky that names the card's key, from the start until
// the first game key or kShownMs, then fading out in a few steps; once gone it asks for no
// paint again.
class KeysHint : public ScreenWindow::Overlay {
public:
    explicit KeysHint(ScreenWindow& battle);

    // The line, read from the front end's keys: "F4: the keys".
    static std::string line();
    static runtime::Rect area();
    // From now until it has faded. Nothing shows before.
    void start();
    // A game key came: the line fades now.
    void fade();
    bool showing() const { return opacity_ > 0; }
    double opacity() const { return opacity_; }

    void paint(QPainter& painter) const override;

    static constexpr int kShownMs = 6000;
    static constexpr int kFadeSteps = 8;
    static constexpr int kFadeStepMs = 80;

private:
    void step();

    ScreenWindow& battle_;
    QTimer timer_;
    double opacity_ = 0;
    bool fading_ = false;
};

}  // namespace frontend
