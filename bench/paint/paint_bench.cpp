// How long the windows take to paint: one full repaint of the battle screen (the sky, the
// ground, both fighters, the bars, the buttons and the key box), the repaint of an idle sway
// (only the two fighters' areas), and one full repaint of the select screen. Everything is
// drawn offscreen by the game's own windows into an image the size of the window, pictures
// already drawn once, as on every paint after the first.
//
// The battle screen with the training view over it, mid-fight: both panels, the reach lines,
// the flash of a blow just judged and three seconds of keys and actions in the strip.
//
// Full screen on a monitor of 3840 x 2160 pixels: one full repaint of the battle screen, and
// the first frame after a resize, each time to a size not shown before (pictures drawn anew
// at that size, controls placed again).
//
// The scale is Qt's: run as it is for 1x, with QT_SCALE_FACTOR=2 for a high-density screen.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QRegion>
#include <memory>
#include <string>

#include "frontend/qt/input.h"
#include "frontend/qt/pixels.h"
#include "frontend/qt/screen_window.h"
#include "frontend/qt/training_view.h"
#include "frontend/training/watch.h"
#include "screens/program.h"

namespace {

struct Stage {
    screens::Program program;
    frontend::PictureCache pictures;
    frontend::DirectInput input;
    std::unique_ptr<frontend::ScreenWindow> battle;
    std::unique_ptr<frontend::ScreenWindow> select;
    training::Watch watch{program, nullptr};
    frontend::TrainingView training{program, watch};  // off but for its own benchmark

    Stage() {
        battle = std::make_unique<frontend::ScreenWindow>(program.battle, pictures, input);
        select = std::make_unique<frontend::ScreenWindow>(program.select, pictures, input);
        program.select.show();  // as after "Back": the captions of a fresh visit
        for (auto* window : {battle.get(), select.get()}) {
            window->sync_controls();
            window->game_screen().take_damage();
        }
        battle->add_overlay(&training);
    }
};

Stage* g_stage = nullptr;  // made after the application and gone before it

Stage& stage() {
    return *g_stage;
}

// An image like the window's backing store: opaque, at the screen's pixel density.
QImage canvas_for(const QWidget& window) {
    qreal dpr = window.devicePixelRatioF();
    QImage image(window.size() * dpr, QImage::Format_RGB32);
    image.setDevicePixelRatio(dpr);
    return image;
}

void repaint(benchmark::State& state, frontend::ScreenWindow& window, const QRegion& area) {
    QImage canvas = canvas_for(window);
    window.render(&canvas, QPoint(), area);  // the first paint draws the pictures
    for (auto _ : state) {
        window.render(&canvas, QPoint(), area);
        benchmark::DoNotOptimize(canvas.constBits());
    }
}

void battle_full_repaint(benchmark::State& state) {
    frontend::ScreenWindow& window = *stage().battle;
    repaint(state, window, QRegion(window.rect()));
}

void battle_sway_repaint(benchmark::State& state) {
    // What an idle sway repaints: both fighters' areas, as the window asks Qt for them.
    auto& b = stage().program.battle;
    QRegion area;
    for (const runtime::Image* fighter : {&b.Player1, &b.Player2})
        area += stage().battle->viewport().damage(fighter->paint_bounds());
    repaint(state, *stage().battle, area);
}

void key_box_repaint(benchmark::State& state) {
    // What a typed key repaints: the key box, holding a few seconds' worth of typing.
    auto& b = stage().program.battle;
    b.KeyDownText.set_text(std::string(200, 'k'));
    stage().battle->sync_controls();
    QWidget* edit = stage().battle->widget_for(b.KeyDownText);
    repaint(state, *stage().battle, QRegion(edit->geometry()));
    b.KeyDownText.set_text("");
    stage().battle->sync_controls();
}

void select_full_repaint(benchmark::State& state) {
    frontend::ScreenWindow& window = *stage().select;
    repaint(state, window, QRegion(window.rect()));
}

void battle_full_repaint_training(benchmark::State& state) {
    // Player 1 walks up and kicks into player 2's guard while player 2 steps in; the picture
    // is taken 100 ms after the blow was judged.
    screens::Program& program = stage().program;
    auto press = [&program](runtime::Ms at, char key) {
        program.run_until(at);
        program.press_into_key_box({key, false, 0});
    };
    runtime::Ms t = program.runtime.now();
    for (int step = 0; step < 12; ++step) press(t += 160, char(runtime::key::Right));
    for (int step = 0; step < 2; ++step) press(t += 160, 'A');
    press(t += 200, 'Y');
    press(t += 50, 'K');
    program.run_until(t += 700);
    frontend::ScreenWindow& window = *stage().battle;
    stage().training.set_on(true, window, t);
    stage().training.look(t, window);
    repaint(state, window, QRegion(window.rect()));
    stage().training.set_on(false, window, t);
}

// A window's size, in its own pixels, that covers `pixels` of the monitor.
QSize covering(const QWidget& window, QSize pixels) {
    return (QSizeF(pixels) / window.devicePixelRatioF()).toSize();
}

void battle_full_repaint_4k(benchmark::State& state) {
    frontend::ScreenWindow& window = *stage().battle;
    const QSize normal = window.size();
    window.resize(covering(window, {3840, 2160}));
    window.sync_controls();
    repaint(state, window, QRegion(window.rect()));
    window.resize(normal);
    window.sync_controls();
}

// Resizes the window to a size it has not had, a little smaller each time (the scale then
// differs by more than the pictures' keeping tells apart), and paints all of it once.
void first_frame_after_resize(benchmark::State& state, frontend::ScreenWindow& window) {
    const QSize normal = window.size();
    int step = 0;
    for (auto _ : state) {
        window.resize(covering(window, {3840, 2160 - 6 * step++}));
        window.sync_controls();
        QImage canvas = canvas_for(window);
        window.render(&canvas, QPoint(), QRegion(window.rect()));
        benchmark::DoNotOptimize(canvas.constBits());
    }
    window.resize(normal);
    window.sync_controls();
}

void battle_first_frame_after_resize(benchmark::State& state) {
    first_frame_after_resize(state, *stage().battle);
}

void select_first_frame_after_resize(benchmark::State& state) {
    first_frame_after_resize(state, *stage().select);
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    auto stage_for_run = std::make_unique<Stage>();
    g_stage = stage_for_run.get();

    std::string scale = std::to_string(qRound(stage().battle->devicePixelRatioF())) + "x";
    for (auto [name, run] :
         {std::pair{"battle_full_repaint", &battle_full_repaint},
          std::pair{"battle_sway_repaint", &battle_sway_repaint},
          std::pair{"key_box_repaint", &key_box_repaint},
          std::pair{"select_full_repaint", &select_full_repaint},
          std::pair{"battle_full_repaint_4k", &battle_full_repaint_4k},
          std::pair{"battle_full_repaint_training", &battle_full_repaint_training}})
        benchmark::RegisterBenchmark((std::string(name) + "/" + scale).c_str(), run)
            ->Unit(benchmark::kMicrosecond);
    // Fifty sizes, each new.
    for (auto [name, run] :
         {std::pair{"battle_first_frame_after_resize", &battle_first_frame_after_resize},
          std::pair{"select_first_frame_after_resize", &select_first_frame_after_resize}})
        benchmark::RegisterBenchmark((std::string(name) + "/" + scale).c_str(), run)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(50);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_stage = nullptr;
    return 0;
}
