// The art tests need a GUI application only for QPixmap (the window icon); the
// offscreen platform lets them run without a display.
#include <gtest/gtest.h>

#include <QGuiApplication>

#include "frontend/outside/runtime_dir.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    outside::PrivateRuntimeDir runtime_dir;  // where the session has none, as the game does
    QGuiApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
