// Training's keys in the live game: F7 keeps the fight as it stands, F8 puts it back (every
// held key let go), F9 records player 2's keys until F9 again, whoever presses them, and F10
// plays the recording from the kept fight once (Shift+F10 in a loop, the kept fight put back
// at the start of every round) while player 1 practises against it; F10 or Shift+F10 again
// stops it. The dummy's keys reach the game through the session at their moments on the
// game's clock: the pacer runs the game through it (Pacer::Feed). While the dummy plays,
// player 2 is nobody else's: the computer lets go of it.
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
#include "frontend/training/dummy.h"
#include "frontend/training/save_slot.h"

namespace frontend {

class TrainingKeys : public Pacer::Feed, public ScreenWindow::Overlay {
public:
    TrainingKeys(session::Session& session, GameClock& clock);
    TrainingKeys(const TrainingKeys&) = delete;
    TrainingKeys& operator=(const TrainingKeys&) = delete;

    // The parts it works with, once they are made.
    void attach(Pacer& pacer, Windows& windows);
    // Called just before a saved state is put back: the game is about to go back in time.
    std::function<void()> before_going_back;

    void save();           // F7
    void restore();        // F8
    void record();         // F9
    void play(bool loop);  // F10, Shift+F10

    const training::Dummy& dummy() const { return dummy_; }
    const training::SaveSlot& slot() const { return slot_; }
    // The caption line as it shows now: what the dummy does, and the last key's news.
    std::string caption() const;

    // The band of the battle screen the caption is drawn in, in twips.
    runtime::Rect caption_area() const;
    static constexpr runtime::Ms kNewsMs = 2000;  // how long a key's news shows (wall time)

    // Pacer::Feed
    std::optional<runtime::Ms> next_due() const override { return dummy_.next_due(); }
    void run_until(session::Session& session, runtime::Ms t) override;

    void paint(QPainter& painter) const override;

private:
    // Puts the kept fight back; false when none is kept.
    bool back_to_saved();
    // The dummy plays from now on, player 2 its own.
    void start_playing(bool loop);
    void tell(std::string news);
    void show_caption();

    session::Session& session_;
    GameClock& clock_;
    Pacer* pacer_ = nullptr;
    Windows* windows_ = nullptr;
    training::Dummy dummy_;
    training::SaveSlot slot_;
    std::string news_;
    QTimer news_timer_;
    bool drawn_ = false;  // the caption's overlay is on the battle window
};

}  // namespace frontend
