/*
 * Reads and checks the BRAWLBO2_ switches. Environment answers from its table when given one and
 * from the process environment otherwise. Each accessor of Switches reads one name and converts or
 * checks it. On a bad value it sends one complaint naming the switch, the fault and the row's
 * fallback, and it returns nullopt as if the switch were unset. name_strangers reports prefixed
 * names that are not in kSwitches.
 */
#include "frontend/outside/switches.h"

#include <algorithm>
#include <cstdlib>

#include "frontend/outside/escaped_text.h"
#include "frontend/outside/numbers.h"

// The process environment as a null-terminated list of "NAME=value" strings, declared here because
// standard headers do not declare it.
extern char** environ;

namespace outside {

std::optional<std::string> Environment::get(std::string_view name) const {
    if (values_) {
        auto it = values_->find(name);
        if (it == values_->end()) return std::nullopt;
        return it->second;
    }
    const char* value = std::getenv(std::string(name).c_str());
    if (!value) return std::nullopt;
    return std::string(value);
}

std::vector<std::string> Environment::names() const {
    std::vector<std::string> names;
    if (values_) {
        for (const auto& [name, value] : *values_) names.push_back(name);
        return names;
    }
    // Each name is the text before the first '=', or the whole entry if it has none.
    for (char** entry = environ; entry && *entry; ++entry) {
        std::string_view text(*entry);
        names.emplace_back(text.substr(0, text.find('=')));
    }
    return names;
}

namespace {

// The end iterator is never checked, so the name must be in kSwitches. Each caller in this file
// passes one from the table.
const Switch& row(std::string_view name) {
    return *std::find_if(kSwitches.begin(), kSwitches.end(),
                         [name](const Switch& s) { return s.name == name; });
}

}  // namespace

void Switches::refuse(std::string_view name, std::string_view why) const {
    // For example: "BRAWLBO2_STOP_COUNTS_AS takes a whole number from 1 to 31622400, not" and the
    // quoted value, then "; a stop counts for as long as it lasted".
    complaints_.say(std::string(name) + " " + std::string(why) + "; " +
                    std::string(row(name).otherwise));
}

std::optional<std::int64_t> Switches::computer_seed() const {
    constexpr std::string_view kName = "BRAWLBO2_COMPUTER_SEED";
    auto text = environment_.get(kName);
    if (!text) return std::nullopt;
    auto seed = whole_number(*text);
    if (!seed) {
        refuse(kName, seed.why());
        return std::nullopt;
    }
    return *seed;
}

std::optional<std::int64_t> Switches::stop_counts_as_ms() const {
    constexpr std::string_view kName = "BRAWLBO2_STOP_COUNTS_AS";
    auto text = environment_.get(kName);
    if (!text) return std::nullopt;
    // The upper bound of 31,622,400 seconds keeps the product below at most 31,622,400,000 ms, far
    // inside 64 bits, and 1 refuses zero and negative stops.
    auto seconds = whole_number(*text, 1, kLongestStopSeconds);
    if (!seconds) {
        refuse(kName, seconds.why());
        return std::nullopt;
    }
    return *seconds * 1000;
}

std::optional<double> Switches::shot_dpr() const {
    constexpr std::string_view kName = "BRAWLBO2_SHOT_DPR";
    auto text = environment_.get(kName);
    if (!text) return std::nullopt;
    auto dpr = decimal_number(*text, kLeastDpr, kMostDpr);
    if (!dpr) {
        refuse(kName, dpr.why());
        return std::nullopt;
    }
    return *dpr;
}

std::optional<std::string> Switches::path(std::string_view name) const {
    auto text = environment_.get(name);
    if (!text) return std::nullopt;
    // An empty value counts as set and is refused with a complaint rather than quietly treated as
    // unset.
    if (text->empty()) {
        refuse(name, "is set but names no file");
        return std::nullopt;
    }
    return text;
}

std::optional<std::string> Switches::record() const {
    return path("BRAWLBO2_RECORD");
}

std::optional<std::string> Switches::clock_log() const {
    return path("BRAWLBO2_CLOCK_LOG");
}

std::optional<std::string> Switches::virtual_pads() const {
    return path("BRAWLBO2_VIRTUAL_PADS");
}

void Switches::name_strangers() const {
    for (const std::string& name : environment_.names()) {
        // Only names with the switch prefix are looked at, so other variables are never reported.
        if (!std::string_view(name).starts_with(kSwitchPrefix)) continue;
        if (std::any_of(kSwitches.begin(), kSwitches.end(),
                        [&name](const Switch& s) { return s.name == name; }))
            continue;
        std::string known;
        // The list of known names is rebuilt for each stranger, joined by ", ".
        for (const Switch& s : kSwitches)
            known += (known.empty() ? "" : ", ") + std::string(s.name);
        complaints_.say(outside::quoted(name) + " is no switch of the game (they are " + known +
                        "); it changes nothing");
    }
}

}  // namespace outside
