// The controls file's entries: written and read back whole, and a damaged or hand-edited file
// read as far as it is sound, each entry left out saying why.
#include "frontend/controls/controls_file.h"

#include <gtest/gtest.h>

namespace {

using controls::Action;
using controls::Bindings;
using controls::Entries;
using controls::Slot;
using fighters::PlayerNo;

constexpr Slot kP1Punch{PlayerNo::One, Action::Punch};
constexpr Slot kP1Kick{PlayerNo::One, Action::Kick};
constexpr Slot kP2Block{PlayerNo::Two, Action::Block};

TEST(ControlsFile, EveryBindingIsWrittenAndReadBack) {
    Bindings bindings;
    bindings.bind_key(kP1Punch, 'K');  // swapped with the kick
    bindings.bind_key(kP2Block, 186);
    bindings.bind_button(kP1Punch, pads::Button::RightShoulder);
    Entries entries = controls::entries_of(bindings);
    // Every slot is written, default or not: two players by five actions, each written as a key
    // entry and a _pad entry, gives 20. Punch's pair sits at 4 and 5, after left and right.
    EXPECT_EQ(entries.size(), 20u);
    EXPECT_EQ(entries[4], (std::pair<std::string, std::string>("player1/punch", "K")));
    EXPECT_EQ(entries[5],
              (std::pair<std::string, std::string>("player1/punch_pad", "rightshoulder")));
    controls::Reading reading = controls::read_entries(entries);
    // The read-back must equal the bindings exactly, including the kick that took the punch's old
    // key in the swap.
    EXPECT_EQ(reading.bindings, bindings);
    EXPECT_TRUE(reading.faults.empty());
    // No entries at all read as the defaults with nothing to say.
    EXPECT_TRUE(controls::read_entries({}).bindings.is_default());
}

// Each case: the file's entries, what they come to, and how many entries were left out.
struct Damaged {
    const char* what;
    Entries entries;
    // Only these slots are checked. Any slot not listed may hold anything, but the loop below
    // still checks that each key belongs to one slot.
    std::vector<std::pair<Slot, int>> keys;  // keys the reading must hold
    // The number of entries expected to be left out, each with its reason.
    std::size_t faults;
};

class DamagedFile : public testing::TestWithParam<Damaged> {};

TEST_P(DamagedFile, IsReadAsFarAsItIsSound) {
    const Damaged& c = GetParam();
    controls::Reading reading = controls::read_entries(c.entries);
    // The case's name goes with each failure, since one test body runs every case.
    for (auto [slot, code] : c.keys) EXPECT_EQ(reading.bindings.key(slot), code) << c.what;
    EXPECT_EQ(reading.faults.size(), c.faults) << c.what;
    // Whatever the file held, every key does one action.
    for (PlayerNo player : controls::kPlayers)
        for (Action action : controls::kActions) {
            Slot slot{player, action};
            // Mapping a slot's key back must give the same slot. So no damage, doubling or swap
            // can leave one key or button on two slots.
            EXPECT_EQ(reading.bindings.slot_of_key(reading.bindings.key(slot)), slot) << c.what;
            // Buttons are looked up per player, so the same button may serve each player once.
            EXPECT_EQ(reading.bindings.slot_of_button(player, reading.bindings.button(slot)), slot)
                << c.what;
        }
    if (c.faults) {
        std::string line =
            controls::faults_line("/home/p/.config/brawlbo2/controls.ini", reading.faults);
        // The summary must stay on a single line, whatever the faults hold.
        EXPECT_EQ(line.find('\n'), std::string::npos);
        EXPECT_NE(line.find("keep their defaults"), std::string::npos) << line;
    }
}

// A value far longer than any key name, which must be refused and leave the slot at its default.
const std::string kHuge(100000, 'Q');

INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedFile,
    testing::Values(
        Damaged{"a file cut short in a value",
                {{"player1/punch", "J"}, {"player1/kick", "Lef"}},
                {{kP1Punch, 'J'}, {kP1Kick, 'K'}},
                1},
        Damaged{"garbage",
                {{"\x01\xff", "\x7f"}, {"player1/punch", "\xc3\xa9"}, {"player2/block", ""}},
                {{kP1Punch, 'I'}, {kP2Block, 'Y'}},
                3},
        Damaged{"unknown names",
                {{"player3/punch", "J"},
                 {"player1/jump", "U"},
                 {"General/punch", "J"},
                 {"player1/punch", "J"}},
                {{kP1Punch, 'J'}},
                3},
        Damaged{"one key for two actions: the first stands",
                {{"player1/punch", "J"}, {"player2/kick", "J"}},
                {{kP1Punch, 'J'}, {{PlayerNo::Two, Action::Kick}, 'G'}},
                1},
        Damaged{"one action twice: the first stands",
                {{"player1/punch", "J"}, {"player1/punch", "U"}},
                {{kP1Punch, 'J'}},
                1},
        Damaged{"a key named once swaps with the default that had it",
                {{"player1/punch", "K"}},
                {{kP1Punch, 'K'}, {kP1Kick, 'I'}},
                0},
        Damaged{"keys the front end keeps, Shift, codes out of range",
                {{"player1/punch", "116"},
                 {"player1/kick", "Escape"},
                 {"player1/block", "Shift+Q"},
                 {"player2/block", "999999999999999999999"},
                 {"player2/kick", "-5"}},
                {{kP1Punch, 'I'}, {kP1Kick, 'K'}, {kP2Block, 'Y'}},
                5},
        Damaged{"pad buttons: unknown, kept, doubled",
                {{"player1/punch_pad", "square"},
                 {"player1/kick_pad", "start"},
                 {"player1/block_pad", "north"},
                 {"player1/left_pad", "north"},
                 {"player2/block_pad", "north"}},
                {},
                3},
        Damaged{"a huge value", {{"player1/punch", kHuge}}, {{kP1Punch, 'I'}}, 1},
        Damaged{"codes and names",
                {{"player1/punch", "186"}, {"player2/kick", "Space"}},
                {{kP1Punch, 186}, {{PlayerNo::Two, Action::Kick}, 32}},
                0}));

TEST(ControlsFile, TheLineNamesTheFirstFaultAndCountsTheRest) {
    controls::Reading reading = controls::read_entries(
        {{"player1/kick", "Lef"}, {"player9/x", "J"}, {"player1/punch", kHuge}});
    std::string line = controls::faults_line("/c.ini", reading.faults);
    // Only the first fault is quoted, with a count of the rest. So the huge third value never
    // enters the line.
    EXPECT_EQ(line,
              "controls file '/c.ini': 'player1/kick' 'Lef' is no key (and 2 more); those keep "
              "their defaults");
    EXPECT_LT(line.size(), 200u);
    // With no faults the line is empty.
    EXPECT_EQ(controls::faults_line("/c.ini", {}), "");
}

}  // namespace
