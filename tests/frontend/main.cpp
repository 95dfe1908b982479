// The front end's tests run real widgets on the offscreen platform, so they need no display.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>

#include "frontend/outside/runtime_dir.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    outside::PrivateRuntimeDir runtime_dir;  // where the session has none, as the game does
    // The replays a test saves (Ctrl+S) go to a data folder of the run's own, never the user's.
    QTemporaryDir data_home;
    qputenv("XDG_DATA_HOME", data_home.path().toLocal8Bit());
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
