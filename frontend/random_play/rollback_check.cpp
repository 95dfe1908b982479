#include "frontend/random_play/rollback_check.h"

#include <algorithm>
#include <deque>
#include <sstream>

#include "frontend/random_play/dice.h"
#include "frontend/scenario/recording.h"
#include "movement/keyboard.h"
#include "runtime/keys.h"

namespace reliability {

namespace {

using fighters::PlayerNo;

// A person's hands on the session: random play's events, some of the players' keys held on
// the keyboard or a pad instead of pressed once, the pads coming and going and the key box's
// caret moved. Drawn from the seed alone, never from what the game does.
struct Hand {
    enum class Kind : std::uint8_t { Event, KeyHeld, KeyLetGo, Pad, PadPlugged, CaretMoved };
    runtime::Ms time = 0;
    Kind kind = Kind::Event;
    const Event* event = nullptr;  // Event
    runtime::KeyEvent key{};       // KeyHeld, KeyLetGo
    pads::PlayerInput pad{PlayerNo::One, pads::Action::Punch, pads::Edge::Press,
                          pads::Device::keyboard()};  // Pad
    bool connected = false;                           // PadPlugged, for pad.player
    std::uint64_t draw = 0;                           // CaretMoved: where, drawn
};

// Each player's pad: one device each, as a pad plugged in keeps its instance.
pads::Device pad_of(PlayerNo player) {
    return pads::Device::pad(10 + int(player));
}

std::vector<Hand> hands_of(const std::vector<Event>& events, std::uint64_t seed) {
    Dice dice(mix_seed(seed, 0x4a4e));
    std::vector<Hand> hands;
    hands.reserve(events.size() + events.size() / 2);
    std::array<bool, 2> plugged{};
    for (const Event& e : events) {
        const movement::Binding* binding = nullptr;
        std::optional<runtime::KeyEvent> key;
        if (e.kind == EventKind::Key) key = runtime::parse_key(e.name);
        if (key)
            for (const movement::Binding& b : movement::kGameKeys)
                if (b.code == key->code) binding = &b;
        const int way = binding ? int(dice.below(100)) : 100;
        if (way < 25) {
            // Held on the keyboard, repeating until let go.
            hands.push_back({.time = e.time, .kind = Hand::Kind::KeyHeld, .key = *key});
            hands.push_back({.time = e.time + dice.between(20, 1500),
                             .kind = Hand::Kind::KeyLetGo,
                             .key = *key});
        } else if (way < 45) {
            // The player's pad: pressed, and let go after a while (a held walk repeats).
            pads::PlayerInput press{binding->player, pads::action_of(binding->action),
                                    pads::Edge::Press, pad_of(binding->player)};
            pads::PlayerInput release = press;
            release.edge = pads::Edge::Release;
            hands.push_back({.time = e.time, .kind = Hand::Kind::Pad, .pad = press});
            hands.push_back(
                {.time = e.time + dice.between(10, 1200), .kind = Hand::Kind::Pad, .pad = release});
        } else {
            hands.push_back({.time = e.time, .kind = Hand::Kind::Event, .event = &e});
        }
        if (dice.chance(4))
            hands.push_back({.time = e.time, .kind = Hand::Kind::CaretMoved, .draw = dice.draw()});
        if (dice.chance(1)) {
            // A pad's Start or Back, or its picks on the select screen; or a pad comes or goes.
            const auto player = PlayerNo(dice.below(2));
            static constexpr std::array kOthers = {pads::Action::Start, pads::Action::Back,
                                                   pads::Action::WalkLeft, pads::Action::Kick};
            if (dice.chance(70)) {
                pads::PlayerInput press{player, dice.pick(kOthers), pads::Edge::Press,
                                        pad_of(player)};
                pads::PlayerInput release = press;
                release.edge = pads::Edge::Release;
                hands.push_back({.time = e.time, .kind = Hand::Kind::Pad, .pad = press});
                hands.push_back({.time = e.time + 1, .kind = Hand::Kind::Pad, .pad = release});
            } else {
                bool& on = plugged[std::size_t(player)];
                on = !on;
                Hand plug{.time = e.time, .kind = Hand::Kind::PadPlugged, .connected = on};
                plug.pad.player = player;
                hands.push_back(plug);
            }
        }
    }
    // In time order; what comes at one millisecond stays in the order drawn.
    std::stable_sort(hands.begin(), hands.end(),
                     [](const Hand& a, const Hand& b) { return a.time < b.time; });
    return hands;
}

// Random play's order within a millisecond: its ticks, the computer's moves and the held
// keys' repeats, then the hands' input of that millisecond (as play() and the scripts have
// it).
class Player {
public:
    Player(const std::vector<Event>& events, const ComputerSide& side, std::uint64_t seed)
        : hands_(hands_of(events, seed)) {
        side.apply(session_.computer());
    }
    // The input at time 0; a listener attached before it hears everything.
    void start() { deliver_hands_at(0); }

