// Training's keys in the live game: F7 keeps the fight as it stands, F8 puts it back (every
// held key let go), F9 records player 2's keys until F9 again, whoever presses them, and F10
// plays the recording from the kept fight once (Shift+F10 in a loop, the kept fight put back
// at the start of every round) while player 1 practises against it; F10 or Shift+F10 again
// stops it. What each key does is training's own (frontend/training/training.h); here the keys
// are bound, the game's clock follows the game back in time, and the caption is drawn. The
// dummy's keys reach the game through the session at their moments on the game's clock: the
// pacer runs the game through it (Pacer::Feed).
//
// A line in the sky of the battle screen says what happens, in the game's words: "State
// saved", "Recording player 2", "Dummy: playing, loop". Until the first of these keys the
// training keys do nothing but pass each key of the key box on (the dummy hears them).
#pragma once

#include <QPainter>
#include <QTimer>
#include <functional>
#include <string>

#include "frontend/qt/game_clock.h"
#include "frontend/qt/pacer.h"
#include "frontend/qt/screen_window.h"
#include "frontend/qt/windows.h"
#include "frontend/session/session.h"
#include "frontend/training/training.h"

namespace frontend {

class TrainingKeys : public Pacer::Feed, public ScreenWindow::Overlay {
public:
    TrainingKeys(session::Session& session, GameClock& clock);
    TrainingKeys(const TrainingKeys&) = delete;
    TrainingKeys& operator=(const TrainingKeys&) = delete;

    // The parts it works with, once they are made.
    void attach(Pacer& pacer, Windows& windows);
    // Called just before a saved state is put back: the game is about to go back in time.
    void before_going_back(std::function<void()> call) {
        training_.before_going_back = std::move(call);
    }

    void save();           // F7
    void restore();        // F8
    void record();         // F9
    void play(bool loop);  // F10, Shift+F10

    const training::Dummy& dummy() const { return training_.dummy(); }
    // The caption line as it shows now: what the dummy does, and the last key's news.
    std::string caption() const;

    // The band of the battle screen the caption is drawn in, in twips.
    runtime::Rect caption_area() const;
    static constexpr int kNewsMs = 2000;  // how long a key's news shows (wall time)

    // Pacer::Feed
    std::optional<runtime::Ms> next_due() const override { return training_.next_due(); }
    void run_until(session::Session& session, runtime::Ms t) override;

    void paint(QPainter& painter) const override;

private:
    void apply(const training::Training::Outcome& outcome);
    // The game went back to the saved state: the clock and the windows follow it.
    void went_back();
    void show_caption();

    session::Session& session_;
    GameClock& clock_;
    Pacer* pacer_ = nullptr;
    Windows* windows_ = nullptr;
    training::Training training_;
    std::string news_;
    QTimer news_timer_;
    bool drawn_ = false;  // the caption's overlay is on the battle window
};

}  // namespace frontend
