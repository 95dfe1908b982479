// One reading of a fighter against what the game then does: an attack's hit frame comes when
// the reading said and is the tick that judges the blow, a blow does to its defender what the
// reading said it would, and a fall goes through its places at the times of its clock and
// ends when the reading said.
#include "fighters/reading.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "movement/keyboard.h"
#include "screens/program.h"

namespace {

using fighters::Activity;
using fighters::BlowPhase;
using fighters::Character;
using fighters::PlayerNo;
using fighters::Takes;
using runtime::Ms;

// A fight under way: both facing each other, player 1 600 twips short of player 2, in the
// reach of either.
class Fight {
public:
    explicit Fight(Character one = Character::Man, Character two = Character::Man) {
        program.module.P1Character = int(one);
        program.module.P2Character = int(two);
        b.show();
        program.run_until(40);  // player 2 has turned to face player 1
        b.Player1.set_left(6400);
    }
    fighters::Reading read(PlayerNo player) { return fighters::read_fighter(b, player); }
    void press(PlayerNo player, movement::Action action) {
        program.press_into_key_box({movement::key_for(player, action), false, 0});
    }
    Ms now() const { return program.runtime.now(); }

    screens::Program program;
    fighters::BattleForm& b = program.battle;
};

struct AttackCase {
    Character character;
    PlayerNo player;
    fighters::Attack attack;
};

class AnAttack : public testing::TestWithParam<AttackCase> {};

// Millisecond by millisecond from the key to the Stand frame: the blow is judged at the moment
// the reading gave at the key, on the tick that brings the hit frame on, and the frames before
// it are the wind-up.
TEST_P(AnAttack, IsJudgedOnItsHitFrameWhenTheReadingSaid) {
    const auto [character, attacker, attack] = GetParam();
    const bool punch = attack == fighters::Attack::Punch;
    const Activity activity = punch ? Activity::Punch : Activity::Kick;
    Fight fight(character, character);
    const fighters::AttackFrames& frames = fight.b.frames(attacker).attack(attack);
    fighters::Side& defender = fight.b.opponent(attacker);
    fight.press(attacker, punch ? movement::Action::Punch : movement::Action::Kick);
    const std::optional<Ms> hit_at = fight.read(attacker).hit_frame_at;
    ASSERT_TRUE(hit_at);

    std::optional<Ms> judged_at;
    for (Ms t = fight.now() + 1; !judged_at || !fight.read(attacker).shown.standing(); ++t) {
        ASSERT_LT(t, *hit_at + 2000) << "the attack never ended";
        int health = defender.health;
        fight.program.run_until(t);
        fighters::Action action = fight.read(attacker).action;
        if (defender.health != health) {
            ASSERT_FALSE(judged_at) << "judged twice";
            judged_at = t;
            EXPECT_EQ(action.activity, activity);
            EXPECT_EQ(action.phase, BlowPhase::HitFrame);
            EXPECT_EQ(action.place, frames.hit);
            EXPECT_EQ(action.places, frames.size());
        } else if (!judged_at && action.activity == activity) {
            EXPECT_EQ(action.phase, BlowPhase::WindUp) << "at " << t;
        }
    }
    EXPECT_EQ(judged_at, hit_at);
}

// Attacks of two and three frames, by either player.
INSTANTIATE_TEST_SUITE_P(
    Attacks, AnAttack,
    testing::Values(AttackCase{Character::Man, PlayerNo::One, fighters::Attack::Kick},
                    AttackCase{Character::Girl, PlayerNo::Two, fighters::Attack::Punch},
                    AttackCase{Character::Rox, PlayerNo::One, fighters::Attack::Kick},
                    AttackCase{Character::It, PlayerNo::Two, fighters::Attack::Punch},
                    AttackCase{Character::Slime, PlayerNo::Two, fighters::Attack::Kick}),
    [](const auto& info) {
        return std::string(fighters::info(info.param.character).name) +
               (info.param.attack == fighters::Attack::Punch ? "Punch" : "Kick") +
               (info.param.player == PlayerNo::One ? "1" : "2");
    });

// Player 2 (Man) punches player 1, who stands `gap` short of it (behind it when negative), its
// flags set as given, just before the punch's hit frame.
struct BlowCase {
    const char* what;
    int gap;
    int block, fall;
    bool lands;
    Takes takes;
    int health_lost;
};

class ABlow : public testing::TestWithParam<BlowCase> {};

TEST_P(ABlow, DoesWhatTheReadingSaid) {
    const BlowCase& c = GetParam();
    Fight fight;
    fighters::BattleForm& b = fight.b;
    fight.press(PlayerNo::Two, movement::Action::Punch);
    const Ms hit_at = *fight.read(PlayerNo::Two).hit_frame_at;
    fight.program.run_until(hit_at - 1);  // on its first frame: it no longer turns
    b.Player1.set_left(b.Player2.left() - c.gap);
    b.P1BlockBool = c.block;
    b.P1FallBool = c.fall;

    fighters::Reading attacker = fight.read(PlayerNo::Two);
    fighters::Reading defender = fight.read(PlayerNo::One);
    EXPECT_EQ(attacker.reach_gap, c.gap);
    EXPECT_EQ(attacker.in_reach, c.lands);
    EXPECT_EQ(defender.takes, c.takes);

    const int health = b.P1HealthInt;
    fight.program.run_until(hit_at);
    EXPECT_EQ(health - b.P1HealthInt, c.health_lost);
    // Man's punch hurts high; the HighHurt frame is a hurt, not the start of a fall.
    if (c.lands && c.takes == Takes::CleanHit) {
        EXPECT_EQ(fight.read(PlayerNo::One).action.activity, Activity::Hurt);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Blows, ABlow,
    testing::Values(BlowCase{"clean", 750, 0, 0, true, Takes::CleanHit, 200},
                    BlowCase{"one_short_of_the_reach", 799, 0, 0, true, Takes::CleanHit, 200},
                    BlowCase{"at_the_reach", 800, 0, 0, false, Takes::CleanHit, 0},
                    BlowCase{"far_behind", -3000, 0, 0, true, Takes::CleanHit, 200},
                    BlowCase{"blocked", 600, -1, 0, true, Takes::BlockedHit, 50},
                    BlowCase{"falling", 600, 0, -1, true, Takes::Nothing, 0},
                    BlowCase{"blocking_while_falling", 600, -1, -1, true, Takes::BlockedHit, 50},
                    BlowCase{"blocked_out_of_reach", 900, -1, 0, false, Takes::BlockedHit, 0}),
    [](const auto& info) { return std::string(info.param.what); });

// Man's kick knocks player 1 down: from the HighHurt frame on, each place of the fall comes at
// the fall clock's time after the blow, and the fall ends when the reading said at the blow.
TEST(AFall, GoesThroughItsPlacesByItsClockAndEndsWhenTheReadingSaid) {
    Fight fight;
    fighters::BattleForm& b = fight.b;
    fight.press(PlayerNo::Two, movement::Action::Kick);
    const Ms blow_at = *fight.read(PlayerNo::Two).hit_frame_at;
    fight.program.run_until(blow_at);

    fighters::Reading fallen = fight.read(PlayerNo::One);
    EXPECT_EQ(fallen.action.activity, Activity::Fall);
    EXPECT_EQ(fallen.action.place, 0);
    EXPECT_EQ(fallen.action.places, 5);
    EXPECT_EQ(fallen.takes, Takes::Nothing);
    EXPECT_EQ(fallen.mover, &b.side(PlayerNo::One).fall_timer);
    ASSERT_TRUE(fallen.fall_ends_at);
    EXPECT_EQ(*fallen.fall_ends_at, blow_at + fighters::kFallMs);

    int place = 0;
    for (Ms t = blow_at + 1; b.P1FallBool != 0; ++t) {
        ASSERT_LE(t, blow_at + fighters::kFallMs) << "the fall goes on past its end";
        fight.program.run_until(t);
        fighters::Reading now = fight.read(PlayerNo::One);
        if (b.P1FallBool == 0) break;
        EXPECT_EQ(now.fall_ends_at, fallen.fall_ends_at) << "at " << t;
        if (now.action.place != place) {
            place = now.action.place;
            EXPECT_EQ(t - blow_at, fighters::fall_frame_at(place)) << "Fall " << place;
        }
    }
    EXPECT_EQ(place, 5);
    EXPECT_EQ(fight.now(), *fallen.fall_ends_at);
    EXPECT_TRUE(fight.read(PlayerNo::One).shown.standing());
}

}  // namespace
