// Every environment switch with the values people set by mistake: each bad value is one line
// naming the switch and the value and what happens instead, and the program goes on as
// without it. A switch that is not set says nothing.
#include "frontend/outside/switches.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <sstream>
#include <string>
#include <variant>

#include "tests/case_names.h"

namespace {

using Reading = std::variant<std::monostate, std::int64_t, double, std::string>;

// One switch, read: what the reader gives (nothing: monostate).
using Reader = std::function<Reading(const outside::Switches&)>;

// Turns an accessor's optional into a Reading: an empty optional becomes monostate, and a present
// value becomes the variant alternative of its own type. A refused switch can then be compared
// with Case::expected as "did nothing", separately from any value it took.
template <typename T>
Reading reading(const std::optional<T>& value) {
    if (!value) return std::monostate{};
    return *value;
}

// One switch name paired with the lambda that reads its parsed value back out of a Switches
// object. kRows needs one entry for each entry of outside::kSwitches, and
// EveryRowOfTheTableHasItsReaderHere checks that.
struct Row {
    const char* name;
    Reader read;
};

const Row kRows[] = {
    {"BRAWLBO2_COMPUTER_SEED", [](const auto& s) { return reading(s.computer_seed()); }},
    {"BRAWLBO2_STOP_COUNTS_AS", [](const auto& s) { return reading(s.stop_counts_as_ms()); }},
    {"BRAWLBO2_SHOT_DPR", [](const auto& s) { return reading(s.shot_dpr()); }},
    {"BRAWLBO2_RECORD", [](const auto& s) { return reading(s.record()); }},
    {"BRAWLBO2_CLOCK_LOG", [](const auto& s) { return reading(s.clock_log()); }},
    {"BRAWLBO2_VIRTUAL_PADS", [](const auto& s) { return reading(s.virtual_pads()); }},
};

// Linear search by name. An unknown name throws logic_error instead of returning a default, so a
// Case or a kSwitches entry with no reader fails loudly.
const Row& row(std::string_view name) {
    for (const Row& r : kRows)
        if (r.name == name) return r;
    throw std::logic_error("no row for " + std::string(name));
}

// One parameterized case. The environment holds at most this one variable, so any line written to
// err can only come from this switch.
struct Case {
    const char* name;
    std::optional<std::string> value;  // nothing: not set
    Reading expected;                  // monostate: the switch does nothing
    const char* says;                  // a part of the one line said, or nothing said
};

// Shows a case in gtest output as NAME='value', for example BRAWLBO2_COMPUTER_SEED='42', or as
// NAME=(unset) when the variable is absent.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name << "=" << (c.value ? "'" + *c.value + "'" : "(unset)");
}

class ASwitch : public testing::TestWithParam<Case> {};

TEST_P(ASwitch, TakesItsValuesAndSaysWhatItRefusesInOneLine) {
    const Case& c = GetParam();
    // The std::less<> comparator is transparent, so the map can be searched with a string_view or
    // a const char* without first building a std::string.
    std::map<std::string, std::string, std::less<>> values;
    // An unset case leaves the map empty, which means the variable is absent. That differs from a
    // value of "", and the "" cases expect a complaint for it.
    if (c.value) values[c.name] = *c.value;
    std::ostringstream err;
    // The complaint stream is the ostringstream, and the program name given here becomes the
    // "brawlbo2: " prefix checked below.
    outside::Switches switches(outside::Complaints("brawlbo2", &err), outside::Environment(values));
    EXPECT_EQ(row(c.name).read(switches), c.expected);
    // A case whose says text is empty expects silence, so err must stay empty and nothing else is
    // checked.
    if (!*c.says) {
        EXPECT_EQ(err.str(), "");
        return;
    }
    const std::string said = err.str();
    EXPECT_TRUE(said.starts_with(std::string("brawlbo2: ") + c.name + " ")) << said;
    EXPECT_NE(said.find(c.says), std::string::npos) << said;
    // The first newline must be the last character, so the message is exactly one line ending in
    // '\n'.
    EXPECT_EQ(said.find('\n'), said.size() - 1) << "one line: " << said;
    // This bound keeps a value from being echoed in full. For kHuge the case expects its length,
    // "(1048576 bytes)", instead of the digits.
    EXPECT_LT(said.size(), 300u);
    // The message must end with the switch's own `otherwise` text from kSwitches, which says what
    // happens instead. Only a name listed there gets this check.
    for (const outside::Switch& s : outside::kSwitches) {
        if (s.name == c.name) {
            EXPECT_TRUE(said.ends_with(std::string(s.otherwise) + "\n")) << said;
        }
    }
}

// INT64_MAX itself parses. "9223372036854775808", one more, is refused as out of range.
constexpr std::int64_t kMaxSeed = std::numeric_limits<std::int64_t>::max();
// 1 << 20 = 1048576 sevens: every character is a digit, yet the number lies far past the int64
// range.
const std::string kHuge(1 << 20, '7');

