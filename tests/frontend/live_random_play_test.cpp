// Random play through the real windows, checked against the headless runner. Two people mash
// one keyboard (held keys, bursts, the keyboard's own repeats, keys that are no game's, long
// texts pasted), click every button, portrait and place in the key box through the real
// widgets, move the focus, go "Back" and come back with "Done", hide, show and resize the
// windows, play with two pads, hand the fighters to the computer and take them back, pause,
// slow down and step the game's clock, and leave the game alone for long spells. The live game
// records all of it (LiveDriver::record_to), with the whole state checked now and then and at
// the end; the scenario runner then plays the recording headless, and every check must hold:
// the live game is the same game.
//
// BRAWLBO2_LIVE_SEEDS (how many seeds, 4), BRAWLBO2_LIVE_FIRST_SEED (1) and
// BRAWLBO2_LIVE_MINUTES (simulated minutes a seed, 15; 4 under the sanitizers) make the run longer:
// `make live-soak`. A recording that does not replay is left as live-play-seed-N.scn in the working
// directory.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <array>
#include <fstream>
#include <set>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "frontend/pads/pad_mapping.h"
#include "frontend/pads/virtual_pads.h"
#include "frontend/qt/front_end_keys.h"
#include "frontend/qt/key_box.h"
#include "frontend/qt/key_codes.h"
#include "frontend/qt/live_driver.h"
#include "frontend/qt/pad_watch.h"
#include "frontend/random_play/dice.h"
#include "frontend/scenario/script.h"
#include "movement/keyboard.h"
#include "screens/program.h"
#include "tests/frontend/hand_moved_clock.h"

namespace {

using frontend::KeyBox;
using frontend::LiveDriver;
using frontend::PadWatch;
using frontend::ScreenWindow;
using reliability::Dice;
using session::RepeatTiming;

int setting(const char* name, int otherwise) {
    bool ok = false;
    int value = qEnvironmentVariable(name).toInt(&ok);
    return ok && value > 0 ? value : otherwise;
}

// A key as the keyboard sends it: the key, the text it types, the modifiers.
struct Key {
    Qt::Key key;
    std::string text;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};

// The Qt key whose press the game reads as the virtual-key code `code`.
Qt::Key qt_key_of(int code) {
    if ((code >= 'A' && code <= 'Z') || (code >= '0' && code <= '9')) return Qt::Key(code);
    for (int key = Qt::Key_Escape; key <= Qt::Key_F35; ++key)
        if (frontend::virtual_key_code(key, Qt::NoModifier) == code) return Qt::Key(key);
    ADD_FAILURE() << "no Qt key gives the code " << code;
    return Qt::Key_unknown;
}

// Both players' game keys, as the game binds them, each with the text it types.
const std::vector<Key>& game_keys() {
    static const std::vector<Key> keys = [] {
        std::vector<Key> all;
        for (const movement::Binding& binding : movement::kGameKeys) {
            char typed = runtime::typed_character(binding.code, false);
            all.push_back({qt_key_of(binding.code), typed ? std::string(1, typed) : ""});
        }
        return all;
    }();
    return keys;
}

// Keys that are no game's: letters, digits, a blank, signs a script's line must escape, a
// letter of two bytes, the keys that edit and move the caret, and the edit box's own commands.
const std::vector<Key> kOtherKeys = {
    {Qt::Key_B, "b"},
    {Qt::Key_Q, "q"},
    {Qt::Key_Z, "Z", Qt::ShiftModifier},
    {Qt::Key_7, "7"},
    {Qt::Key_Space, " "},
    {Qt::Key_NumberSign, "#", Qt::ShiftModifier},
    {Qt::Key_Percent, "%", Qt::ShiftModifier},
    {Qt::Key_Eacute, "\xc3\xa9"},
    {Qt::Key_Backspace, ""},
    {Qt::Key_Backspace, ""},
    {Qt::Key_Delete, ""},
    {Qt::Key_Home, ""},
    {Qt::Key_End, ""},
    {Qt::Key_Left, "", Qt::ShiftModifier},
    {Qt::Key_Right, "", Qt::ShiftModifier},
    {Qt::Key_Escape, ""},
    {Qt::Key_Return, "\r"},
    {Qt::Key_A, "\x01", Qt::ControlModifier},  // select all
    {Qt::Key_Z, "\x1a", Qt::ControlModifier},  // undo
    {Qt::Key_V, "\x16", Qt::ControlModifier},  // paste
};

class LivePlay {
public:
    explicit LivePlay(std::uint64_t seed) : dice_(reliability::mix_seed(seed, 0)) {
        driver_.on_quit = [] {};
        driver_.computer().set_seed(std::int64_t(seed));
        driver_.record_to(recording_);
        driver_.start();
        if (::pipe2(ready_, O_NONBLOCK | O_CLOEXEC) == 0 && !watch_.start()) {
            watch_.wake_on(ready_[0]);
            pads_on_ = true;
        }
    }
    ~LivePlay() {
        ::close(ready_[0]);
        ::close(ready_[1]);
    }

