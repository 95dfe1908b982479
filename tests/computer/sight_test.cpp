// What the computer sees: places, bars and frames read off the screen, the frame recognised
// through the frame table; and the watch that says how long a computer's fighter stood idle.
#include "frontend/computer/sight.h"

#include <gtest/gtest.h>

#include "frontend/computer/liveliness.h"
#include "screens/program.h"
#include "tests/case_names.h"

namespace {

using computer::FighterSeen;
using fighters::Character;
using fighters::Facing;
using fighters::PlayerNo;
using fighters::Pose;

struct FrameCase {
    PlayerNo player;
    Character who;
    int index;
    Pose pose;
    Facing facing;
    int step;
    int length;
};

void PrintTo(const FrameCase& c, std::ostream* os) {
    *os << fighters::info(c.who).sheet << "(" << c.index << ")";
}

class SeenFrame : public testing::TestWithParam<FrameCase> {};

TEST_P(SeenFrame, IsRecognisedThroughTheFrameTable) {
    const FrameCase& c = GetParam();
    screens::Program program;
    computer::Sight sight(program);
    runtime::Image& fighter =
        c.player == PlayerNo::One ? program.battle.Player1 : program.battle.Player2;
    fighter.set_picture(program.battle.sheet(c.who).picture(c.index));
    FighterSeen seen = sight.look_at(c.player);
    ASSERT_TRUE(seen.known);
    EXPECT_EQ(seen.who, c.who);
    EXPECT_EQ(seen.pose(), c.pose);
    EXPECT_EQ(seen.facing(), c.facing);
    EXPECT_EQ(seen.frame.step, c.step);
    EXPECT_EQ(seen.frame.length, c.length);
}

INSTANTIATE_TEST_SUITE_P(
    Frames, SeenFrame,
    testing::Values(FrameCase{PlayerNo::One, Character::Man, 0, Pose::Stand, Facing::Right, 0, 1},
                    FrameCase{PlayerNo::Two, Character::Slime, 4, Pose::Sway, Facing::Right, 1, 2},
                    FrameCase{PlayerNo::Two, Character::Girl, 14, Pose::Punch, Facing::Left, 1, 3},
                    FrameCase{PlayerNo::One, Character::Rox, 13, Pose::Kick, Facing::Left, 0, 3},
                    FrameCase{PlayerNo::One, Character::It, 24, Pose::Fall, Facing::Right, 4, 5},
                    FrameCase{PlayerNo::Two, Character::Man, 19, Pose::Block, Facing::Left, 0, 1},
                    FrameCase{PlayerNo::Two, Character::Slime, 7, Pose::Step, Facing::Left, 0, 1}),
    NameEachCase());

TEST(Sight, ReadsPlacesAndBarsAndTakesTheFacingFromTheFrameAlone) {
    screens::Program program;
    computer::Sight sight(program);
    auto& b = program.battle;
    b.Player2.set_left(4321);
    b.Player2HealthBar.set_width(1250);
    b.P2Direction = 1;  // a direction value the frame does not show: the frame wins
    FighterSeen seen = sight.look_at(PlayerNo::Two);
    EXPECT_EQ(seen.left, 4321);
    EXPECT_EQ(seen.bar, 1250);
    EXPECT_EQ(seen.facing(), Facing::Left);
    EXPECT_EQ(sight.look_at(PlayerNo::One).left, 3000);
}

TEST(Sight, APictureThatIsNoFighterFrameIsNotRecognised) {
    screens::Program program;
    computer::Sight sight(program);
    program.battle.Player1.set_picture(runtime::Picture{});
    EXPECT_FALSE(sight.look_at(PlayerNo::One).known);
    program.select.show();  // the portraits are pictures of the book too
    program.battle.Player1.set_picture(program.select.player1_portraits[0]->picture());
    EXPECT_FALSE(sight.look_at(PlayerNo::One).known);
}

// The watch, fed by hand: standing counts, its own actions start it over, hurt, falls and
// the select screen pause it.
TEST(Liveliness, CountsOnlyTimeStandingSinceItsLastOwnAction) {
    auto frame = [](Pose pose) {
        FighterSeen f;
        f.known = true;
        f.frame.pose = pose;
        return f;
    };
    computer::Liveliness watch;
    watch.look(0, true, frame(Pose::Stand));
    watch.look(1000, true, frame(Pose::Sway));
    EXPECT_EQ(watch.idle(), 1000);
    watch.look(1500, true, frame(Pose::HighHurt));  // hit: not its own doing
    watch.look(3500, true, frame(Pose::Fall));
    watch.look(4000, false, frame(Pose::Stand));  // on the select screen
    EXPECT_EQ(watch.idle(), 1000);
    watch.look(4200, true, frame(Pose::Stand));
    EXPECT_EQ(watch.idle(), 1200);
    watch.look(4300, true, frame(Pose::Step));
    EXPECT_EQ(watch.idle(), 0);
    watch.look(4400, true, frame(Pose::Stand));
    EXPECT_EQ(watch.idle(), 100);
    EXPECT_EQ(watch.longest(), 1200);
}

}  // namespace
