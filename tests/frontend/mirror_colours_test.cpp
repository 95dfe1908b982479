// Player 2 in the fighter's second colours when both players picked the same fighter: in the
// fight, on the select screen, in the scenario runner's pictures, and painted again when the
// pair changes. The pictures keep their names.
#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>
#include <string>

#include "assets/art.h"
#include "frontend/computer/computer.h"
#include "frontend/qt/input.h"
#include "frontend/qt/pixels.h"
#include "frontend/qt/screen_window.h"
#include "frontend/qt/shot_studio.h"
#include "screens/program.h"

namespace {

using assets::Colours;
using fighters::Character;

std::string name_of(Character c) {
    return std::string(fighters::info(c).name);
}

// Both players pick on the select screen and "Done", clickable once the ready check has
// seen both picks, starts the fight.
void pick_and_fight(screens::Program& program, Character one, Character two) {
    program.battle.click(program.battle.Command1);
    program.select.click(*program.select.player1_portraits[std::size_t(one)]);
    program.select.click(*program.select.player2_portraits[std::size_t(two)]);
    program.run_until(200);
    program.select.click(program.select.GoCommandButton);
    ASSERT_EQ(program.shown_screen(), &program.battle);
}

// The shown screen as the scenario runner's `shot` draws it.
QImage shot_of(screens::Program& program) {
    computer::Computer nobody(program);
    frontend::ShotStudio studio;
    QTemporaryDir dir;
    QString path = dir.filePath("shot.png");
    auto error = studio.shoot(program, nobody, path.toStdString());
    EXPECT_FALSE(error.has_value()) << *error;
    return QImage(path).convertToFormat(QImage::Format_RGB32);
}

// The image's picture as the art draws it, in the given colours.
QImage picture_of(const screens::Program& program, const runtime::Image& image, Colours colours) {
    const runtime::PictureBook& book = program.runtime.pictures();
    auto name = book.name_of(image.picture());
    if (!name) return {};
    const std::string& group = book.group_name(name->group);
    if (group == screens::SelectForm::kPortraits) {
        auto c = Character(name->index % fighters::kCharacterCount);
        return assets::draw_portrait(c, name->index >= fighters::kCharacterCount, 1, colours);
    }
    for (Character c : fighters::kAllCharacters)
        if (fighters::info(c).sheet == group) return assets::draw_frame(c, name->index, 1, colours);
    return {};
}

// How many of the picture's opaque pixels the screen shows in another colour at its place.
int pixels_unlike(const QImage& screen, const runtime::Image& image, const QImage& picture) {
    const QPoint at(frontend::to_pixels(image.left()), frontend::to_pixels(image.top()));
    int unlike = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            QRgb pixel = picture.pixel(x, y);
            if (qAlpha(pixel) == 255 && screen.pixel(at + QPoint(x, y)) != (pixel | 0xff000000))
                ++unlike;
        }
    return unlike;
}

void expect_drawn_in(const QImage& screen, const screens::Program& program,
                     const runtime::Image& image, Colours colours) {
    QImage picture = picture_of(program, image, colours);
    ASSERT_FALSE(picture.isNull()) << image.name();
    EXPECT_EQ(pixels_unlike(screen, image, picture), 0)
        << image.name() << " is not drawn in its "
        << (colours == Colours::First ? "first" : "second") << " colours";
}

class MirrorMatch : public testing::TestWithParam<Character> {};

INSTANTIATE_TEST_SUITE_P(EveryFighter, MirrorMatch, testing::ValuesIn(fighters::kAllCharacters),
                         [](const testing::TestParamInfo<Character>& info) {
                             return name_of(info.param);
                         });

TEST_P(MirrorMatch, PlayerTwoWearsTheSecondColours) {
    screens::Program program;
    pick_and_fight(program, GetParam(), GetParam());
    QImage shot = shot_of(program);
    expect_drawn_in(shot, program, program.battle.Player1, Colours::First);
    expect_drawn_in(shot, program, program.battle.Player2, Colours::Second);
    // The same frames by name as in any fight: only how they are drawn differs.
    const auto& book = program.runtime.pictures();
    const auto& info = fighters::info(GetParam());
    EXPECT_EQ(book.describe(program.battle.Player2.picture()),
              std::string(info.sheet) + "(" + std::to_string(info.left.stand) + ")");
}

TEST(MirrorMatch, DifferentFightersBothWearTheirFirstColours) {
    screens::Program program;
    pick_and_fight(program, Character::Rox, Character::Slime);
    QImage shot = shot_of(program);
    expect_drawn_in(shot, program, program.battle.Player1, Colours::First);
    expect_drawn_in(shot, program, program.battle.Player2, Colours::First);
}

// On the select screen player 2's row shows, once player 1 has picked, the fighter player 1
// picked in the colours player 2 would wear against it; everything else in first colours.
TEST(MirrorMatch, PlayerTwosPortraitOfPlayerOnesPickShowsTheSecondColours) {
    screens::Program program;
    program.battle.click(program.battle.Command1);
    auto expect_rows = [&](std::optional<Character> second) {
        QImage shot = shot_of(program);
        for (Character c : fighters::kAllCharacters) {
            SCOPED_TRACE(name_of(c));
            expect_drawn_in(shot, program, *program.select.player1_portraits[std::size_t(c)],
                            Colours::First);
            expect_drawn_in(shot, program, *program.select.player2_portraits[std::size_t(c)],
                            c == second ? Colours::Second : Colours::First);
        }
    };
    expect_rows(std::nullopt);
    program.select.click(*program.select.player2_portraits[std::size_t(Character::It)]);
    expect_rows(std::nullopt);
    program.select.click(*program.select.player1_portraits[std::size_t(Character::Girl)]);
    expect_rows(Character::Girl);
    // A new visit: player 1 has not picked yet.
    program.run_until(200);
    program.select.click(program.select.GoCommandButton);
    program.battle.click(program.battle.Command1);
    expect_rows(std::nullopt);
}

// The pair can change while a window shows player 2 with no change to its picture's name
// (the selection values set by a script, say): the window paints player 2 again.
TEST(MirrorMatch, AWindowPaintsPlayerTwoAgainWhenThePairChanges) {
    screens::Program program;
    pick_and_fight(program, Character::Man, Character::Girl);
    frontend::PictureCache pictures;
    pictures.tell_players_apart(program);
    frontend::DirectInput input;
    frontend::ScreenWindow window(program.battle, pictures, input);
    window.sync_controls();
    window.flush_damage();
    ASSERT_FALSE(window.has_pending_changes());

    program.module.P2Character = program.module.P1Character.value();
    EXPECT_FALSE(program.battle.has_damage()) << "the game itself changed nothing on screen";
    EXPECT_TRUE(window.has_pending_changes());
    window.flush_damage();
    EXPECT_FALSE(window.has_pending_changes());
    QImage drawn = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    expect_drawn_in(drawn, program, program.battle.Player2, Colours::Second);

    program.module.P2Character = int(Character::Girl);
    EXPECT_TRUE(window.has_pending_changes());
    window.flush_damage();
    EXPECT_FALSE(window.has_pending_changes());
}

}  // namespace
