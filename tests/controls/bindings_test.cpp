// The players' bindings: today's keys and buttons, a key moved, two swapped, a conflict
// refused, the keys no player may take, and where each key of the keyboard then goes.
#include "frontend/controls/bindings.h"

#include <gtest/gtest.h>

#include "frontend/controls/keyboard_route.h"

namespace {

using controls::Action;
using controls::Bindings;
using controls::Change;
using controls::OnConflict;
using controls::Route;
using controls::Slot;
using fighters::PlayerNo;
using Outcome = controls::Change::Outcome;

// Slots shared by the tests below; with the defaults, player 1's punch is on 'I' and kick on 'K',
// and player 2's walk left is on 'A'.
constexpr Slot kP1Punch{PlayerNo::One, Action::Punch};
constexpr Slot kP1Kick{PlayerNo::One, Action::Kick};
constexpr Slot kP2Left{PlayerNo::Two, Action::WalkLeft};

// A fresh Bindings must match movement::kGameKeys in both directions: slot to key and key back to
// the same slot.
TEST(Bindings, StartWithTodaysKeysAndButtonsAndSendEveryKeyItsOldWay) {
    Bindings bindings;
    for (const movement::Binding& key : movement::kGameKeys) {
        EXPECT_EQ(bindings.key({key.player, key.action}), key.code);
        EXPECT_EQ(bindings.slot_of_key(key.code), (Slot{key.player, key.action}));
    }
    EXPECT_EQ(bindings.button(kP1Punch), pads::Button::West);
    EXPECT_EQ(bindings.button({PlayerNo::Two, Action::WalkRight}), pads::Button::DpadRight);
    for (PlayerNo player : controls::kPlayers)
        EXPECT_EQ(bindings.button_map(player), pads::default_button_map());
    // With nothing moved, routing must leave all 256 codes alone, including codes no action uses,
    // so the default set behaves exactly as before bindings existed.
    for (int code = 0; code < 256; ++code)
        EXPECT_EQ(controls::route_key(bindings, code).way, Route::Way::AsIs) << code;
    EXPECT_TRUE(bindings.is_default());
}

TEST(Bindings, AFreeKeyTakesTheActionAndTheOldKeyDoesNothing) {
    Bindings bindings;
    // 'J' belongs to no action, so it binds plainly, with no swap or refusal.
    Change change = bindings.bind_key(kP1Punch, 'J');
    EXPECT_EQ(change.outcome, Outcome::Bound);
    EXPECT_EQ(bindings.key(kP1Punch), 'J');
    EXPECT_EQ(bindings.slot_of_key('I'), std::nullopt);

    Route j = controls::route_key(bindings, 'J');
    EXPECT_EQ(j.way, Route::Way::Bound);
    EXPECT_EQ(j.slot, kP1Punch);
    // The punch's old key is dropped rather than passed on, or pressing 'I' would still punch
    // through the old path.
    EXPECT_EQ(controls::route_key(bindings, 'I').way, Route::Way::Dropped);
    // The keys nobody moved, and keys of no action, go their old way.
    EXPECT_EQ(controls::route_key(bindings, 'K').way, Route::Way::AsIs);
    EXPECT_EQ(controls::route_key(bindings, 'Q').way, Route::Way::AsIs);
    EXPECT_FALSE(bindings.is_default());

    // restore_defaults must bring back the state that is_default recognises, not just the keys
    // that were changed.
    bindings.restore_defaults();
    EXPECT_TRUE(bindings.is_default());
}

// Each case runs on two fresh Bindings so the refusal and the swap both start from the defaults.
TEST(Bindings, AKeyAnotherActionHasIsSwappedOrRefusedNeverDoubled) {
    struct Case {
        Slot slot;
        int code;
        Slot holder;
        int holders_key_after_swap;
    };
    // After a swap the holder takes the slot's old key, so holders_key_after_swap is that old key:
    // 'I' for player 1's punch and 'Y' for player 2's block.
    const Case cases[] = {
        {kP1Punch, 'K', kP1Kick, 'I'},  // the same player's
        {kP1Punch, 'A', kP2Left, 'I'},  // the other player's
        {{PlayerNo::Two, Action::Block},
         runtime::key::Left,
         {PlayerNo::One, Action::WalkLeft},
         'Y'},
    };
    for (const Case& c : cases) {
        Bindings refused;
        // A refusal names the holder and gives a reason, and it must leave the bindings exactly as
        // they were.
        Change no = refused.bind_key(c.slot, c.code, OnConflict::Refuse);
        EXPECT_EQ(no.outcome, Outcome::Refused);
        EXPECT_EQ(no.other, c.holder);
        EXPECT_FALSE(no.why.empty());
        EXPECT_TRUE(refused.is_default());

        Bindings swapped;
        Change yes = swapped.bind_key(c.slot, c.code, OnConflict::Swap);
        EXPECT_EQ(yes.outcome, Outcome::Swapped);
        EXPECT_EQ(yes.other, c.holder);
        EXPECT_EQ(swapped.key(c.slot), c.code);
        EXPECT_EQ(swapped.key(c.holder), c.holders_key_after_swap);
        // Every key still does one action.
        for (PlayerNo player : controls::kPlayers)
            for (Action action : controls::kActions) {
                Slot slot{player, action};
                EXPECT_EQ(swapped.slot_of_key(swapped.key(slot)), slot);
            }
    }
    Bindings bindings;
    // Binding a slot to the key it already has counts as Unchanged, not as a swap with itself.
    EXPECT_EQ(bindings.bind_key(kP1Punch, 'I').outcome, Outcome::Unchanged);
}

TEST(Bindings, TheFrontEndsKeysModifiersAndTabAreRefused) {
    // Each listed code must be refused with a reason and leave the defaults untouched; 0, 255 and
    // -1 check the ends and the outside of the key range.
    const int kept[] = {112, 113, 114, 115, 116, 117, 118, 119, 120, 121, 122, 123,  // F1-F12
                        19,  27,  9,   16,  17,  18,  20,  144, 0,   255, -1};
    for (int code : kept) {
        Bindings bindings;
        Change change = bindings.bind_key(kP1Punch, code);
        EXPECT_EQ(change.outcome, Outcome::Refused) << code;
        EXPECT_FALSE(change.why.empty());
        EXPECT_TRUE(bindings.is_default()) << code;
    }
    // why_not_key returns an optional reason, which is empty for a key that may be bound.
    EXPECT_EQ(*controls::why_not_key(116), "F5 is the front end's");
    for (int code : {int('Q'), int('7'), 186, 96, runtime::key::Space, runtime::key::Enter})
        EXPECT_EQ(controls::why_not_key(code), std::nullopt) << code;
}

TEST(Bindings, EachPlayersPadHasItsOwnButtons) {
    Bindings bindings;
    // Player 1's punch on the south button swaps with player 1's kick only.
    Change change = bindings.bind_button(kP1Punch, pads::Button::South);
    // South is player 1's kick by default, so punch and kick trade buttons, and player 2's pad
    // stays as it was.
    EXPECT_EQ(change.outcome, Outcome::Swapped);
    EXPECT_EQ(change.other, kP1Kick);
    EXPECT_EQ(bindings.button(kP1Kick), pads::Button::West);
    EXPECT_EQ(bindings.button({PlayerNo::Two, Action::Punch}), pads::Button::West);

    // A button map is indexed by button and holds an optional pads::Action.
    pads::ButtonMap one = bindings.button_map(PlayerNo::One);
    EXPECT_EQ(one[std::size_t(pads::Button::South)], pads::Action::Punch);
    EXPECT_EQ(one[std::size_t(pads::Button::West)], pads::Action::Kick);
    EXPECT_EQ(bindings.button_map(PlayerNo::Two), pads::default_button_map());

    // A shoulder bound to punch punches; the other shoulder still blocks; the west button,
    // whose action moved, asks for nothing.
    Bindings shoulder;
    shoulder.bind_button(kP1Punch, pads::Button::LeftShoulder);
    pads::ButtonMap map = shoulder.button_map(PlayerNo::One);
    EXPECT_EQ(map[std::size_t(pads::Button::LeftShoulder)], pads::Action::Punch);
    EXPECT_EQ(map[std::size_t(pads::Button::RightShoulder)], pads::Action::Block);
    EXPECT_EQ(map[std::size_t(pads::Button::West)], std::nullopt);
    // Start keeps its own action, because it is one of the buttons no slot may take, as the loop
    // below checks.
    EXPECT_EQ(map[std::size_t(pads::Button::Start)], pads::Action::Start);

    for (pads::Button kept : {pads::Button::Back, pads::Button::Start, pads::Button::Guide}) {
        Bindings refused;
        EXPECT_EQ(refused.bind_button(kP1Punch, kept).outcome, Outcome::Refused);
        EXPECT_TRUE(refused.is_default());
    }
}

// Names come in action order, so index 2 is the punch; code 186 is shown as ";" and 100 as "Num
// 4".
TEST(Bindings, NamesAPlayerReads) {
    Bindings bindings;
    bindings.bind_key(kP1Punch, 186);
    bindings.bind_key(kP1Kick, 100);
    auto names = controls::binding_names(bindings, PlayerNo::One);
    EXPECT_EQ(names[0].key, "Left");
    EXPECT_EQ(names[2].action_title, "Punch");
    EXPECT_EQ(names[2].key, ";");
    EXPECT_EQ(names[3].key, "Num 4");
    EXPECT_EQ(names[4].button, "East (B, Circle)");
    // Player 2's kick keeps its default 'G', since only player 1's keys were moved.
    EXPECT_EQ(controls::binding_names(bindings, PlayerNo::Two)[3].key, "G");
}

}  // namespace
