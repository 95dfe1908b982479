// Windows of any size: the screen scales to fit through the window's viewport, draws as on a
// screen of higher density, fills the bars beside it, takes clicks where it draws, and keeps
// the window's own keys (full screen) from the game.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "frontend/qt/live_driver.h"
#include "frontend/qt/pixels.h"
#include "frontend/qt/screen_window.h"
#include "frontend/scenario/script.h"
#include "screens/program.h"
#include "tests/frontend/hand_moved_clock.h"
#include "tests/frontend/pixel_sample.h"

namespace {

using fighters::Character;

const QSize kBattle(717, 546);  // the battle screen's client area at its normal size
const QSize kSelect(591, 413);

// ---------------------------------------------------------------------------------------
// The viewport: where the scene sits in windows of several shapes.

struct Fit {
    const char* what;
    QSize window;
    qreal scale;
    QRect scene_area;
    std::vector<QRect> margins;
};

TEST(Viewport, FitsTheSceneUniformlyAndCentresIt) {
    const Fit fits[] = {
        {"normal size", {717, 546}, 1.0, {0, 0, 717, 546}, {}},
        {"twice", {1434, 1092}, 2.0, {0, 0, 1434, 1092}, {}},
        {"one and a half", {1076, 819}, 1.5, {0, 0, 1076, 819}, {}},
        {"wide full screen",
         {1920, 1080},
         1080.0 / 546,
         {251, 0, 1418, 1080},
         {{0, 0, 251, 1080}, {1669, 0, 251, 1080}}},
        {"tall full screen",
         {1080, 1920},
         1080.0 / 717,
         {0, 549, 1080, 822},
         {{0, 0, 1080, 549}, {0, 1371, 1080, 549}}},
    };
    for (const Fit& fit : fits) {
        frontend::Viewport viewport(kBattle, fit.window);
        EXPECT_DOUBLE_EQ(viewport.scale(), fit.scale) << fit.what;
        EXPECT_EQ(viewport.scene_area(), fit.scene_area) << fit.what;
        EXPECT_EQ(viewport.margins(), fit.margins) << fit.what;
        EXPECT_EQ(viewport.is_identity(), fit.scale == 1) << fit.what;
    }
}

// Twips areas at every place and of every size a fighter or a bar can have, in windows whose
// scale is a fraction: the area repainted for a change covers every pixel drawn for it,
// rectangle or picture, and the scene pixels found under a window area reach over all of it.
TEST(Viewport, RoundsRepaintedAreasOutward) {
    const QSize windows[] = {{717, 546},   {1003, 766},  {1076, 819},
                             {1920, 1080}, {1080, 1920}, {3840, 2160}};
    for (QSize window : windows) {
        frontend::Viewport viewport(kBattle, window);
        for (int left = -400; left <= 11000; left += 7) {
            const runtime::Rect area{left, (left * 13) % 8000, 1455 - left % 31, 600 + left % 17};
            const QRect repainted = viewport.damage(area);
            const QRect drawn = viewport.to_window(area);
            ASSERT_TRUE(repainted.contains(drawn)) << left << " in " << window.width();
            // A 97-pixel picture from the same corner, drawn pixel for pixel at the scaled size.
            const int picture = int(std::ceil(97 * viewport.scale()));
            const QRect picture_drawn(drawn.topLeft(), QSize(picture, picture));
            const runtime::Rect picture_area{left, area.top, 1455, 1455};
            ASSERT_TRUE(viewport.damage(picture_area).contains(picture_drawn))
                << left << " in " << window.width();
            const QRect window_area(std::abs(left) % window.width(), 7, 33, 21);
            ASSERT_TRUE(
                viewport.to_window(viewport.scene_covering(window_area)).contains(window_area))
                << left << " in " << window.width();
        }
    }
}

// ---------------------------------------------------------------------------------------
// Drawing: a window twice the normal size draws as a screen of twice the pixel density.

// The screen shown by `program` in a window of the given size, drawn whole.
QImage draw_in_window(screens::Program& program, frontend::PictureCache& pictures, QSize size) {
    frontend::DirectInput input;
    frontend::ScreenWindow window(*program.shown_screen(), pictures, input);
    window.resize(size);
    window.sync_controls();
    program.shown_screen()->take_damage();
    return window.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// A moment of the fight (a kick landing, typed letters, the indicator buttons up) and of the
// select screen (both players picked), each written to NAME.png in `folder` by `shot`.
std::string moments_script(const QString& folder) {
    std::ostringstream script;
    const std::string at = folder.toStdString() + "/";
    script << "0 set Player1.Left 6300\n0 key K\n0 key Shift+H\n0 key I\n"
           << "650 shot " << at << "battle.png\n"
           << "700 click Command1\n800 click GirlImage\n900 click SlimeImage2\n"
           << "1000 shot " << at << "select.png\n";
    return script.str();
}

// How far two pictures of the same size differ: pixels off by more than a shade of colour,
// and of those, pixels that match no pixel around the same place in the other picture either
// (more than antialiasing or a half-pixel placement can explain).
struct Difference {
    int off = 0;
    int unexplained = 0;
};

bool near(QRgb a, QRgb b, int tolerance) {
    return std::abs(qRed(a) - qRed(b)) <= tolerance &&
           std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

Difference compare(const QImage& a, const QImage& b) {
    Difference d;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            QRgb pixel = a.pixel(x, y);
            if (near(pixel, b.pixel(x, y), 8)) continue;
            ++d.off;
            bool explained = false;
            for (int dy = -1; dy <= 1 && !explained; ++dy)
                for (int dx = -1; dx <= 1 && !explained; ++dx)
                    explained = b.valid(x + dx, y + dy) && near(pixel, b.pixel(x + dx, y + dy), 48);
            if (!explained) ++d.unexplained;
        }
    }
    return d;
}

TEST(ScaledDrawing, TwiceTheWindowSizeDrawsAsTwiceThePixelDensity) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString dense = dir.filePath("dense"), large = dir.filePath("large");
    ASSERT_TRUE(QDir().mkpath(dense) && QDir().mkpath(large));

