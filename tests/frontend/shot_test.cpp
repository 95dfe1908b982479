// Pictures for the scenario runner: the battle screen as its window draws it.
#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>

#include "frontend/qt/shot_studio.h"
#include "screens/program.h"

namespace {

struct Sample {
    const char* what;
    QPoint at;
    QColor colour;
};

TEST(Shot, TheBattleScreenAtTimeZero) {
    screens::Program program;
    computer::Computer nobody(program);
    frontend::ShotStudio studio;
    QTemporaryDir dir;
    QString path = dir.filePath("battle.png");
    auto error = studio.shoot(program, nobody, path.toStdString());
    ASSERT_FALSE(error.has_value()) << *error;

    QImage shot(path);
    ASSERT_FALSE(shot.isNull());
    EXPECT_EQ(shot.size(), QSize(717, 546));  // the client area of a 725 x 573 window
    const Sample samples[] = {
        {"sky", {300, 200}, QColor(0, 255, 255)},
        {"ground", {300, 500}, QColor(128, 64, 0)},
        {"edge of the ground", {300, 440}, QColor(0, 255, 0)},
        {"player 1's bar", {100, 28}, QColor(0, 255, 0)},
        {"player 2's bar", {500, 28}, QColor(0, 255, 0)},
        {"outline of player 1's bar", {8, 28}, QColor(0, 0, 0)},
        {"past the end of player 1's bar", {345, 28}, QColor(0, 255, 255)},
    };
    for (const Sample& s : samples) EXPECT_EQ(shot.pixelColor(s.at), s.colour) << s.what;
}

TEST(Shot, AnUnwritablePathIsReported) {
    screens::Program program;
    computer::Computer nobody(program);
    frontend::ShotStudio studio;
    auto error = studio.shoot(program, nobody, "/nonexistent-folder/battle.png");
    ASSERT_TRUE(error.has_value());
    EXPECT_NE(error->find("/nonexistent-folder/battle.png"), std::string::npos) << *error;
}

}  // namespace
