// brawlbo2-random-play: plays the game headless with seeded random input for hours of
// simulated time, checks every rule after every millisecond, and prints the figures. A fault
// can be written out as a scenario script that brawlbo2-scenario replays identically.
//
//   brawlbo2-random-play --seed N --hours H [--burst] [--session-minutes M] [--write-scenario FILE]
//                        [--computer1 LEVEL] [--computer2 LEVEL] [--match] [--rollback]
//
// With --match every session plays in match mode: rounds, KOs and the winner's banner, whose
// choice comes after quiet spells; the match's rules are watched too. With --computer1 or --computer2 (1 easy, 2 normal, 3 hard) the computer plays that fighter
// in every session, seeded afresh each session, and the generated keys for it do nothing.
// With --rollback the same play keeps going back to a snapshot and on again, its whole state
// compared at every millisecond with the first time's (rollback_check.h), instead of the
// rules being watched; a divergence can be written out as a scenario script of the play up
// to it, expecting the state that play which never went back has there.
//   brawlbo2-random-play --from-fuzz-input FILE [--write-scenario FILE]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "frontend/outside/complaints.h"
#include "frontend/outside/escaped_text.h"
#include "frontend/outside/files.h"
#include "frontend/outside/numbers.h"
#include "frontend/random_play/random_play.h"
#include "frontend/random_play/rollback_check.h"
#include "frontend/random_play/state_hash.h"

namespace {

using namespace reliability;

struct Arguments {
    RunOptions run;
    std::optional<std::string> scenario_file;
    std::optional<std::string> fuzz_input;
    bool rollback = false;
};

constexpr const char* kUsage =
    "usage: brawlbo2-random-play --seed N --hours H [--burst] [--session-minutes M] "
    "[--write-scenario FILE]\n"
    "                            [--computer1 LEVEL] [--computer2 LEVEL]  (LEVEL 0 to 3)\n"
    "                            [--match | --rollback]\n"
    "       brawlbo2-random-play --from-fuzz-input FILE [--write-scenario FILE]\n";

// What was wrong with the command line, said in one line before the usage.
void wrong(std::string_view what) {
    outside::Complaints("brawlbo2-random-play").say(what);
}

std::optional<Arguments> parse_arguments(int argc, char** argv) {
    Arguments args;
    for (int i = 1; i < argc; ++i) {
        std::string_view flag = argv[i];
        if (flag == "--burst") {
            args.run.pace = Pace::Burst;
            continue;
        }
        if (flag == "--rollback") {
            args.rollback = true;
            continue;
        }
        if (flag == "--match") {
            args.run.match = true;
            continue;
        }
        if (i + 1 >= argc) {
            wrong(outside::quoted(flag) + " takes a value, or is no option");
            return std::nullopt;
        }
        std::string_view value = argv[++i];
        // Whether the value was taken; if not, says why.
        auto took = [&](const auto& checked) {
            if (!checked) wrong(std::string(flag) + " " + checked.why());
            return bool(checked);
        };
        if (flag == "--seed") {
            auto seed = outside::whole_number(value, 0);
            if (!took(seed)) return std::nullopt;
            args.run.seed = std::uint64_t(*seed);
        } else if (flag == "--hours") {
            auto hours = outside::decimal_number(value, 0.0001, 100000);
            if (!took(hours)) return std::nullopt;
            args.run.hours = *hours;
        } else if (flag == "--session-minutes") {
            auto minutes = outside::decimal_number(value, 0.0001, 100000);
            if (!took(minutes)) return std::nullopt;
            args.run.session_ms = runtime::Ms(*minutes * 60'000);
        } else if (flag == "--computer1" || flag == "--computer2") {
            auto number = outside::whole_number(value, 0, computer::kHighestLevel);
            if (!took(number)) return std::nullopt;
            args.run.computer[flag == "--computer1" ? 0 : 1] =
                *computer::level_from_number(int(*number));
        } else if (flag == "--write-scenario") {
            args.scenario_file = std::string(value);
        } else if (flag == "--from-fuzz-input") {
            args.fuzz_input = std::string(value);
        } else {
            wrong("unknown option " + outside::quoted(flag));
            return std::nullopt;
        }
    }
    if (args.run.match && args.rollback) {
        wrong("--match and --rollback go one at a time: the rollback check plays the endless fight");
        return std::nullopt;
    }
    // A short run is one short session.
    args.run.session_ms = std::min(args.run.session_ms, runtime::Ms(args.run.hours * 3'600'000.0));
    return args;
}

bool write_scenario_file(const std::string& path, const std::vector<Event>& events,
                         const ScriptOptions& options) {
    auto file = outside::StreamingFile::open(path, "the scenario",
                                             outside::Complaints("brawlbo2-random-play"));
    if (!file) return false;
    write_scenario(file->stream(), events, options);
    file->close();
    if (file->error()) return false;
    std::cout << "scenario          " << path << '\n';
    return true;
}

bool write_text_file(const std::string& path, const std::string& text) {
    auto file = outside::StreamingFile::open(path, "the scenario",
                                             outside::Complaints("brawlbo2-random-play"));
    if (!file) return false;
    file->stream() << text;
    file->close();
    if (file->error()) return false;
    std::cout << "scenario          " << path << '\n';
    return true;
}

double wall_ms_since(std::chrono::steady_clock::time_point started) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started)
        .count();
}