    // At twice the pixel density: the scenario runner's pictures on a screen of ratio 2.
    const QString script_path = dir.filePath("moments.scn");
    std::ofstream(script_path.toStdString()) << moments_script(dense);
    QProcess runner;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("BRAWLBO2_SHOT_DPR", "2");
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    runner.setProcessEnvironment(environment);
    runner.start(BRAWLBO2_SCENARIO_RUNNER, {script_path});
    ASSERT_TRUE(runner.waitForFinished(60000));
    ASSERT_EQ(runner.exitCode(), 0) << runner.readAllStandardOutput().toStdString()
                                    << runner.readAllStandardError().toStdString();

    // In windows twice the normal size, telling the players apart as the game's windows do.
    session::Session session;
    frontend::PictureCache pictures;
    pictures.tell_players_apart(session.program());
    std::istringstream script(moments_script(large));
    std::ostringstream out;
    auto outcome = scenario::run_script_on(
        session, script, "moments", out,
        [&pictures](screens::Program& p, const computer::Computer&,
                    const std::string& path) -> std::optional<std::string> {
            QSize normal = p.shown_screen() == &p.battle ? kBattle : kSelect;
            draw_in_window(p, pictures, normal * 2).save(QString::fromStdString(path));
            return std::nullopt;
        });
    ASSERT_FALSE(outcome.malformed) << out.str();

    for (const char* name : {"battle.png", "select.png"}) {
        QImage at_density(dense + "/" + name), at_size(large + "/" + name);
        ASSERT_FALSE(at_density.isNull()) << name;
        ASSERT_EQ(at_size.size(), at_density.size()) << name;
        Difference d = compare(at_size.convertToFormat(QImage::Format_RGB32),
                               at_density.convertToFormat(QImage::Format_RGB32));
        const int pixels = at_size.width() * at_size.height();
        // The same pictures, fills and faces at the same sizes. Text is hinted for its own
        // pixel size rather than for half of it, and a control's frame is one window pixel
        // wide at any size (the style draws it sharp in the window's pixels), so the edges of
        // letters and frames may differ by a shade or a pixel; nothing else may.
        EXPECT_LT(d.off, pixels / 200) << name << ": " << d.off << " pixels differ";
        EXPECT_LT(d.unexplained, pixels / 20000)
            << name << ": " << d.unexplained << " pixels differ beyond antialiasing";
    }
}

// ---------------------------------------------------------------------------------------
// The bars beside the scene in a window of another shape.

void expect_samples(const QImage& image, const std::vector<Sample>& samples) {
    for (const Sample& s : samples)
        EXPECT_EQ(image.pixelColor(s.at).name(), s.colour.name())
            << s.what << " at " << s.at.x() << "," << s.at.y();
}

