// Training's saved state: the whole fight comes back as it was saved, as often as asked, with
// no key held; the pads stay as they are now.
#include "frontend/training/save_slot.h"

#include <gtest/gtest.h>

#include "frontend/scenario/names.h"
#include "tests/training/key_event.h"

namespace {

using fighters::PlayerNo;

TEST(ASaveSlot, PutsTheWholeFightBackWithEveryKeyLetGo) {
    session::Session s;
    training::SaveSlot slot;
    EXPECT_TRUE(slot.empty());
    EXPECT_FALSE(slot.restore(s));

    runtime::TextBox& box = s.program().battle.KeyDownText;
    s.set_computer_seed(3);
    s.set_computer(PlayerNo::Two, computer::Level::Normal);
    s.run_until(400);
    s.keyboard_key_down(box, key(runtime::key::Right), session::KeyOrigin::Press);  // held
    s.run_until(700);
    slot.save(s);
    EXPECT_EQ(slot.saved_at(), 700);
    // The state as it stands, but for the walk held then, which the slot lets go.
    session::Session same;
    same.set_computer_seed(3);
    same.set_computer(PlayerNo::Two, computer::Level::Normal);
    same.run_until(400);
    same.keyboard_key_down(same.program().battle.KeyDownText, key(runtime::key::Right),
                           session::KeyOrigin::Press);
    same.run_until(700);
    same.keyboard_key_up(runtime::key::Right);
    const auto saved = scenario::Names(same).dump();

    s.press(key('K'));
    s.pad(PlayerNo::One, true);
    s.run_until(2500);
    EXPECT_NE(scenario::Names(s).dump(), saved);

    for (int again = 0; again < 2; ++again) {
        ASSERT_TRUE(slot.restore(s));
        EXPECT_EQ(s.now(), 700);
        EXPECT_FALSE(s.keyboard_holds_any());
        EXPECT_TRUE(s.pad_connected(PlayerNo::One)) << "the pad plugged in since stays";
        s.pad(PlayerNo::One, false);
        EXPECT_EQ(scenario::Names(s).dump(), saved);
        // And the game goes on from there as the other one does.
        s.run_until(1800);
        same.run_until(1800);
        EXPECT_EQ(scenario::Names(s).dump(), scenario::Names(same).dump());
        s.pad(PlayerNo::One, true);
    }
}

}  // namespace
