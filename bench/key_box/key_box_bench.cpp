// What a key typed into the key box costs with the box holding nothing, a few lines, or
// nearly all it can hold: the key through the battle window into the box's edit, the game's
// key-down, the character into the game's text, and the box painted, offscreen. Keys and
// Backspace take turns, so the box holds the same all along.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <memory>
#include <string>

#include "frontend/qt/input.h"
#include "frontend/qt/screen_window.h"
#include "screens/program.h"

namespace {

void press(QWidget& edit, Qt::Key key, const char* text) {
    for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        QKeyEvent event(type, key, Qt::NoModifier, QString::fromLatin1(text));
        QApplication::sendEvent(&edit, &event);
    }
}

void key_typed(benchmark::State& state) {
    screens::Program program;
    frontend::PictureCache pictures;
    frontend::DirectInput input;  // straight to the game, whose clock stands still
    frontend::ScreenWindow window(program.battle, pictures, input);
    window.sync_controls();
    QLineEdit& edit = *window.edit_for(program.battle.KeyDownText);
    QWidget& box = *window.widget_for(program.battle.KeyDownText);
    program.battle.KeyDownText.set_text(std::string(std::size_t(state.range(0)), 'k'));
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
    if (program.battle.KeyDownText.text().size() > std::size_t(state.range(0)) + 1)
        state.SkipWithError("the keys did not reach the game's text");
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RegisterBenchmark("key_typed", key_typed)
        ->Arg(0)
        ->Arg(1000)
        ->Arg(20000)
        ->Arg(32000)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