const QColor kSky(0, 255, 255), kGround(128, 64, 0), kGroundLine(0, 255, 0);

TEST(Bars, TheGroundAndTheSkyRunOnAndNothingElseDoes) {
    screens::Program program;
    frontend::PictureCache pictures;
    // Player 1 at the stage's left limit reaches past the scene's left edge.
    program.battle.Player1.set_left(-400);

    // Wide: scale 1080 / 546, the scene from x 251 to 1669.
    QImage wide = draw_in_window(program, pictures, {1920, 1080});
    expect_samples(wide, {
                             {"sky in the left bar", {100, 400}, kSky},
                             {"ground line in the left bar", {100, 871}, kGroundLine},
                             {"ground in the left bar", {100, 1000}, kGround},
                             {"sky in the right bar", {1800, 400}, kSky},
                             {"ground in the right bar", {1900, 1070}, kGround},
                             {"player 2's health bar stops at the edge", {1800, 55}, kSky},
                             {"player 1 stops at the edge", {249, 780}, kSky},
                         });
    EXPECT_NE(wide.pixelColor(292, 770).name(), kSky.name()) << "player 1 is missing";
    // Tall: scale 1080 / 717, the scene from y 549 to 1371.
    QImage tall = draw_in_window(program, pictures, {1080, 1920});
    expect_samples(tall, {
                             {"sky in the top bar", {540, 100}, kSky},
                             {"ground in the bottom bar", {540, 1800}, kGround},
                             {"below the key box", {537, 1380}, kGround},
                             {"ground at the scene's foot", {100, 1365}, kGround},
                         });
}

TEST(Bars, TheSelectScreensBarsAreItsBackground) {
    screens::Program program;
    frontend::PictureCache pictures;
    program.battle.Command1.on_click();  // "Back"
    ASSERT_EQ(program.shown_screen(), &program.select);
    QImage wide = draw_in_window(program, pictures, {1920, 1080});
    // Scale 1080 / 413, the scene from x 187 to 1733.
    const QColor background = wide.pixelColor(200, 10);
    expect_samples(wide, {
                             {"left bar", {100, 700}, background},
                             {"right bar", {1800, 700}, background},
                             {"next to the scene", {186, 700}, background},
                         });
    EXPECT_NE(wide.pixelColor(295, 700).name(), background.name()) << "the frame is missing";
}

// ---------------------------------------------------------------------------------------
// The live game in resized windows, on a clock the test moves.

class LiveGame {
protected:
    LiveGame() {
        driver.on_quit = [] {};
        driver.start();
    }

    // Lets the driver sleep and wake as it planned up to `t`, then brings it to `t`.
    void run_to(runtime::Ms t) { run_driver_to(driver, clock, t); }

    frontend::ScreenWindow& window(const runtime::Screen& screen) {
        return driver.window_of(screen);
    }

    session::Session session{session::RepeatTiming{.delay_ms = 500, .per_second = 30}};
    screens::Program& program = session.program();
    HandMovedClock clock;
    frontend::LiveDriver driver{session, clock};
};

// Where a point of the scene (in pixels of the normal size) shows in a window of this size:
// scaled to fit and centred.
QPoint in_window(QSize window, QSize scene, QPointF at) {
    const qreal scale =
        std::min(qreal(window.width()) / scene.width(), qreal(window.height()) / scene.height());
    const QPointF offset((window.width() - scene.width() * scale) / 2,
                         (window.height() - scene.height() * scale) / 2);
    return (offset + at * scale).toPoint();
}

// A left click at a point of the window, landing on whatever lies there, as the desktop
// delivers it.
void click_at(QWidget& window, QPoint at) {
    QWidget* child = window.childAt(at);
    QWidget* target = child ? child : &window;
    QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(&window, at));
}

struct WindowSizes {
    const char* what;
    QSize battle;
    QSize select;
};

void PrintTo(const WindowSizes& sizes, std::ostream* out) {
    *out << sizes.what;
}

