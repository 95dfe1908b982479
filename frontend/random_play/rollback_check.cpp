#include "frontend/random_play/rollback_check.h"

#include <algorithm>
#include <deque>
#include <sstream>

#include "frontend/random_play/dice.h"

namespace reliability {

namespace {

// Random play's order within a millisecond: its ticks, the computer's moves, then the events
// of that millisecond (as play() and the scripts have it).
class Player {
public:
    Player(const std::vector<Event>& events, const ComputerSide& side)
        : events_(events), computer_(program_) {
        side.apply(computer_);
        deliver_events_at(0);
    }

    screens::Program& program() { return program_; }
    computer::Computer& computer() { return computer_; }
    runtime::Ms now() const { return program_.runtime.now(); }

    // On to the next millisecond. True when the computer moved or input came.
    bool step() {
        runtime::Ms t = now() + 1;
        program_.run_until(t);
        bool moved = false;
        if (auto due = computer_.next_due(); due && *due <= t) {
            computer_.act(t);
            moved = true;
        }
        return deliver_events_at(t) || moved;
    }
    // The game was put back to `t`, whose events it had had: the next ones come after it.
    void went_back_to(runtime::Ms t) {
        next_ = std::size_t(
            std::upper_bound(events_.begin(), events_.end(), t,
                             [](runtime::Ms at, const Event& e) { return at < e.time; }) -
            events_.begin());
    }

private:
    bool deliver_events_at(runtime::Ms t) {
        bool any = false;
        for (; next_ < events_.size() && events_[next_].time <= t; any = true)
            deliver(program_, computer_, events_[next_++]);
        return any;
    }

    const std::vector<Event>& events_;
    screens::Program program_;
    computer::Computer computer_;
    std::size_t next_ = 0;
};

// The digest compared every millisecond. The clockwork (runtime/snapshot.h) is read every
// millisecond; the rest changes only through a counted change, a move of the computer or
// input, so it is read again only after one of those (or a restore) and its digest kept
// meanwhile. Each part is a digest of the state of the moment, however it was reached.
class DeepDigest {
public:
    // Something other than a counted change may have changed the rest.
    void stale() { stale_ = true; }
    std::uint64_t of(const screens::Program& program, const computer::Computer& computer) {
        std::uint64_t count = program.runtime.changes().count();
        if (stale_ || count != count_) {
            Rest rest;
            computer::describe(program, computer, rest);
            rest_ = rest.value();
            count_ = count;
            stale_ = false;
        }
        runtime::StateDigest clockwork;
        clockwork.number("Rest", {}, std::int64_t(rest_));
        computer::describe_clockwork(program, computer, clockwork);
        return clockwork.value();
    }

private:
    // Everything but the clockwork.
    class Rest : public runtime::StateDigest {
    public:
        void clockwork(std::string_view, std::string_view, std::int64_t) override {}
    };

