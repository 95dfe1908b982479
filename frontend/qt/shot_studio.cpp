#include "frontend/qt/shot_studio.h"

#include <QImage>
#include <QPixmap>

#include "frontend/qt/computer_labels.h"
#include "frontend/qt/display_check.h"
#include "frontend/qt/screen_window.h"

namespace frontend {

namespace {}  // namespace

ShotStudio::~ShotStudio() = default;

void ShotStudio::ensure_application() {
    if (QApplication::instance()) return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Twice the pixels: Qt's own scaling, so the window draws just as on a high-density screen.
    if (!qEnvironmentVariableIsEmpty("BRAWLBO2_SHOT_DPR") &&
        qEnvironmentVariableIsEmpty("QT_SCALE_FACTOR"))
        qputenv("QT_SCALE_FACTOR", qgetenv("BRAWLBO2_SHOT_DPR"));
    static int argc = 1;
    static char name[] = "brawlbo2-scenario";
    static char* argv[] = {name, nullptr};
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
    shown->take_damage();
    QImage picture = window.grab().toImage();
    if (picture.isNull()) return "the window could not be drawn";
    if (!picture.save(QString::fromStdString(path), "PNG"))
        return "cannot write the picture to '" + path + "'";
    return std::nullopt;
}

}  // namespace frontend
