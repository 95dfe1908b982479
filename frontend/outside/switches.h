// The environment switches of Brawlbo 2's programs, one row each, read and checked in one
// place. A switch that is not set does nothing and says nothing. One set to a value it cannot
// take says so in one line on standard error, naming the switch and the value and what the
// program does instead, and the program goes on as without it. A name that looks like a switch
// but is none (a misspelt one) is said too: it would otherwise do nothing, silently.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/outside/complaints.h"

namespace outside {

struct Switch {
    std::string_view name;
    std::string_view takes;      // what its value is
    std::string_view otherwise;  // what the program does with a value it cannot take
};

// clang-format off
inline constexpr std::array<Switch, 6> kSwitches = {{
    {"BRAWLBO2_COMPUTER_SEED",  "a whole number: the computer players' seed",
                                "the seed comes from the clock"},
    {"BRAWLBO2_RECORD",         "a file to record the game to",
                                "nothing is recorded"},
    {"BRAWLBO2_CLOCK_LOG",      "a file to log the clocks to at each paint",
                                "no clock log is written"},
    {"BRAWLBO2_STOP_COUNTS_AS", "whole seconds that each SIGCONT moves the clock on",
                                "a stop counts for as long as it lasted"},
    {"BRAWLBO2_VIRTUAL_PADS",   "a named pipe of virtual pad commands",
                                "no virtual pads"},
    {"BRAWLBO2_SHOT_DPR",       "the pixels per screen pixel of the scenario runner's pictures",
                                "pictures are drawn at one pixel a pixel"},
}};
// clang-format on

inline constexpr std::string_view kSwitchPrefix = "BRAWLBO2_";

// Where switches are read: the process's environment, or a table (tests).
class Environment {
public:
    static Environment of_process() { return Environment(); }
    explicit Environment(std::map<std::string, std::string, std::less<>> values)
        : values_(std::move(values)) {}

    std::optional<std::string> get(std::string_view name) const;
    std::vector<std::string> names() const;

private:
    Environment() = default;
    std::optional<std::map<std::string, std::string, std::less<>>> values_;  // or the process's
};

class Switches {
public:
    explicit Switches(Complaints complaints = Complaints(),
                      Environment environment = Environment::of_process())
        : complaints_(std::move(complaints)), environment_(std::move(environment)) {}

    // BRAWLBO2_COMPUTER_SEED: any whole number of 64 bits.
    std::optional<std::int64_t> computer_seed() const;
    // BRAWLBO2_STOP_COUNTS_AS, in milliseconds: 1 to kLongestStopSeconds seconds.
    std::optional<std::int64_t> stop_counts_as_ms() const;
    static constexpr std::int64_t kLongestStopSeconds = 366 * 24 * 3600;
    // BRAWLBO2_SHOT_DPR: kLeastDpr to kMostDpr.
    std::optional<double> shot_dpr() const;
    static constexpr double kLeastDpr = 0.25, kMostDpr = 8;
    // The files: BRAWLBO2_RECORD, BRAWLBO2_CLOCK_LOG, BRAWLBO2_VIRTUAL_PADS. Any path but an
    // empty one; whether it can be written or read is for its opener to say.
    std::optional<std::string> record() const;
    std::optional<std::string> clock_log() const;
    std::optional<std::string> virtual_pads() const;

    // Says each name in the environment that begins like a switch and is none.
    void name_strangers() const;

    const Complaints& complaints() const { return complaints_; }

private:
    std::optional<std::string> path(std::string_view name) const;
    void refuse(std::string_view name, std::string_view why) const;

    Complaints complaints_;
    Environment environment_;
};

}  // namespace outside
