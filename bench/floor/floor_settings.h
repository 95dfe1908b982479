// The floor programs run Qt as the game does: the same window size and the same two settings
// of Qt's, so that what they cost is what Qt costs the game before the game does anything.
// The sizes are the game's own, written here as numbers rather than read from the game's
// screens, so that the programs link nothing of the game.
#pragma once

#include <QtGlobal>

namespace floor_programs {

// The battle screen's client area, in pixels.
inline constexpr int kWidth = 717;
inline constexpr int kHeight = 546;

// Qt's own event loop instead of GLib's, and plain copies to the X server, as the game asks
// for unless the user chose otherwise.
inline void set_up_qt_as_the_game_does() {
    for (const char* setting : {"QT_NO_GLIB", "QT_XCB_NO_MITSHM"})
        if (!qEnvironmentVariableIsSet(setting)) qputenv(setting, "1");
}

}  // namespace floor_programs
