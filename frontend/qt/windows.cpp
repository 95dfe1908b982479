#include "frontend/qt/windows.h"

#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <stdexcept>

#include "frontend/qt/pixels.h"

namespace frontend {

Windows::Windows(session::Session& session, Input& input, const GameClock& clock)
    : session_(session),
      program_(session.program()),
      input_(input),
      clock_(clock),
      labels_(session.computer(), session.program()),
      highlights_(session),
      // From the start, so that the training view's strip holds what came before F3; it keeps
      // only the last few seconds.
      watch_(std::make_unique<training::Watch>(program_, [this] { return session_.repeating(); })),
      banner_(session.match()) {
    pictures_.tell_players_apart(program_);
    notice_.on_changed = [this] {
        for (auto& window : windows_) window->repaint_area(Notice::area(window->game_screen()));
    };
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
    window.on_painted = [this, &window] {
        if (!window.leaving() && window.game_screen().visible()) arrived(window);
        if (on_painted) on_painted();
    };
    if (!title_note_.empty()) set_title_note(title_note_);
    window.on_arriving = [this](ScreenWindow& arriving) { take_place(arriving); };
    window.on_leaving = [this](ScreenWindow& leaving) { leave(leaving); };
    if (&screen == &program_.select) highlights_.draw_on(window);
    if (&screen == &program_.battle) window.add_overlay(&banner_);
    tags_.push_back(std::make_unique<ComputerLabels::OnScreen>(labels_, screen));
    window.add_overlay(tags_.back().get());
    captions_.push_back(std::make_unique<ClockCaption>(clock_, program_, screen));
    window.add_overlay(captions_.back().get());
    for (const ScreenWindow::Overlay* overlay : everywhere_) window.add_overlay(overlay);
    notices_.push_back(std::make_unique<Notice::OnScreen>(notice_, screen));
    window.add_overlay(notices_.back().get());
    cards_.push_back(std::make_unique<ControlsCard::OnScreen>(card_, screen));
    window.set_top_overlay(cards_.back().get());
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

void Windows::take_place(ScreenWindow& arriving) {
    // The window that goes is the one to replace; the one still on screen if the next screen
    // shows before the last one hides ("Done").
    ScreenWindow* replaced = nullptr;
    for (auto& window : windows_) {
        if (window.get() == &arriving || !window->isVisible()) continue;
        if (!replaced || window->leaving()) replaced = window.get();
    }
    if (replaced) arriving.take_place_of(*replaced);
}

void Windows::leave(ScreenWindow& leaving) {
    // The next window's first paint ends the hand-over. Should it not come (a paint the
    // desktop never asks for), the leaving window goes later all the same, but only once the
    // next one is on screen: the window manager maps it in its own time, and a window hidden
    // before that would leave a moment with no window of the game at all.
    check_hand_over(leaving, 0);
}

void Windows::check_hand_over(ScreenWindow& leaving, int checks) {
    QTimer::singleShot(kHandOverCheckMs, &leaving, [this, &leaving, checks] {
        if (!leaving.leaving()) return;
        bool next_on_screen = std::any_of(windows_.begin(), windows_.end(), [](const auto& w) {
            return !w->leaving() && w->game_screen().visible() && w->isVisible() &&
                   w->windowHandle() && w->windowHandle()->isExposed();
        });
        if (next_on_screen || checks + 1 >= kHandOverChecks)
            leaving.hand_over_done();
        else
            check_hand_over(leaving, checks + 1);
    });
}

void Windows::arrived(ScreenWindow& arriving) {
    // Painted on screen: the leaving windows go once this paint has reached the display.
    if (!arriving.windowHandle() || !arriving.windowHandle()->isExposed()) return;
    for (auto& window : windows_) {
        if (window.get() == &arriving || !window->leaving()) continue;
        QTimer::singleShot(0, window.get(),
                           [leaving = window.get()] { leaving->hand_over_done(); });
    }
}

void Windows::end_hand_overs_without_arrival() {
    bool arriving = std::any_of(windows_.begin(), windows_.end(), [](const auto& w) {
        return w->game_screen().visible() && !w->leaving();
    });
    if (arriving) return;
    for (auto& window : windows_) window->hand_over_done();
}

void Windows::hide_all() {
    for (auto& window : windows_) {
        window->hand_over_done();
        window->hide();
    }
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
    end_hand_overs_without_arrival();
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

void Windows::game_went_back_to(runtime::Ms t) {
    if (watch_) watch_->forget_from(t);
}

void Windows::game_went_back() {
    if (watch_) watch_->forget_all();
    for (auto& window : windows_) {
        window->sync_controls();
        QSize size = client_size(window->game_screen().design());
        window->repaint_area({0, 0, size.width() * runtime::kTwipsPerPixel,
                              size.height() * runtime::kTwipsPerPixel});
    }
}

void Windows::toggle_controls_card() {
    card_.set_on(!card_.on());
    for (auto& window : windows_) window->repaint_area(ControlsCard::area(window->game_screen()));
}

void Windows::show_keys_hint() {
    ScreenWindow& battle = window_of(program_.battle);
    if (!hint_) {
        hint_ = std::make_unique<KeysHint>(battle);
        battle.add_overlay(hint_.get());
    }
    hint_->start();
}

void Windows::game_key_pressed() {
    if (hint_) hint_->fade();
}

void Windows::draw_everywhere(const ScreenWindow::Overlay* overlay) {
    everywhere_.push_back(overlay);
    for (auto& window : windows_) window->add_overlay(overlay);
}

void Windows::repaint_everywhere(const runtime::Rect& area) {
    for (auto& window : windows_) window->repaint_area(area);
}

void Windows::toggle_training_view() {
    ScreenWindow& battle = window_of(program_.battle);
    if (!training_) {
        training_ = std::make_unique<TrainingView>(program_, *watch_);
        battle.add_overlay(training_.get());
    }
    // Off, on in the players' words, on in the code's names, off again.
    using Names = TrainingView::Names;
    if (!training_->on()) {
        training_->set_names(Names::Words, battle, session_.now());
        training_->set_on(true, battle, session_.now());
    } else if (training_->names() == Names::Words) {
        training_->set_names(Names::Code, battle, session_.now());
    } else {
        training_->set_on(false, battle, session_.now());
    }
}

}  // namespace frontend
