// The training view (F3), drawn over the battle screen's stage. It shows what decides every
// blow, read from the game's state at the moment shown and never changing it:
//  - under each health bar, a panel: the player's fighter, the frame it shows (pose word,
//    place in the pose's frames, sheet index), the timer that moves it on, how long until
//    that timer's next tick or, for an attack, until its hit frame, and its reach;
//  - from each fighter, a thin line as far as its blows land, in the player's colour while the
//    opponent is inside it (the opponent's middle is marked on it);
//  - at every hit frame, a short flash where the blow was judged: "hit", "blocked" or "miss",
//    and the health it cost;
//  - across the sky, a strip of the last three seconds on the game's clock: each player's
//    keys as they reached the game (a held key's repeats as dots), what each fighter did,
//    and the judged blows.
//  - over the fighters' heads, after every judged blow, who can act first and by how much
//    ("On hit: player 1 acts first, by 350 ms"), until the next blow or for three seconds.
// It lies in the sky and on the fighters, moves no element and takes no input. Each look
// compares what it would show with what it shows and repaints only the parts that changed.
#pragma once

#include <QFont>
#include <QPainter>
#include <QStaticText>
#include <array>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "frontend/qt/screen_window.h"
#include "frontend/training/reading.h"
#include "frontend/training/watch.h"
#include "screens/program.h"

namespace frontend {

class TrainingView : public ScreenWindow::Overlay {
public:
    // A player's panel, line by line.
    struct Panel {
        std::string fighter;    // "Player 1: Man"
        std::string frame;      // "Kick 1 of 2, ManImages(10)"
        std::string timer;      // "P1Kick, every 300 ms"
        std::string countdown;  // "hit frame in 300 ms", "next tick in 137 ms"
        std::string reach;      // "reach 800, gap 650: in reach"
        friend bool operator==(const Panel&, const Panel&) = default;
    };

    // How the panels speak: in a player's words ("Kick: wind-up 1 of 1, hits in 263 ms"), or
    // in the code's, with the frame's picture and the timer's name ("ManImages(10)",
    // "P1Kick, every 300 ms").
    enum class Names : std::uint8_t { Words, Code };

    TrainingView(screens::Program& program, const training::Watch& watch);

    bool on() const { return on_; }
    // Shows or hides the whole view in the battle screen's window.
    void set_on(bool on, ScreenWindow& window, runtime::Ms now);
    Names names() const { return names_; }
    void set_names(Names names, ScreenWindow& window, runtime::Ms now);

    // Reads the game at `now`, its clock, and repaints in the window what changed.
    void look(runtime::Ms now, ScreenWindow& window);
    // Whether what it shows moves on with the game's clock by itself: while it shows, its
    // countdowns, the strip's time axis and the end of a flash change with every millisecond.
    bool follows_clock() const { return on_; }

    const Panel& panel(fighters::PlayerNo player) const {
        return shown_.panels[std::size_t(player)];
    }
    const training::Reach& reach(fighters::PlayerNo player) const {
        return shown_.reach[std::size_t(player)];
    }
    // The blows judged in the last kFlashMs, each shown by a flash.
    const std::vector<training::Judgement>& flashes() const { return shown_.flashes; }

    void paint(QPainter& painter) const override;

    // Where its parts lie, in twips of the battle screen.
    static runtime::Rect panel_area(fighters::PlayerNo player);
    static runtime::Rect strip_area();
    static runtime::Rect advantage_area();
    // The advantage after the last blow judged by `now`, while the watch still keeps it.
    std::string advantage_line(runtime::Ms now) const;
    const std::string& advantage() const { return shown_.advantage; }

    static constexpr runtime::Ms kFlashMs = 500;
    // The reach line's height in a fighter's picture, in twips from its top, by player.
    static constexpr std::array<int, 2> kReachLineDown = {690, 780};

    // The panel's text for a reading.
    static Panel panel_for(const training::FighterReading& reading, fighters::PlayerNo player,
                           fighters::Character character, Names names);

private:
    struct Shown {
        runtime::Ms now = 0;
        std::uint64_t watch_version = 0;
        std::array<Panel, 2> panels;
        std::array<training::Reach, 2> reach;
        std::array<int, 2> fighter_top{};
        std::vector<training::Judgement> flashes;
        std::string advantage;
    };
    Shown read(runtime::Ms now) const;
    void repaint_changes(const Shown& before, const Shown& after, ScreenWindow& window) const;
    void repaint_all(const Shown& shown, ScreenWindow& window) const;
    runtime::Rect reach_area(const Shown& shown, fighters::PlayerNo player) const;
    runtime::Rect flash_area(const training::Judgement& j) const;
    int flash_y(const training::Judgement& j) const;

    void paint_panel(QPainter& painter, fighters::PlayerNo player) const;
    void paint_reach(QPainter& painter, fighters::PlayerNo player) const;
    void paint_flash(QPainter& painter, const training::Judgement& j) const;
    void paint_strip(QPainter& painter) const;
    void paint_advantage(QPainter& painter) const;
    // Text laid out once and drawn as often as it shows, placed in `box` as `align` says.
    void write(QPainter& painter, const QRectF& box, Qt::Alignment align, const std::string& text,
               const QFont& font) const;
    const QStaticText& laid_out(const std::string& text, const QFont& font) const;

    screens::Program& program_;
    const training::Watch& watch_;
    bool on_ = false;
    Names names_ = Names::Words;
    Shown shown_;
    QFont text_font_, bold_font_, small_font_, letters_font_;
    mutable std::map<std::pair<std::string, QString>, QStaticText> laid_out_;
};

}  // namespace frontend