void print_figures(const Figures& figures, double wall_ms) {
    std::printf("hours simulated   %.2f\n", double(figures.simulated_ms) / 3'600'000.0);
    std::printf("events            %llu (%llu keys, %llu clicks)\n",
                (unsigned long long)figures.inputs(), (unsigned long long)figures.keys,
                (unsigned long long)figures.clicks);
    std::printf("quiet spells      %llu\n", (unsigned long long)figures.settles);
    std::printf("invariant checks  %llu\n", (unsigned long long)figures.checks);
    std::printf("speed             %.0f simulated ms per wall ms\n",
                double(figures.simulated_ms) / std::max(wall_ms, 1.0));
}

// Plays a fuzzer's input file: the way from a crash the fuzzer found to a plain scenario.
int replay_fuzz_input(const Arguments& args) {
    std::string why;
    auto file = outside::InputFile::open(*args.fuzz_input, &why);
    if (!file) {
        wrong("cannot read the fuzz input " + outside::quoted_path(*args.fuzz_input) + ": " + why);
        return 2;
    }
    // As many bytes as the fuzz target plays, and no more: a file that never ends (/dev/zero)
    // costs nothing.
    std::vector<std::uint8_t> bytes(kLongestFuzzInput);
    std::size_t got = std::size_t(
        file->bytes().sgetn(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size())));
    bytes.resize(got);
    if (file->error()) {
        wrong("cannot read the fuzz input " + outside::quoted_path(*args.fuzz_input) + ": " +
              *file->error());
        return 2;
    }
    std::vector<Event> events = events_from_bytes(bytes);
    auto started = std::chrono::steady_clock::now();
    PlayResult result = play(events);
    print_figures(result.figures, wall_ms_since(started));
    std::printf("faults            %d\n", result.fault ? 1 : 0);
    if (result.fault)
        std::printf("fault: fuzz input %s, %s\n", args.fuzz_input->c_str(),
                    result.fault->message().c_str());
    std::printf("state hash        %s\n", hex(result.state_hash).c_str());
    if (args.scenario_file) {
        ScriptOptions options{.heading = "Played from the fuzz input " + *args.fuzz_input,
                              .until = std::nullopt,
                              .expect_final_state = !result.fault,
                              .computer = {}};
        if (result.fault) {
            options.until = result.fault->time;
            options.heading += "\nIt broke a rule " + result.fault->message();
        }
        if (!write_scenario_file(*args.scenario_file, events, options)) return 2;
    }
    return result.fault ? 1 : 0;
}

std::string run_heading(const RunOptions& options) {
    std::string heading = "Random play, seed " + std::to_string(options.seed) +
                          (options.pace == Pace::Burst ? " (burst)" : "");
    for (int p : {0, 1})
        if (options.computer[std::size_t(p)] != computer::Level::Person)
            heading += ", the computer playing player " + std::to_string(p + 1);
    if (options.match) heading += ", in match mode";
    return heading;
}

