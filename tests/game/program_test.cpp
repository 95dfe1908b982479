// The program as a whole, without a window: start-up, the fight setup and Command3's focus.
#include "screens/program.h"

#include <gtest/gtest.h>

#include <string>

#include "fighters/battle_timers.h"
#include "runtime/keys.h"

namespace {

using fighters::Character;

TEST(StartUp, OpensOnTheBattleScreenWithAFreshFight) {
    screens::Program program;
    auto& b = program.battle;
    EXPECT_EQ(program.shown_screen(), &b);
    EXPECT_FALSE(program.select.loaded());  // loaded on first use only
    EXPECT_EQ(program.runtime.now(), 0);
    EXPECT_EQ(b.focus(), &b.KeyDownText);
    EXPECT_EQ(b.KeyDownText.text(), "");
    EXPECT_EQ(b.Player1.picture(), b.sheet(Character::Man).picture(0));
    EXPECT_EQ(b.Player2.picture(), b.sheet(Character::Man).picture(1));
    EXPECT_EQ(b.P1Direction, 0);
    EXPECT_EQ(b.P2Direction, 1);  // put right by the facing check
    for (runtime::Shape* bar :
         {&b.Player1HealthBar, &b.Player2HealthBar, &b.Player1Health, &b.Player2Health})
        EXPECT_EQ(bar->width(), 5000) << bar->name();
    EXPECT_EQ(b.timer_named("P1Punch").interval(), 150);
    EXPECT_EQ(b.timer_named("P2Punch").interval(), 200);
    EXPECT_FALSE(b.button1.visible());
    program.run_until(25);
    EXPECT_EQ(b.P2Direction, 0);
    EXPECT_TRUE(b.button1.visible());
}

TEST(StartUp, EveryTimerOfTheListHasItsIntervalAndSwitch) {
    screens::Program program;
    for (const auto& entry : fighters::kBattleTimers) {
        runtime::Timer& t = program.battle.timer_named(entry.name);
        EXPECT_EQ(t.enabled(), entry.enabled_at_load) << entry.name;
        if (entry.interval_ms) {
            EXPECT_EQ(t.interval(), entry.interval_ms) << entry.name;
        }
    }
    EXPECT_EQ(program.battle.timers().size(), 32u);
}

// A new fight with other characters: their Stand frames and their attack intervals at once,
// while an action of the last fight runs on by its own timer.
TEST(FightSetup, TakesTheChosenCharactersAndLeavesRunningTimersAlone) {
    screens::Program program;
    auto& b = program.battle;
    program.run_until(100);
    b.KeyDownText.on_key_down({'K', false, 'k'});  // player 1 kicks; the timer runs on
    b.Player1.set_left(500);
    b.P1HealthInt = 350;
    program.module.P1Character = int(Character::Rox);
    program.module.P2Character = int(Character::Girl);
    b.show();  // activation: a new fight
    EXPECT_EQ(b.Player1.picture(), b.sheet(Character::Rox).picture(0));
    EXPECT_EQ(b.Player2.picture(), b.sheet(Character::Girl).picture(1));
    EXPECT_EQ(b.Player1.left(), 3000);
    EXPECT_EQ(b.P1HealthInt, 5000);
    EXPECT_EQ(b.timer_named("P1Punch").interval(), 500);
    EXPECT_EQ(b.timer_named("P1Kick").interval(), 100);
    EXPECT_EQ(b.timer_named("P2Punch").interval(), 50);
    EXPECT_TRUE(b.timer_named("P1Kick").enabled());
}

TEST(Command3, MovesPlayerOneAndKeepsTheFocusSoGameKeysAreDead) {
    screens::Program program;
    auto& b = program.battle;
    program.run_until(30);
    b.click(b.Command3);
    EXPECT_EQ(b.Player1.left(), 9000);
    EXPECT_EQ(b.focus(), &b.Command3);
    b.press_key({'K', false, 'k'});
    EXPECT_FALSE(b.timer_named("P1Kick").enabled());
    EXPECT_EQ(b.KeyDownText.text(), "");
    b.click(b.KeyDownText);
    b.press_key({'K', false, 'k'});
    EXPECT_TRUE(b.timer_named("P1Kick").enabled());
    EXPECT_EQ(b.KeyDownText.text(), "k");
}

TEST(Focus, TabLeavesTheKeyBoxAndAHiddenFocusedButtonPassesItOn) {
    screens::Program program;
    auto& b = program.battle;
    b.press_key({runtime::key::Tab, false, 0});
    EXPECT_EQ(b.focus(), &b.Command1);
    b.set_focus(&b.Command3);
    b.Command3.set_visible(false);
    EXPECT_NE(b.focus(), &b.Command3);
    EXPECT_TRUE(b.focus() == nullptr || b.focus()->can_take_focus());
}

}  // namespace

// Pads and the computer press a player's key straight into the key box: the game sees the
// same key-down and the box the same character, wherever the focus is; never on a hidden
// battle screen.
TEST(KeyBox, AKeyPressedIntoTheBoxActsAndTypesWhateverHasTheFocus) {
    screens::Program program;
    auto& b = program.battle;
    program.run_until(10);
    b.click(b.Command3);  // the focus leaves the key box
    ASSERT_EQ(b.focus(), &b.Command3);
    program.press_into_key_box(*runtime::parse_key("K"));
    EXPECT_TRUE(b.timer_named("P1Kick").enabled());
    EXPECT_EQ(b.KeyDownText.text(), "k");
    EXPECT_EQ(b.focus(), &b.Command3);

    b.click(b.Command1);  // "Back": the battle screen is hidden
    program.press_into_key_box(*runtime::parse_key("T"));
    EXPECT_FALSE(b.timer_named("P2Punch").enabled());
    EXPECT_EQ(b.KeyDownText.text(), "k");
}

// The key box holds 32,767 characters, as the live game's real box does. A key pressed into a
// full box still reaches the game; Backspace makes room again.
TEST(KeyBox, AFullBoxTypesNothingMoreButTheKeysStillAct) {
    screens::Program program;
    auto& b = program.battle;
    const std::size_t full = runtime::TextBox::kMaxLength;
    b.KeyDownText.set_text(std::string(full + 10, 'x'));
    EXPECT_EQ(b.KeyDownText.text().size(), full);
    b.press_key(*runtime::parse_key("G"));
    EXPECT_TRUE(b.timer_named("P2Kick").enabled());
    EXPECT_EQ(b.KeyDownText.text().size(), full);
    EXPECT_EQ(b.KeyDownText.text().back(), 'x');
    b.press_key({runtime::key::Backspace, false, 0});
    b.press_key(*runtime::parse_key("Shift+Q"));
    EXPECT_EQ(b.KeyDownText.text().size(), full);
    EXPECT_EQ(b.KeyDownText.text().back(), 'Q');
}

// Only the select screen writes the selection values, and only 0 to 4. Any other value would
// index past the frame table; the game stops with a message at the first rule that reads it.
TEST(CharacterIndex, OutsideZeroToFourStopsTheProgramWithAMessage) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            screens::Program program;
            program.module.P2Character = 7;
            program.run_until(30);  // the facing checks read it at 25 ms
        },
        "a character index of 7; only 0 to 4 name a character");
}
