// The computer in the game itself: it plays through the player's keys and clicks at its own
// moments between milliseconds, the person's keys for its fighter do nothing, the same seed
// plays the same fight, the levels play differently, and on the select screen it picks when
// nobody has picked for it.
#include "frontend/computer/computer.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "frontend/computer/liveliness.h"
#include "frontend/scenario/names.h"
#include "tests/case_names.h"

namespace {

using computer::Level;
using fighters::Character;
using fighters::PlayerNo;
using runtime::Ms;

struct Table {
    screens::Program program;
    computer::Computer computer{program};

    std::string dump() {
        std::string all;
        for (const auto& [name, value] : scenario::Names(program, computer).dump())
            all += name + " " + value + "\n";
        return all;
    }
    // "Back", two portraits and "Done", as a person clicks them.
    void choose(Character one, Character two) {
        auto& b = program.battle;
        auto& s = program.select;
        if (program.shown_screen() == &b) b.click(b.Command1);
        s.click(*s.player1_portraits[std::size_t(one)]);
        s.click(*s.player2_portraits[std::size_t(two)]);
        computer.run_until(program.runtime.now() + 100);
        s.click(s.GoCommandButton);
    }
    int damage_to(PlayerNo p) { return fighters::kFullHealth - program.battle.side(p).health; }
};

struct LockCase {
    Level one, two;
    int code;
    bool locked;
};

void PrintTo(const LockCase& c, std::ostream* os) {
    *os << computer::level_name(c.one) << ' ' << computer::level_name(c.two) << ' '
        << runtime::key_name(c.code) << (c.locked ? " locked" : " free");
}

class LockOut : public testing::TestWithParam<LockCase> {};

TEST_P(LockOut, APersonsKeyForAFighterTheComputerPlaysDoesNothing) {
    const LockCase& c = GetParam();
    Table t;
    t.computer.set_level(PlayerNo::One, c.one);
    t.computer.set_level(PlayerNo::Two, c.two);
    EXPECT_EQ(t.computer.locks_out(c.code), c.locked) << "key " << c.code;
}

INSTANTIATE_TEST_SUITE_P(
    Keys, LockOut,
    testing::Values(LockCase{Level::Person, Level::Hard, 'T', true},
                    LockCase{Level::Person, Level::Easy, 'A', true},
                    LockCase{Level::Person, Level::Hard, 'I', false},
                    LockCase{Level::Person, Level::Hard, runtime::key::Left, false},
                    LockCase{Level::Normal, Level::Person, runtime::key::Right, true},
                    LockCase{Level::Normal, Level::Person, 'Y', false},
                    LockCase{Level::Hard, Level::Hard, 'B', false},  // no game key: it types
                    LockCase{Level::Hard, Level::Hard, runtime::key::Tab, false},
                    LockCase{Level::Person, Level::Person, 'K', false}),
    NameEachCase());

TEST(Computer, PlaysNobodyUntilToldAndThenOnlyThroughItsPlayersKeys) {
    Table t;
    EXPECT_FALSE(t.computer.next_due());
    t.computer.run_until(2000);
    EXPECT_EQ(t.program.battle.KeyDownText.text(), "");

    t.computer.set_level(PlayerNo::Two, Level::Normal);
    EXPECT_EQ(t.computer.next_due(), 2001);
    t.computer.run_until(12'000);
    const std::string& typed = t.program.battle.KeyDownText.text();
    EXPECT_FALSE(typed.empty());
    // Player 2's keys that type: a, d, t, g, y. Player 1 walks on arrows, which type nothing,
    // and punches, kicks and blocks on i, k, o.
    EXPECT_EQ(typed.find_first_not_of("adtgy"), std::string::npos) << typed;
    EXPECT_NE(t.program.battle.Player2.left(), fighters::kPlayer2StartLeft) << "it never walked";
}

TEST(Computer, TheSameSeedPlaysTheSameFightAndAnotherSeedAnother) {
    auto demo = [](std::int64_t seed) {
        auto t = std::make_unique<Table>();
        t->choose(Character::Girl, Character::Rox);
        t->computer.set_seed(seed);
        t->computer.set_level(PlayerNo::One, Level::Hard);
        t->computer.set_level(PlayerNo::Two, Level::Normal);
        t->computer.run_until(60'000);
        return t->dump() + t->program.battle.KeyDownText.text();
    };
    std::string first = demo(7);
    EXPECT_EQ(demo(7), first);
    EXPECT_NE(demo(8), first);
}

// Its moves come between milliseconds, after the ticks of their own: running the game to a
// moment in one go or a millisecond at a time plays the same fight.
TEST(Computer, PlaysTheSameWhateverTheStepsTheClockIsMovedIn) {
    Table whole, steps;
    for (Table* t : {&whole, &steps}) {
        t->computer.set_level(PlayerNo::One, Level::Easy);
        t->computer.set_level(PlayerNo::Two, Level::Hard);
    }
    whole.computer.run_until(30'000);
    for (Ms ms = 1; ms <= 30'000; ms += 7) steps.computer.run_until(ms);
    steps.computer.run_until(30'000);
    EXPECT_EQ(steps.dump(), whole.dump());
    EXPECT_EQ(steps.program.battle.KeyDownText.text(), whole.program.battle.KeyDownText.text());
}

// Every level against the one below it, in short mirror matches of fighters whose blows are as
// quick for either player, on both sides and with a few seeds: the stronger deals half as much
// again as it takes. (Fights short enough that no health runs out.)
TEST(Levels, EachBeatsTheOneBelowInMirrorMatches) {
    const std::pair<Level, Level> pairings[] = {{Level::Hard, Level::Normal},
                                                {Level::Normal, Level::Easy}};
    for (auto [upper, lower] : pairings) {
        int dealt = 0, taken = 0;
        for (Character c : {Character::Girl, Character::Rox}) {
            for (PlayerNo upper_plays : {PlayerNo::One, PlayerNo::Two}) {
                for (std::int64_t seed = 1; seed <= 3; ++seed) {
                    Table t;
                    t.choose(c, c);
                    t.computer.set_seed(seed);
                    t.computer.set_level(upper_plays, upper);
                    t.computer.set_level(fighters::other(upper_plays), lower);
                    t.computer.run_until(t.program.runtime.now() + 15'000);
                    dealt += t.damage_to(fighters::other(upper_plays));
                    taken += t.damage_to(upper_plays);
                }
            }
        }
        EXPECT_GT(dealt * 2, taken * 3)
            << computer::level_name(upper) << " dealt " << dealt << " and took " << taken
            << " against " << computer::level_name(lower);
    }
}

// Hard strikes a fallen fighter just as it gets up: its blow lands within a few milliseconds
// of the fall's end, where a person could only have guarded at once.
TEST(Hard, StrikesAFallenFighterAsItGetsUp) {
    Table t;
    auto& b = t.program.battle;
    t.computer.run_until(10);
    // Near the stage's end the fall throws player 1 back only once, so there is time to
    // walk up for the knockdown again.
    b.Player1.set_left(fighters::kLeftLimit + 100);
    b.Player2.set_left(fighters::kLeftLimit + 700);
    t.program.press_into_key_box({'G', false, 'g'});  // Man's kick: player 1 falls at 610
    t.computer.run_until(700);
    ASSERT_EQ(b.P1FallBool, -1);
    t.computer.set_level(PlayerNo::Two, Level::Hard);
    Ms got_up = -1, hit_again = -1;
    for (Ms now = 701; now < 4000 && hit_again < 0; ++now) {
        t.computer.run_until(now);
        if (got_up < 0 && b.P1FallBool == 0) got_up = now;
        if (got_up > 0 && b.P1HealthInt < fighters::kFullHealth - fighters::kCleanHitDamage)
            hit_again = now;
    }
    ASSERT_GT(got_up, 0);
    ASSERT_GT(hit_again, 0) << "it never struck the fighter that got up";
    EXPECT_LE(hit_again - got_up, 2 * computer::style_of(Level::Hard).look_ms);
    EXPECT_EQ(b.P1FallBool, -1) << "the knockdown again, when there was time for it";
}

// At the stage's end, or facing a quicker fighter it cannot step away from, no level leaves
// its fighter standing idle for long.
TEST(Computer, NeverLeavesItsFighterStuck) {
    for (Level level : {Level::Easy, Level::Normal, Level::Hard}) {
        for (int start : {fighters::kRightLimit, fighters::kRightLimit - 600}) {
            Table t;
            t.choose(Character::Girl, Character::Slime);
            auto& b = t.program.battle;
            b.Player2.set_left(start);
            b.Player1.set_left(start - 600);
            t.computer.set_level(PlayerNo::Two, level);
            computer::Sight sight(t.program);
            computer::Liveliness watch;
            for (Ms now = t.program.runtime.now(); now < 40'000; now += 10) {
                t.computer.run_until(now);
                watch.look(now, true, sight.look_at(PlayerNo::Two));
                // A person standing still as player 1, with a blow now and then.
                if (now % 1500 == 0) t.program.press_into_key_box({'I', false, 'i'});
            }
            EXPECT_LT(watch.longest(), 5000) << computer::level_name(level) << " from " << start;
        }
    }
}

TEST(SelectScreen, TheComputerPicksForItsPlayerWhenNobodyHas) {
    std::set<std::string> picked;
    for (std::int64_t seed = 1; seed <= 12; ++seed) {
        Table t;
        t.computer.set_seed(seed);
        t.computer.set_level(PlayerNo::Two, Level::Normal);
        t.computer.run_until(500);
        t.program.battle.click(t.program.battle.Command1);
        auto& s = t.program.select;
        t.computer.run_until(500 + 500);  // a person has half a second to pick for it first
        EXPECT_EQ(s.Player2Text.caption(), "Player 2:") << "it left a person no time to pick";
        t.computer.run_until(500 + computer::Picker::kPickHighMs + computer::Picker::kLookMs);
        EXPECT_TRUE(computer::names_a_fighter(s.Player2Text.caption())) << s.Player2Text.caption();
        EXPECT_EQ(s.Player1Text.caption(), "Player 1:");  // the person's pick is theirs
        picked.insert(s.Player2Text.caption());
        // "Done" is the person's to click.
        s.click(*s.player1_portraits[0]);
        t.computer.run_until(20'000);
        EXPECT_EQ(t.program.shown_screen(), &s);
    }
    EXPECT_GE(picked.size(), 3u) << "the computer's picks are not random";
}

TEST(SelectScreen, APersonsPickForTheComputersPlayerStands) {
    Table t;
    t.computer.set_level(PlayerNo::Two, Level::Hard);
    t.program.battle.click(t.program.battle.Command1);
    auto& s = t.program.select;
    s.click(*s.player2_portraits[std::size_t(Character::Slime)]);
    t.computer.run_until(10'000);
    EXPECT_EQ(s.Player2Text.caption(), "Player 2:  Slime");
}

TEST(Demo, ShowsThePairAWhileThenClicksDone) {
    Table t;
    t.computer.set_level(PlayerNo::One, Level::Easy);
    t.computer.set_level(PlayerNo::Two, Level::Hard);
    t.computer.run_until(1000);
    t.program.battle.click(t.program.battle.Command1);
    auto& s = t.program.select;
    Ms both_picked = -1;
    Ms back_in_battle = -1;
    for (Ms now = 1001; now < 10'000 && back_in_battle < 0; ++now) {
        t.computer.run_until(now);
        if (both_picked < 0 && computer::names_a_fighter(s.Player1Text.caption()) &&
            computer::names_a_fighter(s.Player2Text.caption()))
            both_picked = now;
        if (t.program.shown_screen() == &t.program.battle) back_in_battle = now;
    }
    ASSERT_GT(both_picked, 0);
    ASSERT_GT(back_in_battle, 0) << "the demo never left the select screen";
    EXPECT_GE(back_in_battle - both_picked, computer::Picker::kShowPairMs);
    EXPECT_LE(back_in_battle - both_picked,
              computer::Picker::kShowPairMs + 2 * computer::Picker::kLookMs);
}

TEST(Demo, GoesBackForANewPairOnceABarHasRunOut) {
    Table t;
    t.computer.set_level(PlayerNo::One, Level::Hard);
    t.computer.set_level(PlayerNo::Two, Level::Hard);
    t.computer.run_until(1000);
    t.program.battle.P2HealthInt = 0;  // the bar empties at the next bar tick
    t.computer.run_until(1000 + computer::Computer::kDemoRoundOverMs - 50);
    EXPECT_EQ(t.program.shown_screen(), &t.program.battle);
    t.computer.run_until(1000 + computer::Computer::kDemoRoundOverMs + 100);
    EXPECT_EQ(t.program.shown_screen(), &t.program.select);
}

TEST(OnePlayer, TheComputerNeverLeavesTheFightByItself) {
    Table t;
    t.computer.set_level(PlayerNo::Two, Level::Hard);
    t.program.battle.P1HealthInt = 0;
    t.computer.run_until(20'000);
    EXPECT_EQ(t.program.shown_screen(), &t.program.battle);
}

}  // namespace
