// Pictures for the scenario runner's `shot`: the shown screen drawn exactly as its window
// shows it, by the same window code, bound to the script's program. The Qt application (on
// the offscreen platform unless one is chosen) is made on the first shot only, so scripts
// without shots never touch Qt.
#pragma once

#include <QApplication>
#include <memory>
#include <optional>
#include <string>

#include "frontend/outside/runtime_dir.h"
#include "frontend/qt/picture_cache.h"
#include "frontend/scenario/script.h"
#include "screens/program.h"

namespace frontend {

class ShotStudio {
public:
    ShotStudio() = default;
    ~ShotStudio();
    ShotStudio(const ShotStudio&) = delete;
    ShotStudio& operator=(const ShotStudio&) = delete;

    // Writes a PNG of the program's shown screen (its window's client area, with the tags of
    // the fighters the computer plays) to `path`. BRAWLBO2_SHOT_DPR=2 in the environment makes
    // pictures at twice the pixels. Returns an error in plain English, or nothing.
    std::optional<std::string> shoot(screens::Program& program, const computer::Computer& computer,
                                     const std::string& path);

    scenario::ShotWriter writer() {
        return [this](screens::Program& program, const computer::Computer& computer,
                      const std::string& path) { return shoot(program, computer, path); };
    }

private:
    void ensure_application();

    std::unique_ptr<outside::PrivateRuntimeDir>
        runtime_dir_;                            // for the application, where none is set
    std::unique_ptr<QApplication> application_;  // only when none existed
    PictureCache pictures_;
};

}  // namespace frontend
