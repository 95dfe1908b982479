#include "frontend/random_play/random_play.h"

#include <ostream>
#include <sstream>

#include "frontend/random_play/state_hash.h"
#include "frontend/scenario/names.h"

namespace reliability {

Figures& Figures::operator+=(const Figures& other) {
    simulated_ms += other.simulated_ms;
    keys += other.keys;
    clicks += other.clicks;
    settles += other.settles;
    checks += other.checks;
    return *this;
}

PlayResult play(const std::vector<Event>& events, const Tampering& tampering,
                Bookkeeping bookkeeping) {
    screens::Program program;
    if (tampering.before_watch) tampering.before_watch(program);
    Invariants watch(program);
    if (tampering.after_watch) tampering.after_watch(program);
    PlayResult result;
    std::optional<ReachWatch> reach;
    if (bookkeeping == Bookkeeping::Full) reach.emplace(program, result.reach);
    runtime::Ms last_input = 0;

    for (const Event& event : events) {
        while (watch.ok() && program.runtime.now() < event.time) {
            program.run_until(program.runtime.now() + 1);
            watch.after_millisecond();
            if (reach) reach->look();
        }
        if (!watch.ok()) break;
        switch (event.kind) {
            case EventKind::Key:
            case EventKind::Click:
                deliver(program, event);
                ++(event.kind == EventKind::Key ? result.figures.keys : result.figures.clicks);
                last_input = event.time;
                watch.after_input();
                break;
            case EventKind::Settle:
                ++result.figures.settles;
                watch.after_quiet_spell(event.time - last_input);
                break;
        }
        if (!watch.ok()) break;
    }
    result.figures.simulated_ms = program.runtime.now();
    result.figures.checks = watch.checks();
    if (!watch.ok()) result.fault = watch.faults().front();
    if (bookkeeping == Bookkeeping::Full) result.state_hash = state_hash(program);
    return result;
}

std::vector<Event> session_events(const RunOptions& options, std::uint64_t session) {
    return generate_session(mix_seed(options.seed, session), options.pace, options.session_ms);
}

RunReport run(const RunOptions& options, const Tampering& tampering) {
    RunReport report;
    Fnv1a hash;
    auto wanted = runtime::Ms(options.hours * 3'600'000.0);
    while (report.figures.simulated_ms < wanted) {
        std::uint64_t session = report.sessions++;
        std::vector<Event> events = session_events(options, session);
        PlayResult result = play(events, tampering);
        report.figures += result.figures;
        report.reach += result.reach;
        hash.add(result.state_hash);
        if (result.fault) {
            std::ostringstream message;
            message << "seed " << options.seed << (options.pace == Pace::Burst ? " (burst)" : "")
                    << ", session " << session << ", " << result.fault->message();
            report.faults.push_back({session, *result.fault, events, message.str()});
            break;  // what follows a broken rule tells nothing new
        }
        report.last_session = std::move(events);
    }
    report.state_hash = hash.value();
    return report;
}

namespace {

void write_expect(std::ostream& out, runtime::Ms time, const std::string& name,
                  const std::string& value) {
    out << time << " expect " << name;
    if (!value.empty()) out << ' ' << value;
    out << '\n';
}

}  // namespace

void write_scenario(std::ostream& out, const std::vector<Event>& events,
                    const ScriptOptions& options) {
    std::istringstream heading(options.heading);
    for (std::string line; std::getline(heading, line);) out << "# " << line << '\n';

    // The play again, to know which screen each quiet spell ends on and how it all ends.
    screens::Program program;
    runtime::Ms end = 0;
    for (const Event& event : events) {
        if (options.until && event.time > *options.until) break;
        program.run_until(event.time);
        deliver(program, event);
        write_script_line(out, event);
        if (event.kind == EventKind::Settle && program.shown_screen() == &program.battle) {
            write_expect(out, event.time, "P1Stand", "-1");
            write_expect(out, event.time, "P2Stand", "-1");
        }
        end = event.time;
    }
    if (options.until) end = *options.until;
    program.run_until(end);
    if (!options.expect_final_state) return;
    out << "# The state the play ends in, name by name.\n";
    for (const auto& [name, value] : scenario::Names(program).dump())
        write_expect(out, end, name, value);
}

}  // namespace reliability
