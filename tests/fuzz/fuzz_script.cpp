// libFuzzer target: any bytes as a scenario script, run by the runner's interpreter on a fresh
// game, as `brawlbo2-scenario -` runs one. Besides a crash and the sanitizers' faults, it stops
// on what the runner writes wrongly:
//   - a line of its report that is no line of its own (a text that made a line break, a name
//     that is none): every line is a report of this file (a miss or a malformed line), or a
//     line of `dump` whose name is a name;
//   - a value that `dump` writes and that the same name does not read back as itself, so that
//     a recording's closing checks would not hold.
// Scripts whose lines reach past kLatestMs are passed over: they play long stretches of ticks,
// which the scenario tests and random play cover, and tell nothing more about the runner.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>

#include "frontend/scenario/names.h"
#include "frontend/scenario/script.h"
#include "frontend/session/session.h"

namespace {

constexpr std::size_t kMaxBytes = 4096;
constexpr long kLatestMs = 30'000;

[[noreturn]] void fault(const std::string& what, std::string_view script) {
    std::fprintf(stderr, "brawlbo2 fuzz: %s\n--- the script:\n%.*s\n---\n", what.c_str(),
                 int(script.size()), script.data());
    std::abort();
}

// Whether a line of the script names a time past kLatestMs.
bool reaches_far(std::string_view script) {
    for (std::size_t at = 0; at < script.size();) {
        std::size_t end = script.find('\n', at);
        std::string_view line = script.substr(at, end == std::string_view::npos ? end : end - at);
        std::size_t first = line.find_first_not_of(" \t");
        if (first != std::string_view::npos) {
            long time = 0;
            std::size_t digits = 0;
            for (char c : line.substr(first)) {
                if (c < '0' || c > '9') break;
                if (++digits > 9) return true;
                time = time * 10 + (c - '0');
            }
            if (time > kLatestMs) return true;
        }
        if (end == std::string_view::npos) break;
        at = end + 1;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view script(reinterpret_cast<const char*>(data), std::min(size, kMaxBytes));
    if (reaches_far(script)) return -1;

    session::Session session;
    std::istringstream in{std::string(script)};
    std::ostringstream out;
    const std::string file = "fuzz.scn";
    scenario::Outcome outcome = scenario::run_script_on(session, in, file, out);

    scenario::Names names(session);
    std::string error;
    int reports = 0;
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with(file + ":")) {
            ++reports;
            continue;
        }
        if (!names.find(line.substr(0, line.find(' ')), &error))
            fault("the report has a line that is no report and no name: " + line, script);
    }
    if (reports != outcome.failed + (outcome.malformed ? 1 : 0))
        fault("the report has " + std::to_string(reports) + " lines of this file for " +
                  std::to_string(outcome.failed) + " misses",
              script);

    for (const auto& [name, value] : names.dump()) {
        auto accessor = names.find(name, &error);
        if (!accessor) fault("dump writes a name that is none: " + name, script);
        if (value.find_first_of("\r\n") != std::string::npos)
            fault("dump writes a line break in " + name, script);
        auto read = accessor->read(value);
        if (!read) fault("dump writes " + name + " " + value + ": " + read.why(), script);
        if (*read != accessor->get())
            fault("dump writes " + name + " " + value + ", which reads back as " + *read, script);
    }
    return 0;
}
