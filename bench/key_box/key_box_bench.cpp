// What a key typed into the key box costs with the box holding nothing, a few lines, or
// nearly all it can hold: the key through the battle window into the box's edit, the game's
// key-down, the character into the game's text, and the box painted, offscreen. Keys and
// Backspace take turns, so the box holds the same all along. The same again through the live
// game: the live driver and its session, on a clock that stands still.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <memory>
#include <string>
#include <utility>

#include "frontend/qt/input.h"
#include "frontend/qt/live_driver.h"
#include "frontend/qt/screen_window.h"
#include "frontend/session/session.h"
#include "screens/program.h"

namespace {

void press(QWidget& edit, Qt::Key key, const char* text) {
    for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        QKeyEvent event(type, key, Qt::NoModifier, QString::fromLatin1(text));
        QApplication::sendEvent(&edit, &event);
    }
}

// Types into the window's key box, the box holding `state.range(0)` characters, and paints it
// after each key.
void type_and_paint(benchmark::State& state, frontend::ScreenWindow& window,
                    runtime::TextBox& game_box) {
    QLineEdit& edit = *window.edit_for(game_box);
    QWidget& box = *window.widget_for(game_box);
    game_box.set_text(std::string(std::size_t(state.range(0)), 'k'));
    window.sync_controls();
    QImage canvas(box.size() * box.devicePixelRatioF(), QImage::Format_RGB32);
    canvas.setDevicePixelRatio(box.devicePixelRatioF());
    bool typing = true;
    for (auto _ : state) {
        if (typing)
            press(edit, Qt::Key_X, "x");
        else
            press(edit, Qt::Key_Backspace, "");
        typing = !typing;
        box.render(&canvas);
        benchmark::DoNotOptimize(canvas.constBits());
    }
    if (game_box.text().size() > std::size_t(state.range(0)) + 1)
        state.SkipWithError("the keys did not reach the game's text");
}

void key_typed(benchmark::State& state) {
    screens::Program program;
    frontend::PictureCache pictures;
    frontend::DirectInput input;  // straight to the game, whose clock stands still
    frontend::ScreenWindow window(program.battle, pictures, input);
    window.sync_controls();
    type_and_paint(state, window, program.battle.KeyDownText);
}

// A wall clock that stands still a second into the game: no tick falls between two keys.
class StillClock : public frontend::Clock {
public:
    runtime::Ms now() const override { return 1000; }
};

// Each key through the live game: the driver has the session come up to the key's moment and
// hands the key to it, the session fires the key-down and takes the edit's typing, and the
// windows learn what changed.
void key_typed_live(benchmark::State& state) {
    session::Session session;
    StillClock clock;
    frontend::LiveDriver driver(session, clock);
    driver.on_quit = [] {};
    driver.start();
    fighters::BattleForm& battle = session.program().battle;
    type_and_paint(state, driver.window_of(battle), battle.KeyDownText);
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    using Typed = void (*)(benchmark::State&);
    for (auto [name, typed] : {std::pair<const char*, Typed>{"key_typed", key_typed},
                               std::pair<const char*, Typed>{"key_typed_live", key_typed_live}})
        benchmark::RegisterBenchmark(name, typed)
            ->Arg(0)
            ->Arg(1000)
            ->Arg(20000)
            ->Arg(32000)
            ->Unit(benchmark::kMicrosecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
