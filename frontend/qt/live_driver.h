// The live game: the windows of both screens on the wall clock. The game runs on its own
// virtual clock, which follows the wall clock through GameClock (game_clock.h): millisecond for
// millisecond, unless the player paused it (Pause), slowed it down (F5) or stepped it (F6).
// The driver never busy-waits: it sleeps until the next tick that may change something (or
// the next repeat of a held key, or the next paint), or until input arrives; then it runs
// every tick due by the game's clock in exact virtual order, hands input on at the moment it
// arrived, and repaints only what changed, at most once per display refresh. While the
// game's clock stands, nothing is due and the driver sleeps until input. A window is made
// when its screen is first shown.
//
// After a long stop (a debugger, a machine put to sleep) the game's clock is far ahead of the
// game. The driver then runs the ticks in slices of a few milliseconds of work, every tick in
// its order, and wakes again as soon as the windows have painted what the game has come to and
// taken their input; input that comes meanwhile first runs the game up to its own moment. The
// windows hold still meanwhile and follow their screens once the game is there.
//
// The front end's own keys (front_end_keys.h) come here from every window: F1 and F2 for the
// computer players, Pause, F5 and F6 for the game's clock, F3 for the training view
// (training_view.h), which reads the fight through a watch on the game's handlers made the
// first time it is shown. With none of them pressed the game runs exactly as without them.
//
// The computer players live here too. F1 and F2 step the computer for player 1 or 2 through
// off, easy, normal and hard (the keys are the front end's: the game never sees them); while
// the computer plays a fighter, a tag under its health bar (and under its row of portraits on
// the select screen) says so and the person's own keys
// for that player do nothing. The computer's moves are input like a person's, run at their
// moments on the game's clock after the ticks of their millisecond and before a person's input
// of the same millisecond; the driver wakes for the computer's next look as it does for the
// next tick. The computer is seeded from the clock at start.
//
// With BRAWLBO2_CLOCK_LOG=FILE in the environment the driver writes one line to FILE for
// every paint of a game window: the wall clock and the game's clock at that paint, how often
// Player1StandCheck (a 1 ms timer) has ticked, and how often the driver has woken. Without
// it, nothing is counted or written. BRAWLBO2_COMPUTER_SEED=N seeds the computer with N
// instead of the clock, so that a fight against the computer can be played again.
//
// With BRAWLBO2_RECORD=FILE the driver writes every input that reached the game to FILE as a
// scenario script, at its millisecond on the game's clock (scenario/recording.h), and when the
// game ends (a window closed, SIGTERM, SIGINT) the state it ended in: `brawlbo2-scenario FILE`
// plays the same game and checks that it ends the same way. Without it, nothing is written.
#pragma once

#include <QObject>
#include <QTimer>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <vector>

#include "frontend/computer/computer.h"
#include "frontend/pads/player_input.h"
#include "frontend/qt/clock.h"
#include "frontend/qt/clock_caption.h"
#include "frontend/qt/computer_labels.h"
#include "frontend/qt/game_clock.h"
#include "frontend/qt/input.h"
#include "frontend/qt/key_repeater.h"
#include "frontend/qt/pad_highlights.h"
#include "frontend/qt/picture_cache.h"
#include "frontend/qt/screen_window.h"
#include "frontend/qt/training_view.h"
#include "frontend/scenario/recording.h"
#include "frontend/training/watch.h"
#include "screens/program.h"

namespace frontend {

class LiveDriver : public QObject, public Input, private runtime::ScreenObserver {
public:
    LiveDriver(screens::Program& program, const Clock& clock,
               RepeatTiming repeat_timing = desktop_repeat_timing());
    ~LiveDriver() override;
    LiveDriver(const LiveDriver&) = delete;
    LiveDriver& operator=(const LiveDriver&) = delete;

    // The repeat delay and rate the desktop asks for, where it says.
    static RepeatTiming desktop_repeat_timing();

    // Opens the window of the shown screen and plans the first wake-up.
    void start();

