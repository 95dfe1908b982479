/*
 * Draws the program's shown screen into a PNG file with the same ScreenWindow code the live game
 * uses, with the computer players' tags laid over it as an overlay. ensure_application runs before
 * every shot but builds the Qt application only when no QApplication exists yet. The window is
 * synced and grabbed without ever being shown. The picture is then encoded in memory and written
 * to the file whole.
 */
#include "frontend/qt/shot_studio.h"

#include <QBuffer>
#include <QImage>
#include <QPixmap>

#include "frontend/outside/escaped_text.h"
#include "frontend/outside/files.h"
#include "frontend/outside/switches.h"
#include "frontend/qt/computer_labels.h"
#include "frontend/qt/display_check.h"
#include "frontend/qt/screen_window.h"

namespace frontend {

ShotStudio::~ShotStudio() = default;

void ShotStudio::ensure_application() {
    if (QApplication::instance()) return;
    // The offscreen platform is set only when no platform is chosen, so a chosen QT_QPA_PLATFORM
    // is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // More pixels: Qt's own scaling, so the window draws just as on a high-density screen.
    if (auto dpr = outside::Switches(outside::Complaints("brawlbo2-scenario")).shot_dpr();
        dpr && qEnvironmentVariableIsEmpty("QT_SCALE_FACTOR"))
        qputenv("QT_SCALE_FACTOR", QByteArray::number(*dpr));
    // These are static because QApplication keeps using argc and argv for as long as it lives.
    static int argc = 1;
    static char name[] = "brawlbo2-scenario";
    static char* argv[] = {name, nullptr};
    // The runtime directory is made before the application that needs it.
    runtime_dir_ = std::make_unique<outside::PrivateRuntimeDir>();
    FatalMessagesEndQuietly guard("brawlbo2-scenario");
    application_ = std::make_unique<QApplication>(argc, argv);
}

std::optional<std::string> ShotStudio::shoot(screens::Program& program,
                                             const computer::Computer& computer,
                                             const std::string& path) {
    ensure_application();
    runtime::Screen* shown = program.shown_screen();
    if (!shown) return "no screen is shown";
    DirectInput input;
    pictures_.tell_players_apart(program);
    ScreenWindow window(*shown, pictures_, input);
    ComputerLabels labels(computer, program);
    ComputerLabels::OnScreen tags(labels, *shown);
    window.add_overlay(&tags);
    window.sync_controls();
    // The damage the sync left is dropped; grab paints the whole window regardless.
    shown->take_damage();
    QImage picture = window.grab().toImage();
    if (picture.isNull()) return "the window could not be drawn";
    // Drawn into memory first, so that a file that takes the picture only in part (a full
    // disk, /dev/full) is told from one that took it whole.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!picture.save(&buffer, "PNG")) return "the picture could not be made";
    if (auto error = outside::write_whole_file(
            path, std::string_view(png.constData(), std::size_t(png.size()))))
        return "cannot write the picture to " + outside::quoted_path(path) + ": " + *error;
    return std::nullopt;
}

}  // namespace frontend
