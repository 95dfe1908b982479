/*
 * Plays generated sessions on a fresh program one simulated millisecond at a time, with the
 * invariant watch, match mode and the computer each taking a turn, and writes that same play back
 * out as a scenario script. `play` builds the program, computer and match, fits the watch between
 * the two tampering hooks, runs the clock up to each event's time and then delivers the event,
 * stopping at the first fault. `run` chains sessions drawn from one seed until the wanted
 * simulated time is reached, folding each session's final state hash into one. `write_scenario`
 * replays the events with `run_with_match` to learn which screen each quiet spell ends on and what
 * the final state is.
 */
#include "frontend/random_play/random_play.h"

#include <algorithm>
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

// With a null `match_mode`, only the computer is set up.
void ComputerSide::apply(computer::Computer& computer, match::Match* match_mode) const {
    computer.set_seed(seed);
    computer.set_level(fighters::PlayerNo::One, levels[0]);
    computer.set_level(fighters::PlayerNo::Two, levels[1]);
    computer.follow(match_mode);
    if (match_mode) match_mode->set_on(match);
}

namespace {

// The ticks up to `t` with the match's look after every millisecond and the computer's moves,
// in the session's order; without match mode, the computer's own run.
void run_with_match(screens::Program& program, computer::Computer& computer,
                    match::Match& match, runtime::Ms t) {
    // With match mode on, each millisecond runs the ticks, then the match's look, then any
    // computer move due by then. This is the order `play` keeps, so a written script reaches the
    // same state the play did.
    if (!match.on()) {
        computer.run_until(t);
        return;
    }
    while (program.runtime.now() < t) {
        runtime::Ms at = program.runtime.now() + 1;
        program.run_until(at);
        match.look(at);
        if (auto due = computer.next_due(); due && *due <= at) computer.act(at);
    }
}

}  // namespace

PlayResult play(const std::vector<Event>& events, const Tampering& tampering,
                Bookkeeping bookkeeping, const ComputerSide& side) {
    screens::Program program;
    computer::Computer computer(program);
    match::Match match(program);
    // The side is applied before the watch is built. A change from `before_watch` is in place when
    // the watch is fitted; one from `after_watch` comes after it.
    side.apply(computer, &match);
    if (tampering.before_watch) tampering.before_watch(program);
    Invariants watch(program, side.plays_any() ? &computer : nullptr);
    if (side.match) watch.follow(match);
    if (tampering.after_watch) tampering.after_watch(program);
    PlayResult result;
    std::optional<ReachWatch> reach;
    // With `VerdictOnly`, `reach` stays empty and `state_hash` stays 0.
    if (bookkeeping == Bookkeeping::Full) reach.emplace(program, result.reach);
    runtime::Ms last_input = 0;

    for (const Event& event : events) {
        // The loop halts at the first fault, so the clock stays on the faulty millisecond.
        while (watch.ok() && program.runtime.now() < event.time) {
            runtime::Ms t = program.runtime.now() + 1;
            program.run_until(t);
            match.look(t);
            watch.after_millisecond();
            if (reach) reach->look();
            // A move due at or before `t` is made after that millisecond's ticks and the match's
            // look, and before any event stamped `t`. The watch then judges it as input.
            if (auto due = computer.next_due(); due && *due <= t && watch.ok()) {
                computer.act(t);
                watch.after_input();
            }
        }
        if (!watch.ok()) break;
        switch (event.kind) {
            case EventKind::Key:
            case EventKind::Click:
            case EventKind::Choose:
                deliver(program, computer, event, &match);
                // A Choose counts as a click.
                ++(event.kind == EventKind::Key ? result.figures.keys : result.figures.clicks);
                last_input = event.time;
                watch.after_input();
                break;
            case EventKind::Settle:
                // The spell is measured from the later of the two last inputs. For example, a
                // Settle at 9000 with the last key at 3000 and the computer's last input at 4000
                // is judged as a 5000 ms spell.
                ++result.figures.settles;
                // The computer's keys and clicks are input too.
                watch.after_quiet_spell(event.time -
                                        std::max(last_input, computer.last_input().value_or(0)));
                break;
        }
        if (!watch.ok()) break;
    }
    // After a fault this is the faulty millisecond, which may be earlier than the last event's
    // time.
    result.figures.simulated_ms = program.runtime.now();
    result.figures.checks = watch.checks();
    // Only the first fault is reported.
    if (!watch.ok()) result.fault = watch.faults().front();
    if (bookkeeping == Bookkeeping::Full) result.state_hash = state_hash(program, computer);
    return result;
}

