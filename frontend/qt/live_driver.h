// The live game: a session (session/session.h) on the wall clock, in a Qt window per screen.
// The driver is the composition of its parts, each with one job:
//   - the session holds the whole game and everything that decides its future, and turns a
//     person's keys and pads into the game's inputs;
//   - the pacer (pacer.h) runs the session on the game's clock, which follows the wall clock
//     unless the player paused, slowed or stepped it, wakes only when something is due, hands
//     input to the game at the moment it arrived, catches up after a long stop in slices, and
//     lets the windows paint at most once a display refresh;
//   - the windows (windows.h) follow their screens, with the front end's drawings over them;
//   - the commands (commands.h) are the front end's own keys: F1 and F2 for the computer
//     players, Pause, F5 and F6 for the game's clock, F3 for the training view, F7 to F10
//     for training's saved state and dummy (training_keys.h);
//   - the players' controls (frontend/controls): a key bound to an action presses the game's
//     own key for it, as a pad does; with today's keys the keyboard's way is untouched;
//   - the caret's rest (caret_rest.h), and two developer switches: the recording of play
//     (BRAWLBO2_RECORD, recorder.h) and the clock log (BRAWLBO2_CLOCK_LOG, clock_log.h).
// Input from the windows and the pads comes here and goes to the session through the pacer.
// The computer players are seeded from the clock at start, or with BRAWLBO2_COMPUTER_SEED=N
// from N, so that a fight against the computer can be played again.
#pragma once

#include <QObject>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <vector>

#include "frontend/controls/bindings.h"
#include "frontend/pads/pad_buttons.h"
#include "frontend/pads/player_input.h"
#include "frontend/qt/caret_rest.h"
#include "frontend/qt/clock.h"
#include "frontend/qt/clock_log.h"
#include "frontend/qt/commands.h"
#include "frontend/qt/game_clock.h"
#include "frontend/qt/input.h"
#include "frontend/qt/pacer.h"
#include "frontend/qt/recorder.h"
#include "frontend/qt/replay_bar.h"
#include "frontend/qt/replay_feed.h"
#include "frontend/qt/replay_files.h"
#include "frontend/qt/training_keys.h"
#include "frontend/qt/windows.h"
#include "frontend/replay/keeper.h"
#include "frontend/session/session.h"

namespace frontend {

class OnlinePlay;

// The repeat delay and rate the desktop asks for, where it says.
session::RepeatTiming desktop_repeat_timing();

class LiveDriver : public Input {
public:
    LiveDriver(session::Session& session, const Clock& clock);
    ~LiveDriver() override;
    LiveDriver(const LiveDriver&) = delete;
    LiveDriver& operator=(const LiveDriver&) = delete;

    // Opens the window of the shown screen and plans the first wake-up.
    void start();
    // Ends the program as closing either window does: both windows go, the driver wakes no
    // more, the recording (if any) is completed, and on_quit is called. SIGTERM and SIGINT end
    // it here too (end_signals.h).
    void quit();
    // Called when the program ends; by default the Qt event loop quits.
    std::function<void()> on_quit;
    // After the first paint of the first window, when the window is on screen.
    std::function<void()> on_first_paint;

    // The parts.
    session::Session& session() { return session_; }
    Pacer& pacer() { return pacer_; }
    Windows& windows() { return windows_; }
    Commands& commands() { return commands_; }

    // What is most often asked of them.
    void wake() { pacer_.wake(); }
    std::optional<runtime::Ms> planned_wake() const { return pacer_.planned_wake(); }
    std::uint64_t wake_count() const { return pacer_.wake_count(); }
    const GameClock& game_clock() const { return game_clock_; }
    computer::Computer& computer() { return session_.computer(); }
    ScreenWindow& window_of(const runtime::Screen& screen) { return windows_.window_of(screen); }
    const ComputerLabels& computer_labels() const { return windows_.computer_labels(); }
    const PadHighlights& highlights() const { return windows_.highlights(); }
    const TrainingView* training_view() const { return windows_.training_view(); }
    TrainingKeys& training_keys() { return training_keys_; }
    void record_to(std::ostream& out) { recorder_.record_to(out); }
    scenario::Recording* recording() { return recorder_.recording(); }
    Recorder& recorder() { return recorder_; }