    // Brings the game up to the clock, shows what changed and plans the next wake-up. The
    // wake-up timer calls it; tests call it after moving their clock.
    void wake();
    // When the driver means to wake next, on the wall clock; nothing while only input can
    // change anything.
    std::optional<runtime::Ms> planned_wake() const { return planned_wake_; }
    std::uint64_t wake_count() const { return wakes_; }

    // The screen's window, made now if its screen has never been shown.
    ScreenWindow& window_of(const runtime::Screen& screen);
    // The windows made so far.
    const std::vector<std::unique_ptr<ScreenWindow>>& windows() const { return windows_; }

    // The computer players. Every way a person's keys come in asks computer().plays(player)
    // (or locks_out(code) for a key) first: the keyboard here, and any other input path alike.
    computer::Computer& computer() { return computer_; }
    const ComputerLabels& computer_labels() const { return labels_; }
    // F1 (player 1) and F2 (player 2): the computer for that player goes to its next level.
    void cycle_computer(fighters::PlayerNo player);

    // The game's clock. Pause stops it after the ticks of the moment it is pressed and goes on
    // from there; F5 slows it down; F6, while it stands, steps it on.
    const GameClock& game_clock() const { return game_clock_; }
    void set_paused(bool paused);
    void set_slowdown(int slowdown);
    // F6 steps to the next millisecond whose ticks change the game (at most kLongestStepMs
    // on), Shift+F6 to the next millisecond at which any timer is due (with the standing
    // checks due every millisecond, the next millisecond).
    enum class Step : std::uint8_t { NextChange, NextTick };
    // While the clock stands, runs the game on by one step; while it runs, stops it.
    void step(Step step);
    static constexpr runtime::Ms kLongestStepMs = 1000;

    // F3: the training view over the battle screen, on or off.
    void toggle_training_view();
    // Nothing until the training view is first shown.
    const TrainingView* training_view() const { return training_.get(); }

    // Ends the program as closing either window does: both windows go, the driver wakes no
    // more, the recording (if any) is completed, and on_quit is called. SIGTERM and SIGINT end
    // it here too (end_signals.h).
    void quit();

    // Records the play from now on (the game's time 0, before any input) to `out`, as
    // BRAWLBO2_RECORD does to its file.
    void record_to(std::ostream& out);
    // The recording, while one is made.
    scenario::Recording* recording() { return recording_.get(); }
    // Called when the program ends; by default the Qt event loop quits.
    std::function<void()> on_quit;
    // After the first paint of the first window, when the window is on screen.
    std::function<void()> on_first_paint;

    // Every input of a player's that is not the keyboard's reaches the game here: a pad's
    // buttons and directions, and whatever else plays for a person. On the battle screen a
    // game action is the player's key pressed into the key box, whichever control has the
    // focus (a held walk repeats as a held key does, until its release), and Back clicks
    // "Back". On the select screen the walks move the player's highlight, Kick picks the
    // highlighted portrait and Start clicks "Done".
    void player_input(const pads::PlayerInput& input);
    // A player's pad came or went: its highlight on the select screen shows or hides. A pad
    // that goes lets go of what it held first.
    void player_pad(fighters::PlayerNo player, bool connected);
    const PadHighlights& highlights() const { return highlights_; }

    // Input from the windows.
    KeyVerdict key_down(runtime::TextBox& box, const runtime::KeyEvent& key,
                        KeyOrigin origin) override;
    void key_up(int code) override;
    void keys_lost() override;
    void deliver(const std::function<void()>& action) override;
    void before_paint() override;
    bool may_paint(ScreenWindow& window) override;
    void command(Command command) override;
    void clicked(const runtime::Element& element) override;
    void focus_set(const runtime::Screen& screen) override;
    void focus_moved_on() override;
    void text_edited(const runtime::TextBox& box, std::size_t at, std::size_t count,
                     std::string_view with) override;

private:
    // Until a screen has a window, the driver listens for its first showing.
    void visibility_changed(runtime::Screen& screen) override;
    ScreenWindow& open_window(runtime::Screen& screen);
    void painted();
    void start_clock_log(const char* path);
    void rest_caret();
    void wake_caret();