std::vector<Event> session_events(const RunOptions& options, std::uint64_t session) {
    std::vector<Event> events =
        generate_session(mix_seed(options.seed, session), options.pace, options.session_ms);
    // XORing the seed with a fixed constant draws the match choices from a stream apart from the
    // events'.
    if (options.match) add_match_choices(events, mix_seed(options.seed ^ 0x6d61746368, session));
    return events;
}

ComputerSide session_computer(const RunOptions& options, std::uint64_t session) {
    // Its own stream, apart from the generator's, and a whole number a script can write.
    std::uint64_t seed = mix_seed(~options.seed, session) >> 1;
    // The shift clears the top bit, so the cast to `std::int64_t` is never negative.
    return ComputerSide{options.computer, std::int64_t(seed), options.match};
}

RunReport run(const RunOptions& options, const Tampering& tampering) {
    RunReport report;
    Fnv1a hash;
    // For example, 0.5 hours gives 1,800,000 ms. Sessions are played whole, so the total may
    // overshoot this.
    auto wanted = runtime::Ms(options.hours * 3'600'000.0);
    while (report.figures.simulated_ms < wanted) {
        // The count includes a session that ends in a fault.
        std::uint64_t session = report.sessions++;
        std::vector<Event> events = session_events(options, session);
        ComputerSide side = session_computer(options, session);
        PlayResult result = play(events, tampering, Bookkeeping::Full, side);
        report.figures += result.figures;
        report.reach += result.reach;
        hash.add(result.state_hash);
        if (result.fault) {
            std::ostringstream message;
            message << "seed " << options.seed << (options.pace == Pace::Burst ? " (burst)" : "")
                    << ", session " << session << ", " << result.fault->message();
            // The faulty session keeps its events and side so it can be written as a script. The
            // `break` leaves `last_session` at the last clean session.
            report.faults.push_back({session, *result.fault, events, side, message.str()});
            break;  // what follows a broken rule tells nothing new
        }
        report.last_session = std::move(events);
        report.last_computer = side;
    }
    report.state_hash = hash.value();
    return report;
}

namespace {

void write_expect(std::ostream& out, runtime::Ms time, const std::string& name,
                  const std::string& value) {
    out << time << " expect " << name;
    // An empty value writes the name alone.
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
    computer::Computer computer(program);
    match::Match match(program);
    const ComputerSide& side = options.computer;
    side.apply(computer, &match);
    // The seed goes into the final state's dump even when the computer plays nobody.
    if (side.plays_any() || side.seed != computer::Computer::kFirstSeed)
        out << "0 set ComputerSeed " << side.seed << '\n';
    if (side.match) out << "0 set MatchMode 1\n";
    if (side.plays_any()) {
        // Only the levels that differ from Person are written, as their integer values.
        for (int p : {0, 1})
            if (side.levels[std::size_t(p)] != computer::Level::Person)
                out << "0 set Computer" << p + 1 << ' ' << int(side.levels[std::size_t(p)]) << '\n';
    }
    runtime::Ms end = 0;
    for (const Event& event : events) {
        // Events after `until` are neither played nor written. The clock is still run on up to
        // `until` before the final state is dumped.
        if (options.until && event.time > *options.until) break;
        run_with_match(program, computer, match, event.time);
        deliver(program, computer, event, &match);
        write_script_line(out, event);
        // Standing is expected only when the computer plays nobody. When it plays, its fighters
        // may be mid-action at any quiet spell's end.
        if (event.kind == EventKind::Settle && program.shown_screen() == &program.battle &&
            !side.plays_any()) {
            write_expect(out, event.time, "P1Stand", "-1");
            write_expect(out, event.time, "P2Stand", "-1");
        }
        end = event.time;
    }
    if (options.until) end = *options.until;
    run_with_match(program, computer, match, end);
    if (!options.expect_final_state) return;
    out << "# The state the play ends in, name by name.\n";
    // Each name's value is expected at `end`, so the script passes only when the replay matches
    // exactly.
    for (const auto& [name, value] : scenario::Names(program, computer, &match).dump())
        write_expect(out, end, name, value);
}

}  // namespace reliability