    // Plays until `until` on the wall clock, then ends the game as closing a window does.
    void play(runtime::Ms until) {
        runtime::Ms next_check = 5000;
        while (clock_.now() < until) {
            run_to(clock_.now() + gap());
            act();
            if (clock_.now() >= next_check) {
                QCoreApplication::processEvents();  // paints and the key box's settling
                check_key_box();
                driver_.recording()->check_state();
                next_check = clock_.now() + dice_.between(100, 2000);
            }
        }
        run_to(clock_.now() + 6000);
        QCoreApplication::processEvents();
        check_key_box();
        driver_.quit();
    }

    std::string recording() const { return recording_.str(); }
    const screens::Program& program() const { return program_; }

private:
    // The wall clock moves on to `t`: the driver wakes as it planned, and the input that comes
    // next finds the game where the driver left it, as between two wake-ups on the desktop.
    void run_to(runtime::Ms t) {
        int again = 0;
        while (auto wake = driver_.planned_wake()) {
            if (*wake > t) break;
            again = *wake <= clock_.now() ? again + 1 : 0;
            ASSERT_LE(again, 1000) << "the driver wakes again and again at " << *wake;
            clock_.set(std::max(*wake, clock_.now()));
            driver_.wake();
        }
        clock_.set(t);
        if (dice_.chance(30)) QCoreApplication::processEvents();
    }

    // Most input comes a few dozen milliseconds apart, some in the same millisecond (a burst),
    // some after a pause, and now and then after a long spell away (the game catches up).
    runtime::Ms gap() {
        int roll = dice_.between(0, 999);
        if (roll < 250) return 0;
        if (roll < 950) return dice_.between(1, 80);
        if (roll < 997) return dice_.between(80, 2000);
        return dice_.between(5000, 60000);
    }

    ScreenWindow& shown_window() { return driver_.window_of(*program_.shown_screen()); }

    // Where the keyboard's keys go: the focused widget of the shown window, or the window.
    QWidget& key_target() {
        ScreenWindow& window = shown_window();
        QWidget* focus = window.focusWidget();
        return focus && focus->isVisible() ? *focus : window;
    }

    void send(QWidget& to, QEvent::Type type, const Key& key, bool autorepeat = false) {
        QKeyEvent event(type, key.key, key.modifiers, QString::fromStdString(key.text), autorepeat);
        QApplication::sendEvent(&to, &event);
    }

    void act() {
        int roll = dice_.between(0, 999);
        if (roll < 300) return press_game_key();
        if (roll < 420) return release_held();
        if (roll < 470) return keyboard_repeat();
        if (roll < 620) return other_key();
        if (roll < 650) return paste();
        if (roll < 750) return click_somewhere();
        if (roll < 790) return click_in_key_box();
        if (roll < 810) return tab();
        if (roll < 830) return front_end_key();
        if (roll < 845) return hide_and_show();
        if (roll < 855) return resize();
        if (roll < 960) return pad();
        // Nothing for a while: the fighters settle.
    }

    void press_game_key() {
        Key pressed = dice_.pick(std::span<const Key>(game_keys()));
        if (dice_.chance(10)) pressed.modifiers = Qt::ShiftModifier;
        if (pressed.modifiers && !pressed.text.empty())
            pressed.text = QString::fromStdString(pressed.text).toUpper().toStdString();
        send(key_target(), QEvent::KeyPress, pressed);
        held_.push_back(pressed);
    }

    void release_held() {
        if (held_.empty()) return;
        std::size_t at = std::size_t(dice_.below(held_.size()));
        Key key = held_[at];
        held_.erase(held_.begin() + std::ptrdiff_t(at));
        send(key_target(), QEvent::KeyRelease, key);
    }