// A test's name from the words of a row.
template <typename Row>
std::string row_name(const testing::TestParamInfo<Row>& info) {
    std::string name = info.param.what;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

class ScaledClicks : public LiveGame, public testing::TestWithParam<WindowSizes> {};

TEST_P(ScaledClicks, LandOnWhatIsDrawnUnderThePointer) {
    const WindowSizes& sizes = GetParam();
    auto& b = program.battle;
    auto& s = program.select;
    run_to(10);
    frontend::ScreenWindow& battle = window(b);
    battle.resize(sizes.battle);
    auto click = [&](frontend::ScreenWindow& w, QSize scene, QPointF at) {
        click_at(w, in_window(w.size(), scene, at));
    };

    click(battle, kBattle, {348.5, 92.5});  // the middle of "Command3"
    EXPECT_EQ(b.Player1.left(), 9000);
    EXPECT_EQ(b.focus(), &b.Command3);
    click(battle, kBattle, {356.5, 508.5});  // the key box
    EXPECT_EQ(b.focus(), &b.KeyDownText);
    click(battle, kBattle, {420.5, 100.5});  // "Back"
    ASSERT_EQ(program.shown_screen(), &s);

    frontend::ScreenWindow& select = window(s);
    select.resize(sizes.select);
    run_to(20);
    click(select, kSelect, {548.5, 280.5});  // just right of Slime's portrait in row 2
    EXPECT_EQ(s.P2Ready.value(), 0) << "a click beside the portraits picked one";
    click(select, kSelect, {114.5, 280.5});  // Girl in player 1's row
    click(select, kSelect, {522.5, 280.5});  // Slime in player 2's row
    EXPECT_EQ(program.module.P1Character, int(Character::Girl));
    EXPECT_EQ(program.module.P2Character, int(Character::Slime));
    run_to(200);
    click(select, kSelect, {292.5, 392.5});  // "Done"
    EXPECT_EQ(program.shown_screen(), &b);
    EXPECT_TRUE(b.Player1.picture() == b.sheet(Character::Girl).picture(0));
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, ScaledClicks,
    testing::Values(WindowSizes{"normal", kBattle, kSelect},
                    WindowSizes{"one and a half", {1076, 819}, {887, 620}},
                    WindowSizes{"wide full screen", {1920, 1080}, {1920, 1080}},
                    WindowSizes{"tall full screen", {1080, 1920}, {1080, 1920}}),
    row_name<WindowSizes>);

// F11 and Alt+Enter switch full screen on and off, Escape leaves it; the game sees none of
// them, except Escape in a window that is not full screen.
struct WindowKey {
    const char* what;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    bool full_screen_before;
    bool full_screen_after;
    bool game_sees_it;
};

void PrintTo(const WindowKey& row, std::ostream* out) {
    *out << row.what;
}

class WindowKeys : public LiveGame, public testing::TestWithParam<WindowKey> {};

TEST_P(WindowKeys, SwitchFullScreenWithoutTheGame) {
    const WindowKey& row = GetParam();
    auto& box = program.battle.KeyDownText;
    std::vector<int> seen;
    box.on_key_down = [&seen, handler = box.on_key_down](const runtime::KeyEvent& key) {
        seen.push_back(key.code);
        if (handler) handler(key);
    };
    run_to(10);
    frontend::ScreenWindow& battle = window(program.battle);
    if (row.full_screen_before) battle.showFullScreen();
    ASSERT_EQ(battle.isFullScreen(), row.full_screen_before);

    QWidget* focused = battle.edit_for(box);
    for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        QKeyEvent event(type, row.key, row.modifiers);
        QApplication::sendEvent(focused, &event);
    }
    EXPECT_EQ(battle.isFullScreen(), row.full_screen_after) << row.what;
    EXPECT_EQ(seen.size(), row.game_sees_it ? 1u : 0u) << row.what;
    EXPECT_EQ(box.text(), "") << row.what;
}

INSTANTIATE_TEST_SUITE_P(
    Keys, WindowKeys,
    testing::Values(
        WindowKey{"F11 in a window", Qt::Key_F11, Qt::NoModifier, false, true, false},
        WindowKey{"F11 in full screen", Qt::Key_F11, Qt::NoModifier, true, false, false},
        WindowKey{"Alt and Return", Qt::Key_Return, Qt::AltModifier, false, true, false},
        WindowKey{"Alt and the keypad's Enter", Qt::Key_Enter, Qt::AltModifier | Qt::KeypadModifier,
                  true, false, false},
        WindowKey{"Escape in full screen", Qt::Key_Escape, Qt::NoModifier, true, false, false},
        WindowKey{"Escape in a window", Qt::Key_Escape, Qt::NoModifier, false, false, true}),
    row_name<WindowKey>);

