// The front end's tests run real widgets on the offscreen platform, so they need no display.
#include <gtest/gtest.h>

#include <QApplication>

#include "frontend/outside/runtime_dir.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    outside::PrivateRuntimeDir runtime_dir;  // where the session has none, as the game does
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