    // Whether a person's input reaches the game: not for a fighter the computer plays
    // (releases always pass, so nothing stays held).
    bool admitted(const pads::PlayerInput& input) const;
    void battle_press(const pads::PlayerInput& input);
    // A pad's press into the key box and a pad's click, recorded.
    void press_into_key_box(const runtime::KeyEvent& key);
    void click(runtime::Element& element);
    void select_press(const pads::PlayerInput& input);
    // Runs the game up to the game's clock.
    void catch_up();
    // Runs the game toward the game's clock for at most kSliceWorkMs of work; says whether it
    // got there. Until it does, the driver wakes again as soon as the windows have painted.
    bool catch_up_slice();
    // While the game catches up over more than a step, the windows hold what they show.
    void set_catching_up(bool catching_up);
    static constexpr int kSliceWorkMs = 8;             // half a refresh at 60 Hz
    static constexpr runtime::Ms kSliceStepMs = 1000;  // of the game's time between two looks
    // Every tick, move of the computer and repeat of a held key due by `t` on the game's
    // clock, in order.
    void run_game_until(runtime::Ms t);
    void repeat(const KeyRepeater::Repeat& repeat);
    void repaint_captions();
    void present();
    void release_held_paints();
    void plan_sleep();
    runtime::Ms next_paint_slot() const;

    screens::Program& program_;
    const Clock& clock_;  // the wall clock
    GameClock game_clock_{clock_};
    computer::Computer computer_;
    ComputerLabels labels_{computer_, program_};
    std::vector<std::unique_ptr<ComputerLabels::OnScreen>> tags_;  // one per window
    KeyRepeater repeater_;
    PadHighlights highlights_;
    const runtime::Screen* shown_ = nullptr;  // the screen shown at the last present
    PictureCache pictures_;
    std::vector<std::unique_ptr<ClockCaption>> captions_;  // one per window
    std::unique_ptr<training::Watch> watch_;               // from the first F3 on
    std::unique_ptr<TrainingView> training_;
    bool repeating_ = false;  // a held key's repeat is on its way to the game
    std::vector<std::unique_ptr<ScreenWindow>> windows_;
    QTimer alarm_;
    double refresh_ms_ = 1000.0 / 60;
    std::optional<runtime::Ms> last_paint_;
    std::vector<ScreenWindow*> held_paints_;  // windows whose paint waits for the next slot
    bool delivering_ = false;       // inside a catch-up or an input: nested input goes straight in
    bool catching_up_ = false;      // the last slice of a catch-up ended before the game's clock
    runtime::Ms input_moment_ = 0;  // the moment of the input being handed on
    std::optional<runtime::Ms> planned_wake_;
    std::uint64_t wakes_ = 0;
    bool painted_once_ = false;

    // The text box's caret stops blinking after a few seconds without a key, as on the
    // desktop, and blinks again with the next key: a blink is a wake-up and a repaint.
    static constexpr int kCaretRestMs = 5000;
    static constexpr int kCaretRestSlackMs = 500;
    QTimer caret_rest_;
    int desktop_flash_ms_ = 0;
    bool caret_resting_ = false;
    runtime::Ms last_key_ = 0;

    struct ClockLog {
        std::FILE* file = nullptr;
        std::uint64_t stand_check_ticks = 0;
        ~ClockLog();
    };
    std::unique_ptr<ClockLog> clock_log_;  // only with BRAWLBO2_CLOCK_LOG

    std::ofstream record_file_;  // only with BRAWLBO2_RECORD
    std::unique_ptr<scenario::Recording> recording_;
    // A key-down fired on the box, told to the recording.
    bool fire_and_record(runtime::TextBox& box, const runtime::KeyEvent& key);
};

}  // namespace frontend