    // The keyboard repeats the key pressed last while it is held, as a release and a press
    // marked as its own repeats.
    void keyboard_repeat() {
        if (held_.empty()) return;
        QWidget& to = key_target();
        send(to, QEvent::KeyRelease, held_.back(), true);
        send(to, QEvent::KeyPress, held_.back(), true);
    }

    void other_key() {
        const Key& key = kOtherKeys[std::size_t(dice_.below(kOtherKeys.size()))];
        QWidget& to = key_target();
        send(to, QEvent::KeyPress, key);
        send(key_target(), QEvent::KeyRelease, key);
    }

    // A text on the clipboard, now and then a long one, pasted with Ctrl+V: the box fills up
    // and the game's text must stop where the real box stops.
    void paste() {
        static const char* kPieces[] = {"abc", " ", "#", " #x", "%41", "\xc3\xa9", "zz  "};
        std::string text;
        int pieces = dice_.chance(40) ? dice_.between(1000, 12000) : dice_.between(1, 6);
        for (int i = 0; i < pieces; ++i) text += kPieces[dice_.below(std::size(kPieces))];
        QApplication::clipboard()->setText(QString::fromStdString(text));
        if (pieces > 6) click_in_key_box(false);  // a long text goes where it is meant to
        other_key_named(Key{Qt::Key_V, "\x16", Qt::ControlModifier});
    }

    void other_key_named(const Key& key) {
        send(key_target(), QEvent::KeyPress, key);
        send(key_target(), QEvent::KeyRelease, key);
    }

    void tab() { other_key_named(Key{Qt::Key_Tab, "\t"}); }

    // A click at a random place of a random element of the shown screen, through whatever
    // widget lies there, as the desktop delivers it; now and then a double click.
    void click_somewhere() {
        ScreenWindow& window = shown_window();
        const auto& elements = window.game_screen().elements();
        const runtime::Element& element = *elements[std::size_t(dice_.below(elements.size()))];
        if (!element.visible()) return;
        QRect area = window.viewport().to_window(element.bounds());
        if (area.isEmpty()) return;
        QPoint at(area.left() + dice_.between(0, area.width() - 1),
                  area.top() + dice_.between(0, area.height() - 1));
        click_at(window, at);
    }

    void click_in_key_box(bool may_drag = true) {
        if (program_.shown_screen() != &program_.battle) return;
        ScreenWindow& window = shown_window();
        QRect area = window.viewport().to_window(program_.battle.KeyDownText.bounds());
        QPoint at(area.left() + dice_.between(0, area.width() - 1), area.center().y());
        if (may_drag && dice_.chance(25)) {
            // A stretch selected by dragging across the box.
            QPoint to(area.left() + dice_.between(0, area.width() - 1), at.y());
            QWidget* target = window.childAt(at);
            if (!target) return;
            QTest::mousePress(target, Qt::LeftButton, {}, target->mapFrom(&window, at));
            QTest::mouseMove(target, target->mapFrom(&window, to));
            QTest::mouseRelease(target, Qt::LeftButton, {}, target->mapFrom(&window, to));
            return;
        }
        click_at(window, at);
    }

    void click_at(ScreenWindow& window, QPoint at) {
        QApplication::setActiveWindow(&window);
        QWidget* target = window.childAt(at);
        if (!target) target = &window;
        QPoint local = target->mapFrom(&window, at);
        if (dice_.chance(8))
            QTest::mouseDClick(target, Qt::LeftButton, {}, local);
        else
            QTest::mouseClick(target, Qt::LeftButton, {}, local);
    }

    // Every key of the front end's table; one that acts only in full screen is the game's key
    // otherwise. Training's keys that put a saved state back are left out: a script cannot
    // play the game going back in time, so the recording would end there.
    void front_end_key() {
        const frontend::FrontEndKey& key = dice_.pick(frontend::kFrontEndKeys);
        if (key.command == frontend::Command::RestoreState ||
            key.command == frontend::Command::PlayDummy ||
            key.command == frontend::Command::LoopDummy)
            return;
        // The game's clock stays paused only a short while: Pause is pressed again soon.
        bool step =
            key.command == frontend::Command::Step || key.command == frontend::Command::StepTick;
        if (step && !driver_.game_clock().paused() && dice_.chance(50)) return;
        ScreenWindow& window = shown_window();
        QApplication::setActiveWindow(&window);
        QTest::keyClick(&window, key.key, key.modifiers);
    }