// clang-format off
INSTANTIATE_TEST_SUITE_P(Values, ASwitch, testing::Values(
    Case{"BRAWLBO2_COMPUTER_SEED", std::nullopt, {}, ""},
    Case{"BRAWLBO2_COMPUTER_SEED", "42", std::int64_t(42), ""},
    Case{"BRAWLBO2_COMPUTER_SEED", "-42", std::int64_t(-42), ""},
    Case{"BRAWLBO2_COMPUTER_SEED", "9223372036854775807", kMaxSeed, ""},
    Case{"BRAWLBO2_COMPUTER_SEED", "", {}, "not ''"},
    Case{"BRAWLBO2_COMPUTER_SEED", "abc", {}, "takes a whole number from"},
    Case{"BRAWLBO2_COMPUTER_SEED", "1e3", {}, "not '1e3'"},
    Case{"BRAWLBO2_COMPUTER_SEED", "0x10", {}, "not '0x10'"},
    Case{"BRAWLBO2_COMPUTER_SEED", "9223372036854775808", {}, "not '9223372036854775808'"},
    Case{"BRAWLBO2_COMPUTER_SEED", " 7", {}, "not ' 7'"},
    Case{"BRAWLBO2_COMPUTER_SEED", kHuge, {}, "(1048576 bytes)"},
    Case{"BRAWLBO2_STOP_COUNTS_AS", "3600", std::int64_t(3'600'000), ""},
    Case{"BRAWLBO2_STOP_COUNTS_AS", "31622400", std::int64_t(31'622'400'000), ""},
    Case{"BRAWLBO2_STOP_COUNTS_AS", "9300000000000000", {}, "from 1 to 31622400"},
    Case{"BRAWLBO2_STOP_COUNTS_AS", "0", {}, "not '0'"},
    Case{"BRAWLBO2_STOP_COUNTS_AS", "-5", {}, "not '-5'"},
    Case{"BRAWLBO2_STOP_COUNTS_AS", "1.5", {}, "not '1.5'"},
    Case{"BRAWLBO2_STOP_COUNTS_AS", "", {}, "not ''"},
    Case{"BRAWLBO2_SHOT_DPR", "2", 2.0, ""},
    Case{"BRAWLBO2_SHOT_DPR", "1.5", 1.5, ""},
    Case{"BRAWLBO2_SHOT_DPR", "1000", {}, "takes a number from 0.25 to 8, not '1000'"},
    Case{"BRAWLBO2_SHOT_DPR", "0", {}, "not '0'"},
    Case{"BRAWLBO2_SHOT_DPR", "-2", {}, "not '-2'"},
    Case{"BRAWLBO2_SHOT_DPR", "two", {}, "not 'two'"},
    Case{"BRAWLBO2_SHOT_DPR", "", {}, "not ''"},
    Case{"BRAWLBO2_RECORD", "play.scn", std::string("play.scn"), ""},
    Case{"BRAWLBO2_RECORD", "", {}, "is set but names no file"},
    Case{"BRAWLBO2_CLOCK_LOG", "", {}, "is set but names no file"},
    Case{"BRAWLBO2_VIRTUAL_PADS", "", {}, "is set but names no file"},
    Case{"BRAWLBO2_VIRTUAL_PADS", "/tmp/pads", std::string("/tmp/pads"), ""}), NameEachCase());
// clang-format on

TEST(Switches, EveryRowOfTheTableHasItsReaderHere) {
    // Each switch that kSwitches declares must have a reader in kRows, or row throws.
    for (const outside::Switch& s : outside::kSwitches) EXPECT_NO_THROW(row(s.name)) << s.name;
}

TEST(Switches, ANameThatLooksLikeASwitchButIsNoneIsSaid) {
    std::ostringstream err;
    // A misspelled switch, the correctly spelled one with a usable value, and an unrelated
    // variable.
    outside::Switches switches(
        outside::Complaints("brawlbo2", &err),
        outside::Environment(
            {{"BRAWLBO2_RECROD", "x.scn"}, {"BRAWLBO2_RECORD", "y.scn"}, {"HOME", "/root"}}));
    // Unknown names are reported only when name_strangers is called, not during construction.
    switches.name_strangers();
    const std::string said = err.str();
    EXPECT_TRUE(said.starts_with("brawlbo2: 'BRAWLBO2_RECROD' is no switch of the game (they are "))
        << said;
    // The list of real switches has BRAWLBO2_RECORD followed by a comma, so it is not the last
    // name listed.
    EXPECT_NE(said.find("BRAWLBO2_RECORD,"), std::string::npos);
    // Exactly one line: neither HOME nor the valid BRAWLBO2_RECORD adds a complaint.
    EXPECT_EQ(said.find('\n'), said.size() - 1) << said;
}

}  // namespace