    std::uint64_t rest_ = 0;
    std::uint64_t count_ = 0;
    bool stale_ = true;
};

// The same play straight on from the start to `t`, never going back.
runtime::StateLines::Lines straight_state_at(const std::vector<Event>& events,
                                             const ComputerSide& side, runtime::Ms t) {
    Player straight(events, side);
    while (straight.now() < t) straight.step();
    return deep_state_lines(straight.program(), straight.computer());
}

Divergence diverged(Player& rolled, const std::vector<Event>& events, const ComputerSide& side,
                    runtime::Ms restored, runtime::Ms rolled_back_at) {
    Divergence d;
    d.at = rolled.now();
    d.restored = restored;
    d.rolled_back_at = rolled_back_at;
    runtime::StateLines::Lines now = deep_state_lines(rolled.program(), rolled.computer());
    runtime::StateLines::Lines then = straight_state_at(events, side, d.at);
    if (auto at = runtime::first_difference(then, now)) {
        auto line = [at](const runtime::StateLines::Lines& lines) {
            return *at < lines.size() ? lines[*at] : std::pair<std::string, std::string>{"", ""};
        };
        auto [name, straight] = line(then);
        auto [rolled_name, rolled_value] = line(now);
        d.field = name == rolled_name ? name : name + " (after going back: " + rolled_name + ")";
        d.straight = straight;
        d.rolled = rolled_value;
    } else {
        d.field = "(no field: the digests differ, every line is alike)";
    }
    return d;
}

}  // namespace

std::string Divergence::message() const {
    std::ostringstream out;
    out << "at " << at << " ms, after going back from " << rolled_back_at << " ms to " << restored
        << " ms: " << field << " is " << (rolled.empty() ? "\"\"" : rolled) << ", not "
        << (straight.empty() ? "\"\"" : straight);
    return out.str();
}

RollbackFigures& RollbackFigures::operator+=(const RollbackFigures& other) {
    simulated_ms += other.simulated_ms;
    replayed_ms += other.replayed_ms;
    rollbacks += other.rollbacks;
    cold_rollbacks += other.cold_rollbacks;
    snapshots += other.snapshots;
    comparisons += other.comparisons;
    return *this;
}

runtime::StateLines::Lines deep_state_lines(const screens::Program& program,
                                            const computer::Computer& computer) {
    runtime::StateLines lines(&program.runtime.pictures());
    computer::describe(program, computer, lines);
    return lines.take();
}

std::uint64_t deep_state_hash(const screens::Program& program, const computer::Computer& computer) {
    runtime::StateDigest digest;
    computer::describe(program, computer, digest);
    return digest.value();
}

RollbackResult check_rollback(const std::vector<Event>& events, const ComputerSide& side,
                              const RollbackOptions& options, const Restorer& restore) {
    RollbackResult result;
    RollbackFigures& figures = result.figures;
    if (events.empty()) return result;
    Player play(events, side);
    screens::Program& program = play.program();
    computer::Computer& computer = play.computer();
    Dice dice(options.seed);
    DeepDigest digest;
    auto hash = [&] { return digest.of(program, computer); };
    auto step = [&] {
        if (play.step()) digest.stale();
    };

    // The first time's digest of each of the last `deepest` + 1 milliseconds.
    std::vector<std::uint64_t> first_time(std::size_t(options.deepest) + 1);
    auto slot = [&](runtime::Ms t) -> std::uint64_t& {
        return first_time[std::size_t(t % runtime::Ms(first_time.size()))];
    };
    // The snapshots of the last `deepest` ms, oldest first, and spare ones to save into.
    struct Kept {
        runtime::Ms at;
        computer::GameSnapshot snapshot;
    };
    std::deque<Kept> kept;
    std::vector<computer::GameSnapshot> spare;
    auto keep = [&](runtime::Ms at) {
        computer::GameSnapshot snapshot;
        if (!spare.empty()) {
            snapshot = std::move(spare.back());
            spare.pop_back();
        }
        computer::save(program, computer, snapshot);
        kept.push_back({at, std::move(snapshot)});
        ++figures.snapshots;
    };

    slot(0) = hash();
    keep(0);
    runtime::Ms next_snapshot = dice.between(1, int(options.snapshot_gap));
    runtime::Ms next_rollback = dice.between(1, int(options.rollback_gap));
    const runtime::Ms end = events.back().time;

    while (play.now() < end) {
        step();
        const runtime::Ms t = play.now();
        slot(t) = hash();
        while (!kept.empty() && kept.front().at < t - options.deepest) {
            spare.push_back(std::move(kept.front().snapshot));
            kept.pop_front();
        }
        if (t >= next_snapshot) {
            keep(t);
            next_snapshot = t + dice.between(1, int(options.snapshot_gap));
        }
        if (t < next_rollback) continue;
        next_rollback = t + dice.between(1, int(options.rollback_gap));

        // Back k ms, to the last snapshot taken by then, and on again to t.
        const runtime::Ms d = options.deepest;
        runtime::Ms k = runtime::Ms(dice.below(std::uint64_t(d) + 1)) *
                        runtime::Ms(dice.below(std::uint64_t(d) + 1)) / std::max<runtime::Ms>(d, 1);
        auto after =
            std::upper_bound(kept.begin(), kept.end(), t - k,
                             [](runtime::Ms at, const Kept& kept) { return at < kept.at; });
        Kept& back = after == kept.begin() ? kept.front() : *std::prev(after);
        ++figures.rollbacks;
        if (dice.chance(options.cold_percent)) {
            program.runtime.scheduler().forget_quiet();
            ++figures.cold_rollbacks;
        }
        if (restore)
            restore(program, computer, back.snapshot);
        else
            computer::restore(program, computer, back.snapshot);
        digest.stale();
        play.went_back_to(back.at);
        auto later = std::find_if(kept.begin(), kept.end(),
                                  [&back](const Kept& k) { return k.at > back.at; });
        for (;;) {
            ++figures.comparisons;
            if (hash() != slot(play.now())) {
                result.divergence = diverged(play, events, side, back.at, t);
                figures.simulated_ms = t;
                return result;
            }
            if (play.now() == t) break;
            step();
            ++figures.replayed_ms;
            // The snapshots taken the first time are taken again, of the state gone back to.
            if (later != kept.end() && later->at == play.now()) {
                computer::save(program, computer, later->snapshot);
                ++later;
            }
        }
    }
    figures.simulated_ms = end;
    return result;
}

RollbackReport run_rollback(const RunOptions& options, const Restorer& restore) {
    RollbackReport report;
    auto wanted = runtime::Ms(options.hours * 3'600'000.0);
    while (report.figures.simulated_ms < wanted) {
        std::uint64_t session = report.sessions++;
        std::vector<Event> events = session_events(options, session);
        ComputerSide side = session_computer(options, session);
        RollbackOptions rollback{.seed = mix_seed(options.seed ^ 0x5eed, session)};
        RollbackResult result = check_rollback(events, side, rollback, restore);
        report.figures += result.figures;
        if (result.divergence) {
            std::ostringstream message;
            message << "seed " << options.seed << (options.pace == Pace::Burst ? " (burst)" : "")
                    << ", session " << session << ", " << result.divergence->message();
            report.fault = RollbackReport::Fault{session, *result.divergence, std::move(events),
                                                 side, message.str()};
            break;
        }
        report.last_session = std::move(events);
        report.last_computer = side;
    }
    return report;
}

}  // namespace reliability