TEST(WindowKeysOnAButton, SwitchFullScreenToo) {
    // The focus on "Command3", where the game keys do nothing: F11 still works.
    session::Session session;
    screens::Program& program = session.program();
    HandMovedClock clock;
    frontend::LiveDriver driver(session, clock);
    driver.on_quit = [] {};
    driver.start();
    frontend::ScreenWindow& battle = driver.window_of(program.battle);
    QWidget* command3 = battle.widget_for(program.battle.Command3);
    QTest::mouseClick(command3, Qt::LeftButton);
    ASSERT_EQ(program.battle.focus(), &program.battle.Command3);
    QTest::keyClick(command3, Qt::Key_F11);
    QCoreApplication::processEvents();
    EXPECT_TRUE(battle.isFullScreen());
    EXPECT_EQ(battle.size(), battle.screen()->size());
    QTest::keyClick(command3, Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_FALSE(battle.isFullScreen());
    EXPECT_EQ(battle.size(), kBattle) << "the window did not come back to its size";
}

// Play in a window of a fractional scale, painted by Qt as the changes come: what the window
// holds afterwards is exactly what a full repaint draws, so every changed area was repainted
// whole.
class ScaledRepaints : public LiveGame, public testing::Test {};

TEST_F(ScaledRepaints, LeaveNothingOfTheOldPictureBehind) {
    auto& b = program.battle;
    frontend::ScreenWindow& battle = window(b);
    battle.resize(1003, 766);  // scale 1.3989
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&battle));
    QLineEdit* box = battle.edit_for(b.KeyDownText);
    auto press = [box](Qt::Key key, const char* text) {
        for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QKeyEvent event(type, key, Qt::NoModifier, QString::fromLatin1(text));
            QApplication::sendEvent(box, &event);
        }
    };
    runtime::Ms t = 10;
    auto play_to = [&](runtime::Ms until) {
        for (; t <= until; t += 7) {
            run_to(t);
            QCoreApplication::processEvents();
        }
    };
    b.Player1.set_left(6300);  // close enough to land blows
    play_to(100);
    press(Qt::Key_K, "k");  // player 1 kicks player 2 down
    play_to(700);
    press(Qt::Key_A, "a");  // player 2 steps while falling: ignored
    press(Qt::Key_I, "i");
    play_to(1500);
    press(Qt::Key_Left, "");
    press(Qt::Key_Y, "y");
    play_to(2600);
    ASSERT_LT(b.Player2HealthBar.width(), 4995) << "no blow landed";

    QImage shown = battle.screen()->grabWindow(battle.winId()).toImage();
    QImage whole = battle.grab().toImage();
    ASSERT_EQ(shown.size(), whole.size());
    shown = shown.convertToFormat(QImage::Format_RGB32);
    whole = whole.convertToFormat(QImage::Format_RGB32);
    // The caret may have blinked between the two.
    QPainter(&shown).fillRect(box->geometry(), Qt::black);
    QPainter(&whole).fillRect(box->geometry(), Qt::black);
    EXPECT_TRUE(shown == whole) << compare(shown, whole).off << " pixels were left behind";
}

// ---------------------------------------------------------------------------------------
// Pictures at every size they are shown at, and only the last few sizes kept.

TEST(PictureCache, DrawsAtTheShownSizeAndLetsOldSizesGo) {
    screens::Program program;
    frontend::PictureCache cache;
    const runtime::PictureBook& book = program.runtime.pictures();
    const runtime::Picture fighters[] = {program.battle.Player1.picture(),
                                         program.battle.Player2.picture()};
    // A window dragged larger, step by step, on a screen of density 1 and one of density 2.
    for (qreal density : {1.0, 2.0}) {
        for (int step = 0; step < 20; ++step) {
            const qreal scale = 1 + step * 0.15;
            for (runtime::Picture picture : fighters) {
                const QPixmap& pixmap = cache.pixmap(book, picture, scale, density);
                const int side = int(std::ceil(97 * scale * density));
                ASSERT_EQ(pixmap.size(), QSize(side, side)) << scale << " at " << density;
                // Drawn pixel for pixel into a window of that density.
                ASSERT_EQ(pixmap.devicePixelRatio(), density);
            }
        }
        EXPECT_LE(cache.size(), frontend::PictureCache::kKeptSizes * std::size(fighters));
    }
}

}  // namespace
