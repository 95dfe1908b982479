// Pictures for the scenario runner: the battle screen as its window draws it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QImage>
#include <QTemporaryDir>

#include "frontend/qt/computer_labels.h"
#include "frontend/qt/pixels.h"
#include "frontend/qt/shot_studio.h"
#include "screens/program.h"
#include "tests/frontend/pixel_sample.h"

namespace {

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

// A picture that could not be written whole is an error that names the path and the reason,
// never a shot taken: a missing folder, a folder, a full disk, a pipe nobody reads.
TEST(Shot, APathThatCannotTakeThePictureIsReported) {
    screens::Program program;
    computer::Computer nobody(program);
    frontend::ShotStudio studio;
    QTemporaryDir dir;
    const std::string pipe = dir.filePath("unread.png").toStdString();
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    struct Case {
        std::string path, why;
    };
    for (const Case& c : {Case{"/nonexistent-folder/battle.png", "No such file or directory"},
                          Case{dir.path().toStdString(), "it is a directory"},
                          Case{"/dev/full", "No space left on device"},
                          Case{pipe, "nothing reads the named pipe"}}) {
        auto error = studio.shoot(program, nobody, c.path);
        ASSERT_TRUE(error.has_value()) << c.path;
        EXPECT_NE(error->find("'" + c.path + "'"), std::string::npos) << *error;
        EXPECT_NE(error->find(c.why), std::string::npos) << *error;
    }
}

// The tags that say which fighters the computer plays lie on bare background, under the bars
// of the battle screen and the rows of portraits of the select screen: a shot with them
// differs from one without only inside the tags, where there was nothing.
class ComputerTags : public testing::TestWithParam<bool> {};

TEST_P(ComputerTags, MoveAndCoverNothing) {
    bool select = GetParam();
    frontend::ShotStudio studio;
    QTemporaryDir dir;
    auto shoot = [&](computer::Level one, computer::Level two, const char* file) {
        screens::Program program;
        computer::Computer computer(program);
        if (select) program.battle.click(program.battle.Command1);
        computer.set_level(fighters::PlayerNo::One, one);
        computer.set_level(fighters::PlayerNo::Two, two);
        QString path = dir.filePath(file);
        auto error = studio.shoot(program, computer, path.toStdString());
        EXPECT_FALSE(error.has_value()) << *error;
        return QImage(path);
    };
    QImage plain = shoot(computer::Level::Person, computer::Level::Person, "plain.png");
    QImage tagged = shoot(computer::Level::Easy, computer::Level::Hard, "tagged.png");
    ASSERT_EQ(plain.size(), tagged.size());

    screens::Program program;
    computer::Computer computer(program);
    frontend::ComputerLabels labels(computer, program);
    const runtime::Screen& screen =
        select ? static_cast<const runtime::Screen&>(program.select) : program.battle;
    QRect one = frontend::pixel_rect(*labels.area(screen, fighters::PlayerNo::One));
    QRect two = frontend::pixel_rect(*labels.area(screen, fighters::PlayerNo::Two));
    QColor bare = plain.pixelColor(one.center());
    int in_tags = 0;
    for (int y = 0; y < plain.height(); ++y) {
        for (int x = 0; x < plain.width(); ++x) {
            if (one.contains(x, y) || two.contains(x, y)) {
                EXPECT_EQ(plain.pixelColor(x, y), bare) << "under a tag at " << x << "," << y;
                in_tags += plain.pixel(x, y) != tagged.pixel(x, y);
            } else if (plain.pixel(x, y) != tagged.pixel(x, y)) {
                ADD_FAILURE() << "the shot changed outside the tags at " << x << "," << y;
                return;
            }
        }
    }
    EXPECT_GT(in_tags, 200) << "no tags were drawn";
}

INSTANTIATE_TEST_SUITE_P(BattleAndSelect, ComputerTags, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "Select" : "Battle";
                         });

}  // namespace
