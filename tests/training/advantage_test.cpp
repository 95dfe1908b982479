// Who can act first after a blow: the advantage read at the blow's judgement, checked against
// the game itself. For each fighter the fight is played again through the session up to a
// moment, where the fighter lets its guard drop if it holds one and presses its guard key a
// millisecond later (once its standing check has seen it stand): the guard goes up from the
// moment the advantage says the fighter can act, and not a millisecond before.
#include "frontend/training/advantage.h"

#include <gtest/gtest.h>

#include <optional>

#include "fighters/rules.h"
#include "frontend/session/session.h"
#include "frontend/training/watch.h"

namespace {

using fighters::Attack;
using fighters::Character;
using fighters::PlayerNo;
using movement::Action;
using training::Result;

constexpr runtime::Ms kSetUp = 40;  // player 2 has turned to face player 1
constexpr runtime::Ms kPressedAt = 50;

struct AdvantageCase {
    const char* what;
    Character one, two;
    PlayerNo attacker;
    Attack attack;
    int gap;             // between the fighters' left edges
    bool guard = false;  // the defender holds its guard
    Result result;
    std::optional<PlayerNo> first;  // who the game lets act first
};

// One fight of the case, from its start to `until`; at `probe` the prober lets its guard drop
// if it holds one, and tries to raise it a millisecond later.
class Play {
public:
    explicit Play(const AdvantageCase& c) : c_(c) {
        screens::Program& program = s.program();
        program.module.P1Character = int(c.one);
        program.module.P2Character = int(c.two);
        program.battle.show();
        s.run_until(kSetUp);
        program.battle.Player1.set_left(3000);
        program.battle.Player2.set_left(3000 + c.gap);
        if (c.guard) press(other(c.attacker), Action::Block);
        s.run_until(kPressedAt);
        press(c.attacker, c.attack == Attack::Punch ? Action::Punch : Action::Kick);
    }
    void press(PlayerNo player, Action action) {
        int code = movement::key_for(player, action);
        s.press({code, false, runtime::typed_character(code, false)});
    }
    bool guarding(PlayerNo player) { return s.program().battle.side(player).block != 0; }
    // Whether `player`'s guard goes up when it tries at probe + 1.
    bool raises_guard(PlayerNo player, runtime::Ms probe) {
        s.run_until(probe);
        if (guarding(player)) press(player, Action::Block);
        s.run_until(probe + 1);
        press(player, Action::Block);
        return guarding(player);
    }

    session::Session s;

private:
    const AdvantageCase& c_;
};

class ABlowsAdvantage : public testing::TestWithParam<AdvantageCase> {};

TEST_P(ABlowsAdvantage, SaysWhoTheGameLetsActFirst) {
    const AdvantageCase& c = GetParam();
    std::optional<training::Judgement> judged;
    {
        Play play(c);
        training::Watch watch(play.s.program(), nullptr);
        play.s.run_until(kPressedAt + 2000);
        ASSERT_EQ(watch.judgements().size(), 1u);
        judged = watch.judgements().front();
    }
    EXPECT_STREQ(training::result_name(judged->result), training::result_name(c.result));
    ASSERT_TRUE(judged->advantage);
    const training::Advantage& a = *judged->advantage;
    EXPECT_EQ(a.attacker, c.attacker);
    EXPECT_EQ(a.first, c.first);

    for (PlayerNo p : {PlayerNo::One, PlayerNo::Two}) {
        SCOPED_TRACE(p == PlayerNo::One ? "player 1" : "player 2");
        const runtime::Ms acts = a.acts_at[std::size_t(p)];
        EXPECT_GE(acts, judged->at);
        EXPECT_TRUE(Play(c).raises_guard(p, acts));
        if (acts > judged->at) {
            EXPECT_FALSE(Play(c).raises_guard(p, acts - 1));
        }
    }
    runtime::Ms by = a.acts_at[0] - a.acts_at[1];
    EXPECT_EQ(a.by, by < 0 ? -by : by);
    EXPECT_EQ(a.of_attacker(), c.attacker == PlayerNo::One ? -by : by);
}

constexpr PlayerNo One = PlayerNo::One, Two = PlayerNo::Two;

INSTANTIATE_TEST_SUITE_P(
    Advantage, ABlowsAdvantage,
    testing::Values(
        // Hurt for 500 ms against a punch that stands again 150 ms after its hit frame.
        AdvantageCase{"high_hurt", Character::Man, Character::Man, One, Attack::Punch, 600, false,
                      Result::Hit, One},
        // Knocked down for two seconds.
        AdvantageCase{"fall", Character::Man, Character::Girl, One, Attack::Kick, 600, false,
                      Result::Hit, One},
        AdvantageCase{"low_hurt", Character::It, Character::Slime, One, Attack::Punch, 700, false,
                      Result::Hit, One},
        AdvantageCase{"player_2s_fall", Character::Rox, Character::Girl, Two, Attack::Kick, 500,
                      false, Result::Hit, Two},
        // A guard drops at once: the defender is ahead by the attacker's last frame.
        AdvantageCase{"blocked", Character::Girl, Character::Man, One, Attack::Punch, 600, true,
                      Result::Blocked, Two},
        AdvantageCase{"player_2s_blocked", Character::Man, Character::Slime, Two, Attack::Kick, 600,
                      true, Result::Blocked, One},
        // Out of reach: the defender stands all along.
        AdvantageCase{"miss", Character::Rox, Character::It, One, Attack::Punch, 800, false,
                      Result::Miss, Two},
        AdvantageCase{"player_2s_miss", Character::Man, Character::Girl, Two, Attack::Punch, 2000,
                      false, Result::Miss, One}),
    [](const testing::TestParamInfo<AdvantageCase>& info) { return std::string(info.param.what); });

TEST(AdvantageText, SaysWhoActsFirstAfterWhichBlow) {
    training::Judgement j;
    j.result = Result::Hit;
    EXPECT_EQ(training::advantage_text(j), "");
    training::Advantage a;
    a.acts_at = {650, 950};
    a.first = One;
    a.by = 300;
    j.advantage = a;
    EXPECT_EQ(training::advantage_text(j), "On hit: player 1 acts first, by 300 ms");
    j.result = Result::Blocked;
    a.acts_at = {650, 600};
    a.first = Two;
    a.by = 50;
    j.advantage = a;
    EXPECT_EQ(training::advantage_text(j), "On block: player 2 acts first, by 50 ms");
    j.result = Result::Miss;
    j.advantage = training::Advantage{};
    EXPECT_EQ(training::advantage_text(j), "After a miss: both act at once");
}

}  // namespace