// The rollback check over the run's sessions.
int check_rollback_run(const Arguments& args) {
    const RunOptions& options = args.run;
    auto started = std::chrono::steady_clock::now();
    RollbackReport report = run_rollback(options);
    double wall_ms = wall_ms_since(started);
    const RollbackFigures& f = report.figures;
    std::printf("hours simulated   %.2f, and %.2f more run again after going back\n",
                double(f.simulated_ms) / 3'600'000.0, double(f.replayed_ms) / 3'600'000.0);
    std::printf("sessions          %llu\n", (unsigned long long)report.sessions);
    std::printf("rollbacks         %llu (%llu with the quiet-tick memory forgotten)\n",
                (unsigned long long)f.rollbacks, (unsigned long long)f.cold_rollbacks);
    std::printf("snapshots         %llu\n", (unsigned long long)f.snapshots);
    std::printf("states compared   %llu\n", (unsigned long long)f.comparisons);
    std::printf("divergences       %d\n", report.fault ? 1 : 0);
    if (report.fault) std::printf("divergence: %s\n", report.fault->message.c_str());
    std::printf("speed             %.0f simulated ms per wall ms\n",
                double(f.simulated_ms) / std::max(wall_ms, 1.0));
    if (args.scenario_file) {
        // The play as the session had it (held keys, pads, the caret), recorded straight on.
        std::string script;
        if (report.fault) {
            const RollbackReport::Fault& fault = *report.fault;
            script = rollback_script(
                fault.events, fault.computer, fault.rollback, fault.divergence.at,
                run_heading(options) + ", session " + std::to_string(fault.session) +
                    ", up to where play that went back parted from it:\n" +
                    fault.divergence.message() +
                    "\nThe state expected at the end is that of play that never went back.");
        } else if (!report.last_session.empty()) {
            script = rollback_script(
                report.last_session, report.last_computer, report.last_rollback,
                report.last_session.back().time,
                run_heading(options) + ", session " + std::to_string(report.sessions - 1) + " of " +
                    std::to_string(report.sessions) + ", and the state it ends in");
        }
        if (!write_text_file(*args.scenario_file, script)) return 2;
    }
    return report.fault ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    auto args = parse_arguments(argc, argv);
    if (!args) {
        std::cerr << kUsage;
        return 2;
    }
    if (args->fuzz_input) return replay_fuzz_input(*args);

    const RunOptions& options = args->run;
    std::printf("brawlbo2-random-play: seed %llu, %s pace, sessions of %.1f simulated minutes%s\n",
                (unsigned long long)options.seed, options.pace == Pace::Burst ? "burst" : "human",
                double(options.session_ms) / 60'000.0,
                args->rollback ? ", going back and on again" : "");
    for (int p : {0, 1})
        if (options.computer[std::size_t(p)] != computer::Level::Person)
            std::printf(
                "computer          plays player %d at %s\n", p + 1,
                std::string(computer::level_name(options.computer[std::size_t(p)])).c_str());
    if (options.match) std::printf("match mode        on\n");
    if (args->rollback) return check_rollback_run(*args);
    auto started = std::chrono::steady_clock::now();
    RunReport report = run(options);
    print_figures(report.figures, wall_ms_since(started));
    std::printf("sessions          %llu\n", (unsigned long long)report.sessions);
    for (const std::string& line : report.reach.describe()) std::printf("%s\n", line.c_str());
    std::printf("faults            %zu\n", report.faults.size());
    for (const SessionFault& fault : report.faults)
        std::printf("fault: %s\n", fault.message.c_str());
    std::printf("state hash        %s\n", hex(report.state_hash).c_str());

    if (args->scenario_file) {
        std::string heading = run_heading(options);
        ScriptOptions script{
            .heading = {}, .until = std::nullopt, .expect_final_state = true, .computer = {}};
        const std::vector<Event>* events = &report.last_session;
        script.computer = report.last_computer;
        if (!report.faults.empty()) {
            const SessionFault& first = report.faults.front();
            events = &first.events;
            script.computer = first.computer;
            script.heading = heading + ", session " + std::to_string(first.session) +
                             ", up to the broken rule:\n" + first.fault.message();
            script.until = first.fault.time;
            script.expect_final_state = false;
        } else {
            script.heading = heading + ", session " + std::to_string(report.sessions - 1) + " of " +
                             std::to_string(report.sessions) + ", and the state it ends in";
        }
        if (!write_scenario_file(*args->scenario_file, *events, script)) return 2;
    }
    return report.faults.empty() ? 0 : 1;
}
