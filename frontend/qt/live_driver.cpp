#include "frontend/qt/live_driver.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QStyleHints>

#include "frontend/controls/keyboard_route.h"
#include "frontend/qt/online_play.h"
#include "frontend/qt/switches.h"

namespace frontend {

session::RepeatTiming desktop_repeat_timing() {
    session::RepeatTiming timing;  // 500 ms and 30 a second where the desktop does not say
    if (auto* hints = QGuiApplication::styleHints(); hints && hints->keyboardAutoRepeatRate() > 0)
        timing.per_second = hints->keyboardAutoRepeatRate();
    return timing;
}

namespace {

// The session with its computer seeded, before anything (a recording) writes the seed down.
session::Session& seeded(session::Session& session) {
    session.set_computer_seed(computer_seed_switch());
    return session;
}

}  // namespace

LiveDriver::LiveDriver(session::Session& session, const Clock& clock)
    : session_(seeded(session)), clock_(clock), recorder_(session) {
    training_keys_.attach(pacer_, windows_);
    // Every input of the session is kept from here on, for Ctrl+S; the seed is its first line.
    keeper_ = std::make_unique<replay::Keeper>(session_);
    training_keys_.before_going_back([this] {
        recorder_.end_before_going_back();
        if (keeper_) keeper_->stop_before_going_back();
    });
    windows_.on_close = [this] { quit(); };
    windows_.on_painted = [this] { painted(); };
    // What went wrong with the recording's file is said in the windows' titles too: a player
    // who asked for a recording sees that it stopped, not only a terminal.
    if (auto trouble = recorder_.trouble()) windows_.set_title_note(*trouble);
    recorder_.on_trouble = [this](const std::string& trouble) { windows_.set_title_note(trouble); };
    clock_log_ = ClockLog::from_switch(
        session.program(), clock, [this] { return pacer_.wake_count(); }, pacer_.refresh_ms());
}

LiveDriver::~LiveDriver() = default;

void LiveDriver::start() {
    windows_.start();
    caret_rest_.start();
    pacer_.wake();
}

void LiveDriver::quit() {
    // Closing either window ends the program; the other window goes with it.
    pacer_.stop();
    windows_.hide_all();
    recorder_.finish();
    if (on_quit)
        on_quit();
    else
        QCoreApplication::quit();
}

void LiveDriver::watch(replay::Replay& replay) {
    keeper_.reset();  // the replay is its own file already
    replay_feed_ = std::make_unique<ReplayFeed>(replay, game_clock_);
    ScreenWindow& battle = windows_.window_of(session_.program().battle);
    replay_bar_ = std::make_unique<ReplayBar>(replay, session_.program().battle);
    battle.add_overlay(replay_bar_.get());
    replay_feed_->on_moved = [this, &battle] {
        battle.repaint_area(replay_bar_->area());
        // The replay's lines set who plays each fighter: the tags follow.
        for (fighters::PlayerNo player : fighters::kPlayers) {
            const computer::Level level = session_.computer().level(player);
            if (level == tagged_[std::size_t(player)]) continue;
            tagged_[std::size_t(player)] = level;
            windows_.repaint_tags(player);
        }
    };
    replay_feed_->on_end = [this, &battle] {
        windows_.repaint_captions();
        battle.repaint_area(replay_bar_->area());
    };
    battle.on_press = [this](QPoint twips, bool drag) {
        const runtime::Rect bar = replay_bar_->area();
        if (!drag && (twips.y() < bar.top || twips.y() >= bar.top + bar.height ||
                      twips.x() < bar.left || twips.x() >= bar.left + bar.width))
            return false;
        replay_seek(replay_bar_->time_at(twips.x()));
        return true;
    };
    pacer_.set_feed(replay_feed_.get());
    // From its start, as it opened: the driver seeded the session's computer since.
    replay_feed_->seek(0);
}

void LiveDriver::replay_seek(runtime::Ms t) {
    pacer_.deliver([&] {
        replay_feed_->seek(t);
        windows_.game_went_back();
    });
}

namespace {

// The front end's commands that only watch: they leave a replay's game as it is.
bool only_watches(Command command) {
    switch (command) {
        case Command::FullScreen:
        case Command::LeaveFullScreen:
        case Command::Pause:
        case Command::Slower:
        case Command::Step:
        case Command::StepTick:
        case Command::TrainingView:
        case Command::ControlsCard:
            return true;
        default:
            return false;
    }
}

}  // namespace

void LiveDriver::save_replay() {
    if (!keeper_) return windows_.say("This is a replay: there is nothing new to save");
    // The session up to the moment Ctrl+S came, on the game's clock.
    std::string text;
    runtime::Ms end = 0;
    pacer_.deliver([&] {
        text = keeper_->so_far();
        end = keeper_->end();
    });
    if (end > replay::kLongestReplayMs)
        return windows_.say("The replay could not be saved: the game has gone on longer than " +
                            std::to_string(replay::kLongestReplayMs / 3'600'000) +
                            " hours, the longest a replay plays");
    SavedReplay saved = save_replay_file(replays_folder_, text, QDateTime::currentDateTime());
    if (!saved.error.empty()) return windows_.say("The replay could not be saved: " + saved.error);
    windows_.say(
        (keeper_->stopped() ? "Replay saved, up to the state put back: " : "Replay saved: ") +
        saved.path);
}

void LiveDriver::command(Command command) {
    if (command == Command::SaveReplay) return save_replay();
    if (replay_feed_) {
        const runtime::Ms now = replay_feed_->replay().now();
        switch (command) {
            case Command::ReplayBack:
                return replay_seek(now - kReplayJumpMs);
            case Command::ReplayOn:
                return replay_seek(now + kReplayJumpMs);
            case Command::ReplayStart:
                return replay_seek(0);
            case Command::ReplayEnd:
                return replay_seek(replay_feed_->replay().end());
            default:
                if (!only_watches(command)) return;
        }
    }
    commands_.run(command);
}

void LiveDriver::painted() {
    if (!painted_once_) {
        painted_once_ = true;
        if (on_first_paint) on_first_paint();
    }
    if (clock_log_) clock_log_->painted();
}

// ---- Input from the windows -----------------------------------------------------------------

bool LiveDriver::online_paced() const {
    return online_ && online_->paced();
}

KeyVerdict LiveDriver::key_down(runtime::TextBox& box, const runtime::KeyEvent& key,
                                KeyOrigin origin) {
    if (replay_feed_) return KeyVerdict::Swallow;  // a replay plays its own keys
    if (movement::is_game_key(key.code)) windows_.game_key_pressed();  // the keys hint fades
    if (online_paced()) {
        // Online, a key plays this side's own player; it types nothing.
        pacer_.deliver([&] { online_->key(key.code, pads::Edge::Press); });
        return KeyVerdict::Swallow;
    }
    switch (controls::Route route = controls::route_key(bindings_, key.code); route.way) {
        case controls::Route::Way::AsIs:
            break;
        case controls::Route::Way::Dropped:
            return KeyVerdict::Swallow;  // its action is on another key now
        case controls::Route::Way::Bound:
            // The session repeats a held key itself; the keyboard's own repeats are dropped.
            if (origin == KeyOrigin::Press)
                player_input(controls::bound_input(route.slot, pads::Edge::Press));
            return KeyVerdict::Swallow;  // the game's key types its own letter
    }
    // The person's own keys for a fighter the computer plays do nothing, not even type.
    if (session_.computer().locks_out(key.code)) return KeyVerdict::Swallow;
    caret_rest_.wake();
    // The keyboard's own repeats of a held game key are dropped here, the game not run.
    if (!session_.takes(key, origin)) return KeyVerdict::Swallow;
    bool types = false;
    pacer_.deliver([&] { types = session_.keyboard_key_down(box, key, origin); });
    return types ? KeyVerdict::PassOn : KeyVerdict::Swallow;
}

bool LiveDriver::key_elsewhere(int code, bool pressed, bool repeat) {
    if (!online_paced()) return false;
    // Online, a key plays this side's own player wherever it is pressed (the select screen
    // has no key box); the keyboard's own repeat adds nothing.
    if (repeat) return true;
    bool taken = false;
    pacer_.deliver(
        [&] { taken = online_->key(code, pressed ? pads::Edge::Press : pads::Edge::Release); });
    return taken;
}

void LiveDriver::key_up(int code) {
    if (replay_feed_) return;
    if (online_paced()) {
        pacer_.deliver([&] { online_->key(code, pads::Edge::Release); });
        return;
    }
    switch (controls::Route route = controls::route_key(bindings_, code); route.way) {
        case controls::Route::Way::AsIs:
            break;
        case controls::Route::Way::Dropped:
            return;
        case controls::Route::Way::Bound:
            if (session_.keyboard_holds(movement::key_for(route.slot.player, route.slot.action)))
                player_input(controls::bound_input(route.slot, pads::Edge::Release));
            return;
    }
    if (!session_.keyboard_holds(code)) return;
    pacer_.deliver([this, code] { session_.keyboard_key_up(code); });
}

void LiveDriver::keys_lost() {
    if (replay_feed_) return;
    if (online_paced()) {
        pacer_.deliver([&] { online_->keys_lost(); });
        return;
    }
    if (!session_.keyboard_holds_any()) return;
    pacer_.deliver([this] { session_.keyboard_lost(); });
}

void LiveDriver::click(runtime::Element& element) {
    if (replay_feed_) return;
    if (online_paced()) return;  // only the players' actions go online
    pacer_.deliver([&] { session_.click(element); });
}

void LiveDriver::set_focus(runtime::Screen& screen, runtime::Element* element) {
    if (replay_feed_) return;
    if (online_paced()) return;  // only the players' actions go online
    pacer_.deliver([&] { session_.set_focus(screen, element); });
}

void LiveDriver::focus_next(runtime::Screen& screen) {
    if (replay_feed_) return;
    if (online_paced()) return;  // only the players' actions go online
    pacer_.deliver([&] { session_.focus_next(screen); });
}

bool LiveDriver::edit(runtime::TextBox& box, std::size_t at, std::size_t count,
                      std::string_view with) {
    if (replay_feed_) return false;
    if (online_paced()) return false;
    bool taken = false;
    pacer_.deliver([&] { taken = session_.edit(box, at, count, with); });
    return taken;
}

void LiveDriver::caret_moved(const runtime::TextBox& box, std::size_t caret, std::size_t anchor) {
    if (replay_feed_) return;
    if (online_paced()) return;
    // Told after the edit's own work, at the session's present moment: a caret that moves
    // without a key or a click (a drag, a menu) does not run the game on first.
    session_.caret_moved(box, caret, anchor);
}

std::optional<session::Session::Caret> LiveDriver::caret_of(const runtime::TextBox& box) const {
    return session_.caret_of(box);
}

// ---- Pads -----------------------------------------------------------------------------------

void LiveDriver::player_input(const pads::PlayerInput& input) {
    if (replay_feed_) return;  // a replay plays its own input
    // A press for a fighter the computer plays does nothing; a release always reaches the game.
    if (online_paced()) {
        pacer_.deliver([&] { online_->pad(input.action, input.edge); });
        return;
    }
    if (input.edge == pads::Edge::Press && session_.computer().plays(input.player)) return;
    caret_rest_.wake();
    if (input.edge == pads::Edge::Press && pads::game_action(input.action))
        windows_.game_key_pressed();
    pacer_.deliver([&] {
        if (session_.player_input(input) == session::Session::PadAsk::Pause)
            commands_.run(Command::Pause);
    });
}

bool LiveDriver::pad_button(std::optional<fighters::PlayerNo> player, pads::Button button,
                            pads::Edge edge) {
    return on_pad_button && on_pad_button(player, button, edge);
}

void LiveDriver::set_bindings(const controls::Bindings& bindings) {
    if (bindings == bindings_) return;
    // A key held now would be let go under other bindings than it was pressed with.
    keys_lost();
    bindings_ = bindings;
    if (on_bindings) on_bindings(bindings_);
}

void LiveDriver::player_pad(fighters::PlayerNo player, bool connected) {
    if (replay_feed_) return;
    if (online_paced()) return;
    pacer_.deliver([&] { session_.pad(player, connected); });
}

}  // namespace frontend
