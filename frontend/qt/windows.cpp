#include "frontend/qt/windows.h"

#include <algorithm>
#include <stdexcept>

namespace frontend {

Windows::Windows(session::Session& session, Input& input, const GameClock& clock)
    : session_(session),
      program_(session.program()),
      input_(input),
      clock_(clock),
      labels_(session.computer(), session.program()),
      highlights_(session),
      banner_(session.match()) {
    pictures_.tell_players_apart(program_);
    // Only the shown screen gets its window now; the select screen's comes with "Back".
    for (runtime::Screen* screen : program_.runtime.screens()) {
        if (screen->visible())
            open_window(*screen);
        else
            screen->set_observer(this);
    }
}

Windows::~Windows() {
    for (runtime::Screen* screen : program_.runtime.screens()) {
        if (!std::any_of(windows_.begin(), windows_.end(),
                         [screen](const auto& w) { return &w->game_screen() == screen; }))
            screen->set_observer(nullptr);
    }
}

void Windows::start() {
    for (auto& window : windows_) window->follow_visibility();
}

ScreenWindow& Windows::window_of(const runtime::Screen& screen) {
    for (const auto& window : windows_)
        if (&window->game_screen() == &screen) return *window;
    for (runtime::Screen* candidate : program_.runtime.screens())
        if (candidate == &screen) return open_window(*candidate);
    throw std::logic_error("no window for screen " + screen.name());
}

void Windows::set_title_note(const std::string& note) {
    title_note_ = note;
    for (const auto& window : windows_) {
        std::string title = window->game_screen().design().caption;
        if (!note.empty()) title += " - " + note;
        window->setWindowTitle(QString::fromStdString(title));
    }
}

ScreenWindow& Windows::open_window(runtime::Screen& screen) {
    // The window takes the screen's news from here on.
    windows_.push_back(std::make_unique<ScreenWindow>(screen, pictures_, input_));
    ScreenWindow& window = *windows_.back();
    window.on_close = [this] {
        if (on_close) on_close();
    };
    window.on_painted = [this] {
        if (on_painted) on_painted();
    };
    if (!title_note_.empty()) set_title_note(title_note_);
    if (&screen == &program_.select) highlights_.draw_on(window);
    if (&screen == &program_.battle) window.add_overlay(&banner_);
    tags_.push_back(std::make_unique<ComputerLabels::OnScreen>(labels_, screen));
    window.add_overlay(tags_.back().get());
    captions_.push_back(std::make_unique<ClockCaption>(clock_, program_, screen));
    window.add_overlay(captions_.back().get());
    return window;
}

void Windows::visibility_changed(runtime::Screen& screen) {
    if (!screen.visible()) return;
    ScreenWindow& window = open_window(screen);
    if (held_)
        window.hold_visibility(true);
    else
        window.follow_visibility();
}

void Windows::hide_all() {
    for (auto& window : windows_) window->hide();
}

void Windows::hold_still(bool hold) {
    if (hold == held_) return;
    held_ = hold;
    for (auto& window : windows_) window->hold_visibility(hold);
}

void Windows::sync() {
    for (auto& window : windows_) window->sync_controls();
}

void Windows::present() {
    highlights_.look();
    for (auto& window : windows_)
        if (&window->game_screen() == &program_.battle) banner_.look(*window);
    if (training_ && training_->on()) {
        watch_->look(session_.now());
        training_->look(session_.now(), window_of(program_.battle));
    }
    // The windows learn of every change at once; Qt paints them at the next paint slot.
    for (auto& window : windows_) {
        if (!window->has_pending_changes()) continue;
        window->sync_controls();
        window->flush_damage();
    }
}

bool Windows::have_pending_changes() const {
    return std::any_of(windows_.begin(), windows_.end(),
                       [](const auto& w) { return w->has_pending_changes(); });
}

bool Windows::follow_clock() const {
    return training_ && training_->follows_clock() && program_.battle.visible();
}

void Windows::repaint_tags(fighters::PlayerNo player) {
    for (auto& window : windows_)
        if (auto area = labels_.area(window->game_screen(), player)) window->repaint_area(*area);
}

void Windows::repaint_captions() {
    for (auto& window : windows_)
        if (auto area = ClockCaption::area(program_, window->game_screen()))
            window->repaint_area(*area);
}

void Windows::toggle_training_view() {
    ScreenWindow& battle = window_of(program_.battle);
    if (!training_) {
        watch_ =
            std::make_unique<training::Watch>(program_, [this] { return session_.repeating(); });
        training_ = std::make_unique<TrainingView>(program_, *watch_);
        battle.add_overlay(training_.get());
    }
    training_->set_on(!training_->on(), battle, session_.now());
}

}  // namespace frontend