    session::Session& session() { return session_; }
    runtime::Ms now() const { return session_.now(); }
    runtime::Ms end() const { return hands_.empty() ? 0 : hands_.back().time; }

    // On to the next millisecond. True when anything but a counted change may have changed
    // the state: the computer moved, a held key repeated or input came.
    bool step() {
        runtime::Ms t = now() + 1;
        bool moved = false;
        if (auto due = session_.computer().next_due(); due && *due <= t) moved = true;
        if (auto due = session_.held().next_due(); due && *due <= t) moved = true;
        session_.run_until(t);
        return deliver_hands_at(t) || moved;
    }
    // The game was put back to `t`, whose input it had had: the next comes after it.
    void went_back_to(runtime::Ms t) {
        next_ = std::size_t(
            std::upper_bound(hands_.begin(), hands_.end(), t,
                             [](runtime::Ms at, const Hand& h) { return at < h.time; }) -
            hands_.begin());
    }

private:
    bool deliver_hands_at(runtime::Ms t) {
        bool any = false;
        for (; next_ < hands_.size() && hands_[next_].time <= t; any = true)
            deliver(hands_[next_++]);
        return any;
    }

    void deliver(const Hand& hand) {
        screens::Program& program = session_.program();
        runtime::TextBox& box = program.battle.KeyDownText;
        switch (hand.kind) {
            case Hand::Kind::Event: {
                runtime::Screen* shown = program.shown_screen();
                if (!shown) return;
                const Event& e = *hand.event;
                if (e.kind == EventKind::Key) {
                    if (auto key = runtime::parse_key(e.name)) session_.key(*key);
                } else if (e.kind == EventKind::Click) {
                    if (runtime::Element* element = shown->element(e.name))
                        session_.click(*element);
                }
                return;
            }
            case Hand::Kind::KeyHeld:
                // As the key box has it: the key-down, then the key typed where the caret is.
                if (session_.keyboard_key_down(box, hand.key, session::KeyOrigin::Press) &&
                    hand.key.typed)
                    type(box, hand.key.typed);
                return;
            case Hand::Kind::KeyLetGo:
                session_.keyboard_key_up(hand.key.code);
                return;
            case Hand::Kind::Pad:
                session_.player_input(hand.pad);
                return;
            case Hand::Kind::PadPlugged:
                if (!hand.connected)  // a pad that goes lets go of what it held first
                    for (pads::Action action : {pads::Action::WalkLeft, pads::Action::WalkRight})
                        session_.player_input({hand.pad.player, action, pads::Edge::Release,
                                               pad_of(hand.pad.player)});
                session_.pad(hand.pad.player, hand.connected);
                return;
            case Hand::Kind::CaretMoved: {
                const std::uint64_t room = box.text().size() + 1;
                const std::size_t caret = std::size_t(hand.draw % room);
                const std::size_t anchor =
                    hand.draw % 3 == 0 ? std::size_t((hand.draw >> 32) % room) : caret;
                session_.caret_moved(box, caret, anchor);
                return;
            }
        }
    }

    void type(runtime::TextBox& box, char typed) {
        session::Session::Caret caret = session_.caret_of(box);
        const std::size_t low = std::min(caret.caret, caret.anchor);
        const std::size_t high = std::max(caret.caret, caret.anchor);
        if (session_.edit(box, low, high - low, std::string_view(&typed, 1)))
            session_.caret_moved(box, low + 1, low + 1);
    }