    void hide_and_show() {
        ScreenWindow& window = shown_window();
        window.hide();
        run_to(clock_.now() + dice_.between(0, 800));
        if (program_.shown_screen() == &window.game_screen()) window.show();
        QApplication::setActiveWindow(&shown_window());
    }

    void resize() {
        ScreenWindow& window = shown_window();
        QSize normal = window.minimumSize();
        window.resize(normal.width() + dice_.between(0, 900),
                      normal.height() + dice_.between(0, 700));
    }

    void pad() {
        if (!pads_on_) return;
        if (pads_attached_ < 2 || dice_.chance(2)) {
            if (pads_attached_ < 2) {
                virtual_pads_.attach(dice_.chance(50) ? "left" : "right");
                ++pads_attached_;
            } else {
                virtual_pads_.detach(dice_.between(1, pads_attached_));
            }
            tell_watch();
            return;
        }
        int pad = dice_.between(1, pads_attached_);
        if (dice_.chance(15)) {
            int x = dice_.chance(50) ? 0 : (dice_.chance(50) ? -32768 : 32767);
            virtual_pads_.set_stick(pad, x);
        } else {
            SDL_GameControllerButton button = dice_.pick(pads::kPadButtons).button;
            virtual_pads_.set_button(pad, button, dice_.chance(60));
        }
        tell_watch();
    }

    // A pad changed: the pipe becomes readable as a device file would, and Qt's event loop
    // hears of it.
    void tell_watch() {
        std::uint64_t pumps = watch_.pump_count();
        ASSERT_EQ(::write(ready_[1], "!", 1), 1);
        for (int i = 0; i < 100 && watch_.pump_count() == pumps; ++i)
            QCoreApplication::processEvents();
    }

    // The real box holds a stretch of the game's text, character for character.
    void check_key_box() {
        auto* box = driver_.window_of(program_.battle).findChild<KeyBox*>();
        ASSERT_NE(box, nullptr);
        const std::string& text = program_.battle.KeyDownText.text();
        std::string held = box->edit().text().mid(box->lead_in()).toStdString();
        EXPECT_EQ(held,
                  text.substr(box->stretch_begin(), box->stretch_end() - box->stretch_begin()))
            << "at " << program_.runtime.now() << " ms";
    }

    Dice dice_;
    std::ostringstream recording_;
    session::Session session_{RepeatTiming{.delay_ms = 500, .per_second = 30}};
    screens::Program& program_ = session_.program();
    HandMovedClock clock_;
    LiveDriver driver_{session_, clock_};
    int ready_[2] = {-1, -1};
    PadWatch watch_{driver_};
    pads::VirtualPads virtual_pads_;  // gone before the watch stops SDL
    int pads_attached_ = 0;
    bool pads_on_ = false;
    std::vector<Key> held_;
};

// Under the sanitizers the game runs several times slower: each seed plays four minutes there,
// which keeps the run as long as the optimised build's.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kMinutesASeed = 4;
#else
constexpr int kMinutesASeed = 15;
#endif

TEST(LiveRandomPlay, EachSeedPlaysTheSameGameHeadless) {
    const int seeds = setting("BRAWLBO2_LIVE_SEEDS", 4);
    const int first = setting("BRAWLBO2_LIVE_FIRST_SEED", 1);
    const int minutes = setting("BRAWLBO2_LIVE_MINUTES", kMinutesASeed);
    for (int seed = first; seed < first + seeds; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::string recording;
        {
            LivePlay play{std::uint64_t(seed)};
            play.play(runtime::Ms(minutes) * 60'000);
            recording = play.recording();
        }
        std::istringstream script(recording);
        std::ostringstream report;
        std::string name = "live-play-seed-" + std::to_string(seed) + ".scn";
        scenario::Outcome outcome = scenario::run_script(script, name, report);
        bool same = outcome.failed == 0 && !outcome.malformed && outcome.passed > 0;
        if (!same || qEnvironmentVariableIsSet("BRAWLBO2_LIVE_KEEP"))
            std::ofstream(name) << recording;
        EXPECT_TRUE(same) << outcome.passed << " checks held, " << outcome.failed
                          << " failed; the recording is in " << name << ":\n"
                          << report.str().substr(0, 4000);
    }
}

}  // namespace