    // From now on the windows show `replay`, played on the game's clock from where it stands;
    // the players' keys, pads and clicks no longer reach the game, and of the front end's keys
    // only those that watch (the clock's, the views', full screen) act. The replay must
    // outlive the driver.
    void watch(replay::Replay& replay);
    // How far Left and Right take a replay watched.
    static constexpr runtime::Ms kReplayJumpMs = 5000;
    // The replay watched, if any.
    ReplayFeed* replay_feed() { return replay_feed_.get(); }
    const ReplayBar* replay_bar() const { return replay_bar_.get(); }

    // Ctrl+S: the session so far, kept in memory from the start (replay/keeper.h), saved as a
    // new replay file in `replays_folder()` (replay_files.h); the windows say where, or what
    // went wrong, in a line that fades. Nothing is written until then. While a replay is
    // watched there is nothing to save.
    void save_replay();
    void set_replays_folder(QString folder) { replays_folder_ = std::move(folder); }
    // The session kept, while the game is played (not while a replay is watched).
    replay::Keeper* keeper() { return keeper_.get(); }

    // A player's input from a pad, or from whatever else plays for a person (session.h).
    void player_input(const pads::PlayerInput& input);
    // A player's pad came or went: its highlight on the select screen shows or hides.
    void player_pad(fighters::PlayerNo player, bool connected);
    // Any pad's button pressed or let go, before it asks for anything: whether the controls
    // took it (the controls dialog waits for a button to bind).
    bool pad_button(std::optional<fighters::PlayerNo> player, pads::Button button, pads::Edge edge);
    std::function<bool(std::optional<fighters::PlayerNo>, pads::Button, pads::Edge)> on_pad_button;

    // The players' controls (frontend/controls): today's keys and buttons until a player binds
    // others. Setting them lets go of the keys the keyboard holds, and tells on_bindings (the
    // pads' watch, which hands each pad its buttons).
    const controls::Bindings& bindings() const { return bindings_; }
    void set_bindings(const controls::Bindings& bindings);
    std::function<void(const controls::Bindings&)> on_bindings;

    // Online play (online_play.h): while it paces the game, every key, pad and click goes
    // there; none (the default) for a game on this machine alone.
    void set_online(OnlinePlay* online) { online_ = online; }
    OnlinePlay* online() const { return online_; }

    // Input from the windows.
    KeyVerdict key_down(runtime::TextBox& box, const runtime::KeyEvent& key,
                        KeyOrigin origin) override;
    void key_up(int code) override;
    void keys_lost() override;
    void click(runtime::Element& element) override;
    void set_focus(runtime::Screen& screen, runtime::Element* element) override;
    void focus_next(runtime::Screen& screen) override;
    bool edit(runtime::TextBox& box, std::size_t at, std::size_t count,
              std::string_view with) override;
    void caret_moved(const runtime::TextBox& box, std::size_t caret, std::size_t anchor) override;
    std::optional<session::Session::Caret> caret_of(const runtime::TextBox& box) const override;
    void before_paint() override { pacer_.before_paint(); }
    bool may_paint(ScreenWindow& window) override { return pacer_.may_paint(window); }
    void command(Command command) override;
    bool key_elsewhere(int code, bool pressed, bool repeat) override;
    bool in_replay() const override { return replay_feed_ != nullptr; }
    bool match_over() const override {
        return session_.match().on() && session_.match().phase() == match::Phase::Over;
    }

private:
    void painted();
    bool online_paced() const;

    session::Session& session_;
    const Clock& clock_;  // the wall clock
    GameClock game_clock_{clock_};
    // Before the windows: its dummy hears the key box under the training view's watch.
    TrainingKeys training_keys_{session_, game_clock_};
    Windows windows_{session_, *this, game_clock_};
    Pacer pacer_{session_, game_clock_, windows_};
    Commands commands_{session_, pacer_, windows_, training_keys_};
    CaretRest caret_rest_{clock_};
    Recorder recorder_;
    controls::Bindings bindings_;
    std::unique_ptr<ClockLog> clock_log_;  // only with BRAWLBO2_CLOCK_LOG
    bool painted_once_ = false;
    OnlinePlay* online_ = nullptr;
    // Goes to `t` of the replay watched, the bar showing it.
    void replay_seek(runtime::Ms t);
    std::unique_ptr<ReplayFeed> replay_feed_;  // only while a replay is watched
    std::unique_ptr<replay::Keeper> keeper_;   // only while the game is played
    QString replays_folder_ = replays_folder();
    std::unique_ptr<ReplayBar> replay_bar_;
    // Who the replay's fighters' tags say plays them, by player.
    std::array<computer::Level, 2> tagged_ = {computer::Level::Person, computer::Level::Person};
};

}  // namespace frontend
