#include "frontend/qt/live_driver.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScreen>
#include <QStyleHints>
#include <algorithm>
#include <climits>
#include <cmath>
#include <stdexcept>
#include <utility>

#include "frontend/qt/scoped_flag.h"
#include "movement/keyboard.h"

namespace frontend {

namespace {

// A player's key for a game action, pressed as a pad presses it: without Shift, typing its
// lower-case letter.
runtime::KeyEvent key_of(fighters::PlayerNo player, movement::Action action) {
    int code = movement::key_for(player, action);
    return {code, false, runtime::typed_character(code, false)};
}

}  // namespace

RepeatTiming LiveDriver::desktop_repeat_timing() {
    RepeatTiming timing;  // 500 ms and 30 a second where the desktop does not say
    if (auto* hints = QGuiApplication::styleHints(); hints && hints->keyboardAutoRepeatRate() > 0)
        timing.per_second = hints->keyboardAutoRepeatRate();
    return timing;
}

namespace {

// The computer's seed: the clock's, unless BRAWLBO2_COMPUTER_SEED names one.
std::int64_t computer_seed() {
    bool named = false;
    qint64 seed = qEnvironmentVariable("BRAWLBO2_COMPUTER_SEED").toLongLong(&named);
    return named ? seed : QDateTime::currentMSecsSinceEpoch();
}

}  // namespace

LiveDriver::LiveDriver(screens::Program& program, const Clock& clock, RepeatTiming repeat_timing)
    : program_(program),
      clock_(clock),
      computer_(program),
      repeater_(repeat_timing),
      highlights_(program.select) {
    computer_.set_seed(computer_seed());
    pictures_.tell_players_apart(program);
    // Only the shown screen gets its window now; the select screen's comes with "Back".
    for (runtime::Screen* screen : program.runtime.screens()) {
        if (screen->visible())
            open_window(*screen);
        else
            screen->set_observer(this);
    }
    if (QScreen* desktop = QGuiApplication::primaryScreen(); desktop && desktop->refreshRate() >= 1)
        refresh_ms_ = 1000.0 / desktop->refreshRate();
    alarm_.setSingleShot(true);
    alarm_.setTimerType(Qt::PreciseTimer);
    connect(&alarm_, &QTimer::timeout, this, [this] { wake(); });

    desktop_flash_ms_ = QApplication::cursorFlashTime();
    caret_rest_.setSingleShot(true);
    caret_rest_.setTimerType(Qt::CoarseTimer);
    connect(&caret_rest_, &QTimer::timeout, this, [this] { rest_caret(); });

    if (QByteArray path = qgetenv("BRAWLBO2_CLOCK_LOG"); !path.isEmpty())
        start_clock_log(path.constData());
    if (QByteArray path = qgetenv("BRAWLBO2_RECORD"); !path.isEmpty()) {
        record_file_.open(path.constData());
        if (record_file_)
            record_to(record_file_);
        else
            std::fprintf(stderr, "brawlbo2: cannot write the recording %s\n", path.constData());
    }
}

void LiveDriver::record_to(std::ostream& out) {
    recording_ = std::make_unique<scenario::Recording>(program_, computer_, out,
                                                       [this] { return input_moment_; });
}

bool LiveDriver::fire_and_record(runtime::TextBox& box, const runtime::KeyEvent& key) {
    bool fires = box.screen().focus() == &box;
    bool types = fire_key_down(box, key);
    if (fires && recording_) recording_->key_down(box, key);
    return types;
}

void LiveDriver::clicked(const runtime::Element& element) {
    if (recording_) recording_->click(element);
}

void LiveDriver::focus_set(const runtime::Screen& screen) {
    if (recording_) recording_->focus(screen);
}

void LiveDriver::focus_moved_on() {
    if (recording_) recording_->focus_next();
}

void LiveDriver::text_edited(const runtime::TextBox& box, std::size_t at, std::size_t count,
                             std::string_view with) {
    if (recording_) recording_->edit(box, at, count, with);
}

LiveDriver::~LiveDriver() {
    alarm_.stop();
    if (caret_resting_) QApplication::setCursorFlashTime(desktop_flash_ms_);
    for (runtime::Screen* screen : program_.runtime.screens()) {
        if (!std::any_of(windows_.begin(), windows_.end(),
                         [screen](const auto& w) { return &w->game_screen() == screen; }))
            screen->set_observer(nullptr);
    }
}

void LiveDriver::start() {
    for (auto& window : windows_) window->follow_visibility();
    caret_rest_.start(kCaretRestMs);
    wake();
}

ScreenWindow& LiveDriver::window_of(const runtime::Screen& screen) {
    for (const auto& window : windows_)
        if (&window->game_screen() == &screen) return *window;
    for (runtime::Screen* candidate : program_.runtime.screens())
        if (candidate == &screen) return open_window(*candidate);
    throw std::logic_error("no window for screen " + screen.name());
}

ScreenWindow& LiveDriver::open_window(runtime::Screen& screen) {
    // The window takes the screen's news from here on.
    windows_.push_back(std::make_unique<ScreenWindow>(screen, pictures_, *this));
    ScreenWindow& window = *windows_.back();
    window.on_close = [this] { quit(); };
    window.on_painted = [this] { painted(); };
    if (&screen == &program_.select) highlights_.draw_on(window);
    tags_.push_back(std::make_unique<ComputerLabels::OnScreen>(labels_, screen));
    window.add_overlay(tags_.back().get());
    captions_.push_back(std::make_unique<ClockCaption>(game_clock_, program_, screen));
    window.add_overlay(captions_.back().get());
    return window;
}

void LiveDriver::visibility_changed(runtime::Screen& screen) {
    if (!screen.visible()) return;
    ScreenWindow& window = open_window(screen);
    if (catching_up_)
        window.hold_visibility(true);
    else
        window.follow_visibility();
}

void LiveDriver::set_catching_up(bool catching_up) {
    if (catching_up == catching_up_) return;
    catching_up_ = catching_up;
    for (auto& window : windows_) window->hold_visibility(catching_up);
}

void LiveDriver::wake() {
    ++wakes_;
    {
        ScopedFlag delivering(delivering_);
        catch_up_slice();
    }
    present();
    plan_sleep();
}

void LiveDriver::catch_up() {
    run_game_until(game_clock_.now());
    set_catching_up(false);
}

bool LiveDriver::catch_up_slice() {
    // After a long stop (a debugger, a machine put to sleep) the game has much to run: it runs
    // in slices of a few milliseconds of work, every tick in its order, and between two slices
    // the windows paint what the game has come to and input comes in. Input is handed on at
    // its own moment, so the game first runs up to that moment, all at once.
    // Meanwhile the windows stay as they are; they follow their screens once the game is there.
    const runtime::Ms target = game_clock_.now();
    QElapsedTimer work;
    work.start();
    while (program_.runtime.now() < target) {
        if (program_.runtime.now() + kSliceStepMs < target) set_catching_up(true);
        run_game_until(std::min(target, program_.runtime.now() + kSliceStepMs));
        if (work.elapsed() >= kSliceWorkMs) break;
    }
    set_catching_up(program_.runtime.now() < target);
    return !catching_up_;
}

void LiveDriver::run_game_until(runtime::Ms t) {
    // Every tick due by then runs, none skipped; the computer's moves and a held key's repeats
    // come in between at their own moments, after the ticks of their millisecond, the
    // computer's first.
    for (;;) {
        std::optional<runtime::Ms> computer_due = computer_.next_due();
        std::optional<runtime::Ms> repeat_due = repeater_.next_due();
        std::optional<runtime::Ms> due = computer_due;
        if (repeat_due && (!due || *repeat_due < *due)) due = repeat_due;
        if (!due || *due > t) break;
        runtime::Ms at = std::max(*due, program_.runtime.now());
        program_.run_until(at);
        if (computer_due == due) computer_.act(at);
        if (repeat_due == due) {
            // A repeat's moment is the one it was due at.
            runtime::Ms outer = std::exchange(input_moment_, *due);
            for (const KeyRepeater::Repeat& r : repeater_.take_due(at)) repeat(r);
            input_moment_ = outer;
        }
    }
    program_.run_until(t);
}

void LiveDriver::set_paused(bool paused) {
    if (paused == game_clock_.paused()) return;
    deliver([this, paused] {
        // The game has caught up with the moment of the press; it stops there, or goes on.
        game_clock_.set_paused(paused);
        catch_up();
        repaint_captions();
    });
}

void LiveDriver::set_slowdown(int slowdown) {
    if (slowdown == game_clock_.slowdown()) return;
    deliver([this, slowdown] {
        game_clock_.set_slowdown(slowdown);
        catch_up();
        repaint_captions();
    });
}

void LiveDriver::step(Step step) {
    if (!game_clock_.paused()) {
        set_paused(true);
        return;
    }
    deliver([this, step] {
        // On to the next moment at which something is due (a tick, a move of the computer, a
        // held key's repeat), with all that is due then; for a step to the next change, on
        // from one such moment to the next until one changes something in the game.
        runtime::Runtime& game = program_.runtime;
        const runtime::Ms limit = game.now() + kLongestStepMs;
        const std::uint64_t changes = game.changes().count();
        do {
            std::optional<runtime::Ms> next = game.scheduler().next_due();
            for (auto due : {computer_.next_due(), repeater_.next_due()})
                if (due && (!next || *due < *next)) next = due;
            run_game_until(std::clamp<runtime::Ms>(next.value_or(limit), game.now() + 1, limit));
        } while (step == Step::NextChange && game.now() < limit &&
                 game.changes().count() == changes);
        game_clock_.step_to(game.now());
    });
}

void LiveDriver::toggle_training_view() {
    deliver([this] {
        ScreenWindow& battle = window_of(program_.battle);
        if (!training_) {
            watch_ = std::make_unique<training::Watch>(program_, [this] { return repeating_; });
            training_ = std::make_unique<TrainingView>(program_, *watch_);
            battle.add_overlay(training_.get());
        }
        training_->set_on(!training_->on(), battle, program_.runtime.now());
    });
}

void LiveDriver::command(Command command) {
    switch (command) {
        case Command::ComputerPlayer1:
            cycle_computer(fighters::PlayerNo::One);
            break;
        case Command::ComputerPlayer2:
            cycle_computer(fighters::PlayerNo::Two);
            break;
        case Command::Pause:
            set_paused(!game_clock_.paused());
            break;
        case Command::Slower:
            set_slowdown(GameClock::next_slowdown(game_clock_.slowdown()));
            break;
        case Command::Step:
            step(Step::NextChange);
            break;
        case Command::StepTick:
            step(Step::NextTick);
            break;
        case Command::TrainingView:
            toggle_training_view();
            break;
        case Command::FullScreen:
        case Command::LeaveFullScreen:
            break;  // the window's own
    }
}

void LiveDriver::repaint_captions() {
    for (auto& window : windows_)
        if (auto area = ClockCaption::area(program_, window->game_screen()))
            window->repaint_area(*area);
}

void LiveDriver::cycle_computer(fighters::PlayerNo player) {
    deliver([this, player] {
        computer_.cycle_level(player);
        if (recording_) recording_->computer_level(player);
        // A key of that player the person still holds, on the keyboard or a pad, stops
        // repeating: the fighter is the computer's now.
        for (const movement::Binding& binding : movement::kGameKeys)
            if (binding.player == player) repeater_.release_key(binding.code);
        for (auto& window : windows_)
            if (auto area = labels_.area(window->game_screen(), player))
                window->repaint_area(*area);
    });
}

void LiveDriver::repeat(const KeyRepeater::Repeat& r) {
    ScopedFlag repeating(repeating_);
    if (!r.device.is_keyboard()) {
        press_into_key_box(r.key);
        return;
    }
    ScreenWindow& window = window_of(r.box->screen());
    window.sync_controls();  // the edit must show the box's text before it types into it
    if (fire_and_record(*r.box, r.key) && r.key.typed) window.type_into(*r.box, r.key.typed);
}

void LiveDriver::deliver(const std::function<void()>& action) {
    if (delivering_) {
        action();
        return;
    }
    {
        ScopedFlag delivering(delivering_);
        // The input's moment is the game's clock now; the game runs up to it first.
        input_moment_ = game_clock_.now();
        catch_up();
        for (auto& window : windows_) window->sync_controls();
        action();
        for (auto& window : windows_) window->sync_controls();
    }
    present();
    plan_sleep();
}

void LiveDriver::before_paint() {
    // Inside a catch-up or an input the game is on its way; a paint it asks for (Refresh)
    // shows it as it is.
    if (delivering_) return;
    {
        ScopedFlag delivering(delivering_);
        catch_up_slice();
    }
    // What the catch-up changed outside the area being painted is shown at the next wake.
    if (catching_up_ || std::any_of(windows_.begin(), windows_.end(),
                                    [](const auto& w) { return w->has_pending_changes(); })) {
        planned_wake_ = clock_.now();  // on the wall clock
        alarm_.start(0);
    }
}

KeyVerdict LiveDriver::key_down(runtime::TextBox& box, const runtime::KeyEvent& key,
                                KeyOrigin origin) {
    // The person's own keys for a fighter the computer plays do nothing, not even type.
    if (computer_.locks_out(key.code)) return KeyVerdict::Swallow;
    wake_caret();
    bool game_key = movement::is_game_key(key.code);
    // The keyboard repeats only the key pressed last; the driver repeats every held game key.
    if (game_key && origin == KeyOrigin::KeyboardRepeat) return KeyVerdict::Swallow;
    bool types = false;
    deliver([&] {
        if (!box.screen().visible()) return;  // a window still on its way out
        if (game_key && box.screen().focus() == &box)
            repeater_.press(pads::Device::keyboard(), box, key, program_.runtime.now());
        types = fire_and_record(box, key);
    });
    return types ? KeyVerdict::PassOn : KeyVerdict::Swallow;
}

void LiveDriver::key_up(int code) {
    if (!repeater_.holding(pads::Device::keyboard(), code)) return;
    deliver([this, code] { repeater_.release(pads::Device::keyboard(), code); });
}

void LiveDriver::keys_lost() {
    if (!repeater_.holding_any(pads::Device::keyboard())) return;
    deliver([this] { repeater_.release_all(pads::Device::keyboard()); });
}

bool LiveDriver::admitted(const pads::PlayerInput& input) const {
    return input.edge == pads::Edge::Release || !computer_.plays(input.player);
}

void LiveDriver::player_input(const pads::PlayerInput& input) {
    if (!admitted(input)) return;
    wake_caret();
    deliver([&] {
        // A held direction is held whatever the screen; its repeats go into the key box,
        // which takes them while the battle screen shows.
        auto action = pads::game_action(input.action);
        if (action && pads::is_walk(input.action)) {
            runtime::KeyEvent key = key_of(input.player, *action);
            if (input.edge == pads::Edge::Release)
                repeater_.release(input.device, key.code);
            else
                repeater_.press(input.device, program_.battle.KeyDownText, key,
                                program_.runtime.now());
        }
        if (input.edge == pads::Edge::Release) return;
        if (program_.shown_screen() == &program_.select)
            select_press(input);
        else
            battle_press(input);
    });
}

void LiveDriver::battle_press(const pads::PlayerInput& input) {
    if (auto action = pads::game_action(input.action))
        press_into_key_box(key_of(input.player, *action));
    else if (input.action == pads::Action::Back)
        click(program_.battle.Command1);
    else if (input.action == pads::Action::Start)
        set_paused(!game_clock_.paused());  // a pad's Start pauses a fight, as in most games
}

void LiveDriver::select_press(const pads::PlayerInput& input) {
    screens::SelectForm& select = program_.select;
    switch (input.action) {
        case pads::Action::WalkLeft:
        case pads::Action::WalkRight:
            highlights_.step(input.player, input.action);
            break;
        case pads::Action::Kick:
            click(highlights_.portrait(input.player));
            break;
        case pads::Action::Start:
            click(select.GoCommandButton);
            break;
        default:
            break;
    }
}

void LiveDriver::press_into_key_box(const runtime::KeyEvent& key) {
    // Nothing reaches the game while the battle screen is hidden; nothing is recorded then.
    if (recording_ && program_.battle.visible()) recording_->press(key);
    program_.press_into_key_box(key);
}

void LiveDriver::click(runtime::Element& element) {
    element.screen().click(element);
    if (recording_) recording_->click(element);
}

void LiveDriver::player_pad(fighters::PlayerNo player, bool connected) {
    highlights_.set_connected(player, connected);
}

void LiveDriver::present() {
    // Each visit to the select screen starts the pads' highlights on the players' fighters.
    if (const runtime::Screen* shown = program_.shown_screen(); shown != shown_) {
        shown_ = shown;
        if (shown == &program_.select) highlights_.start_visit();
    }
    if (training_ && training_->on()) {
        watch_->look(program_.runtime.now());
        training_->look(program_.runtime.now(), window_of(program_.battle));
    }
    // The windows learn of every change at once; Qt paints them at the next paint slot.
    for (auto& window : windows_) {
        if (!window->has_pending_changes()) continue;
        window->sync_controls();
        window->flush_damage();
    }
    release_held_paints();
}

bool LiveDriver::may_paint(ScreenWindow& window) {
    runtime::Ms now = clock_.now();
    if (now >= next_paint_slot()) {
        last_paint_ = now;
        return true;
    }
    // Painted less than one display refresh ago: this paint waits for the next slot, and
    // whatever else changes until then goes with it.
    if (std::find(held_paints_.begin(), held_paints_.end(), &window) == held_paints_.end())
        held_paints_.push_back(&window);
    if (!delivering_) plan_sleep();
    return false;
}

void LiveDriver::release_held_paints() {
    if (held_paints_.empty() || clock_.now() < next_paint_slot()) return;
    for (ScreenWindow* window : std::exchange(held_paints_, {})) window->paint_held();
}

runtime::Ms LiveDriver::next_paint_slot() const {
    return last_paint_ ? *last_paint_ + runtime::Ms(std::ceil(refresh_ms_)) : 0;
}

void LiveDriver::plan_sleep() {
    if (catching_up_) {
        // The next slice of a catch-up comes as soon as the windows have painted and taken
        // their input.
        planned_wake_ = clock_.now();
        alarm_.start(0);
        return;
    }
    // What comes next on the game's clock: a tick that may change something, a held key's
    // repeat, the computer's next look.
    auto take_earlier = [](std::optional<runtime::Ms>& next, std::optional<runtime::Ms> t) {
        if (t && (!next || *t < *next)) next = t;
    };
    std::optional<runtime::Ms> game_next = program_.runtime.scheduler().next_eventful_due();
    take_earlier(game_next, repeater_.next_due());
    take_earlier(game_next, computer_.next_due());
    // When that comes on the wall clock: never while the game's clock stands.
    std::optional<runtime::Ms> next;
    if (game_next) next = game_clock_.wall_time_of(*game_next);
    // The training view's countdowns and strip move on with the game's clock: shown, they are
    // drawn anew once a display refresh while the clock runs.
    if (training_ && training_->follows_clock() && program_.battle.visible() &&
        !game_clock_.paused())
        take_earlier(next, clock_.now() + runtime::Ms(std::ceil(refresh_ms_)));
    if (!held_paints_.empty()) take_earlier(next, next_paint_slot());
    // Nothing can show before the next paint anyway, so ticks due sooner wait for it and run
    // together (in their own order, at their own virtual times). Input still wakes at once.
    if (next) next = std::max(*next, next_paint_slot());
    // Setting the alarm again for the same moment would only cost another timer.
    if (next == planned_wake_ && alarm_.isActive()) return;
    planned_wake_ = next;
    if (!next) {
        alarm_.stop();
        return;
    }
    runtime::Ms delay = std::clamp<runtime::Ms>(*next - clock_.now(), 0, INT_MAX);
    alarm_.start(int(delay));
}

void LiveDriver::painted() {
    if (!painted_once_) {
        painted_once_ = true;
        if (on_first_paint) on_first_paint();
    }
    if (!clock_log_) return;
    std::fprintf(clock_log_->file, "%lld %lld %llu %llu\n", static_cast<long long>(clock_.now()),
                 static_cast<long long>(program_.runtime.now()),
                 static_cast<unsigned long long>(clock_log_->stand_check_ticks),
                 static_cast<unsigned long long>(wakes_));
}

void LiveDriver::start_clock_log(const char* path) {
    std::FILE* file = std::fopen(path, "w");
    if (!file) {
        std::fprintf(stderr, "brawlbo2: cannot write the clock log %s\n", path);
        return;
    }
    std::setvbuf(file, nullptr, _IOLBF, 0);  // whole lines, also when the game is killed
    std::fprintf(file,
                 "# refresh_ms %.3f\n# wall_ms game_ms stand_check_ticks wakes, at each paint\n",
                 refresh_ms_);
    clock_log_ = std::make_unique<ClockLog>();
    clock_log_->file = file;
    runtime::Timer& stand_check = program_.battle.timer_named("Player1StandCheck");
    stand_check.on_tick = [count = &clock_log_->stand_check_ticks,
                           tick = std::move(stand_check.on_tick)] {
        ++*count;
        if (tick) tick();
    };
}

LiveDriver::ClockLog::~ClockLog() {
    if (file) std::fclose(file);
}

void LiveDriver::rest_caret() {
    // The alarm is set once, not at every key: it looks when the last key came. A coarse
    // timer may ring a little early; half a second early is near enough.
    runtime::Ms quiet_for = clock_.now() - last_key_;
    if (quiet_for + kCaretRestSlackMs < kCaretRestMs) {
        caret_rest_.start(int(kCaretRestMs - quiet_for));
        return;
    }
    if (caret_resting_ || desktop_flash_ms_ <= 0) return;
    caret_resting_ = true;
    QApplication::setCursorFlashTime(0);  // a steady caret
}

void LiveDriver::wake_caret() {
    last_key_ = clock_.now();
    if (std::exchange(caret_resting_, false)) {
        QApplication::setCursorFlashTime(desktop_flash_ms_);
        caret_rest_.start(kCaretRestMs);
    }
}

void LiveDriver::quit() {
    // Closing either window ends the program; the other window goes with it.
    alarm_.stop();
    for (auto& window : windows_) window->hide();
    if (recording_) recording_->finish();
    if (record_file_.is_open()) record_file_.close();
    if (on_quit)
        on_quit();
    else
        QCoreApplication::quit();
}

}  // namespace frontend