    std::vector<Hand> hands_;
    session::Session session_;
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
    std::uint64_t of(const session::Session& session) {
        std::uint64_t count = session.program().runtime.changes().count();
        if (stale_ || count != count_) {
            Rest rest;
            session.describe(rest);
            rest_ = rest.value();
            count_ = count;
            stale_ = false;
        }
        runtime::StateDigest clockwork;
        clockwork.number("Rest", {}, std::int64_t(rest_));
        session.describe_clockwork(clockwork);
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
                                             const ComputerSide& side, std::uint64_t seed,
                                             runtime::Ms t) {
    Player straight(events, side, seed);
    straight.start();
    while (straight.now() < t) straight.step();
    return deep_state_lines(straight.session());
}

Divergence diverged(Player& rolled, const std::vector<Event>& events, const ComputerSide& side,
                    std::uint64_t seed, runtime::Ms restored, runtime::Ms rolled_back_at) {
    Divergence d;
    d.at = rolled.now();
    d.restored = restored;
    d.rolled_back_at = rolled_back_at;
    runtime::StateLines::Lines now = deep_state_lines(rolled.session());
    runtime::StateLines::Lines then = straight_state_at(events, side, seed, d.at);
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

runtime::StateLines::Lines deep_state_lines(const session::Session& session) {
    runtime::StateLines lines(&session.program().runtime.pictures());
    session.describe(lines);
    return lines.take();
}

std::uint64_t deep_state_hash(const session::Session& session) {
    runtime::StateDigest digest;
    session.describe(digest);
    return digest.value();
}

std::string rollback_script(const std::vector<Event>& events, const ComputerSide& side,
                            const RollbackOptions& options, runtime::Ms until,
                            const std::string& heading) {
    std::ostringstream out;
    std::istringstream lines(heading);
    for (std::string line; std::getline(lines, line);) out << "# " << line << '\n';
    Player straight(events, side, options.seed);
    {
        scenario::Recording recording(straight.session(), out);
        straight.start();
        while (straight.now() < until) straight.step();
        recording.finish();
    }
    return out.str();
}

RollbackResult check_rollback(const std::vector<Event>& events, const ComputerSide& side,
                              const RollbackOptions& options, const Restorer& restore) {
    RollbackResult result;
    RollbackFigures& figures = result.figures;
    if (events.empty()) return result;
    Player play(events, side, options.seed);
    play.start();
    session::Session& session = play.session();
    Dice dice(options.seed);
    DeepDigest digest;
    auto hash = [&] { return digest.of(session); };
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
        session::Snapshot snapshot;
    };
    std::deque<Kept> kept;
    std::vector<session::Snapshot> spare;
    auto keep = [&](runtime::Ms at) {
        session::Snapshot snapshot;
        if (!spare.empty()) {
            snapshot = std::move(spare.back());
            spare.pop_back();
        }
        session.save(snapshot);
        kept.push_back({at, std::move(snapshot)});
        ++figures.snapshots;
    };

    slot(0) = hash();
    keep(0);
    runtime::Ms next_snapshot = dice.between(1, int(options.snapshot_gap));
    runtime::Ms next_rollback = dice.between(1, int(options.rollback_gap));
    const runtime::Ms end = play.end();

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
            session.program().runtime.scheduler().forget_quiet();
            ++figures.cold_rollbacks;
        }
        if (restore)
            restore(session, back.snapshot);
        else
            session.restore(back.snapshot);
        digest.stale();
        play.went_back_to(back.at);
        auto later = std::find_if(kept.begin(), kept.end(),
                                  [&back](const Kept& k) { return k.at > back.at; });
        for (;;) {
            ++figures.comparisons;
            if (hash() != slot(play.now())) {
                result.divergence = diverged(play, events, side, options.seed, back.at, t);
                figures.simulated_ms = t;
                return result;
            }
            if (play.now() == t) break;
            step();
            ++figures.replayed_ms;
            // The snapshots taken the first time are taken again, of the state gone back to.
            if (later != kept.end() && later->at == play.now()) {
                session.save(later->snapshot);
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
                                                 side,    rollback,           message.str()};
            break;
        }
        report.last_session = std::move(events);
        report.last_computer = side;
        report.last_rollback = rollback;
    }
    return report;
}

}  // namespace reliability
