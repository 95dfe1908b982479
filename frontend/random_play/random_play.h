// Plays events on a fresh program one millisecond at a time with the invariants watched,
// runs whole seeds of random play as sessions of a few minutes each, and writes what was
// played as a scenario script that brawlbo2-scenario replays identically.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "frontend/random_play/coverage.h"
#include "frontend/random_play/events.h"
#include "frontend/random_play/generator.h"
#include "frontend/random_play/invariants.h"

namespace reliability {

struct Figures {
    runtime::Ms simulated_ms = 0;
    std::uint64_t keys = 0;
    std::uint64_t clicks = 0;
    std::uint64_t settles = 0;  // quiet spells judged
    std::uint64_t checks = 0;   // single invariant checks

    std::uint64_t inputs() const { return keys + clicks; }
    Figures& operator+=(const Figures& other);
};

// The computer's part in a play: the level it plays each fighter at from time 0 (a person:
// the generated keys play that fighter) and the seed of its choices; and whether match mode
// is on from time 0, so that every fight is a match's round.
struct ComputerSide {
    std::array<computer::Level, 2> levels{computer::Level::Person, computer::Level::Person};
    std::int64_t seed = computer::Computer::kFirstSeed;
    bool match = false;

    bool plays_any() const {
        return levels[0] != computer::Level::Person || levels[1] != computer::Level::Person;
    }
    // Sets a fresh program's computer (and match) up for this play.
    void apply(computer::Computer& computer, match::Match* match = nullptr) const;
};

struct PlayResult {
    Figures figures;
    Reach reach;
    std::optional<Fault> fault;  // the first broken rule; play stops there
    std::uint64_t state_hash = 0;
};

// Changes to a program before or after the watch is fitted: tests plant faults with them to
// see the watch catch them.
struct Tampering {
    std::function<void(screens::Program&)> before_watch;
    std::function<void(screens::Program&)> after_watch;
};

// What play keeps besides the rules' verdict: the reach figures and the final state's hash,
// or nothing (the fuzzer, which runs many short plays and needs only the verdict).
enum class Bookkeeping : std::uint8_t { Full, VerdictOnly };

// Plays the events (in time order) on a fresh program, stepping the clock one millisecond
// at a time and checking every rule after each millisecond, each input and each quiet spell.
// The computer plays the fighters `side` gives it, its input coming after the ticks of its
// millisecond and before that millisecond's events.
PlayResult play(const std::vector<Event>& events, const Tampering& tampering = {},
                Bookkeeping bookkeeping = Bookkeeping::Full, const ComputerSide& side = {});

struct RunOptions {
    std::uint64_t seed = 1;
    double hours = 1.0;  // simulated
    Pace pace = Pace::Human;
    runtime::Ms session_ms = 10 * 60'000;
    // The fighters the computer plays in every session (each session seeds it afresh).
    std::array<computer::Level, 2> computer{computer::Level::Person, computer::Level::Person};
    // Match mode on in every session, the winner's banner answered after quiet spells.
    bool match = false;
};

struct SessionFault {
    std::uint64_t session = 0;
    Fault fault;
    std::vector<Event> events;  // the whole session's play
    ComputerSide computer;
    std::string message;  // names the seed, the session, the time and the rule
};

struct RunReport {
    Figures figures;
    Reach reach;
    std::uint64_t sessions = 0;
    std::vector<SessionFault> faults;
    std::uint64_t state_hash = 0;  // of every session's final state, in order
    std::vector<Event> last_session;
    ComputerSide last_computer;
};

// The play of session `session` of a seed: the same everywhere, every time.
std::vector<Event> session_events(const RunOptions& options, std::uint64_t session);
// The computer's part in that session.
ComputerSide session_computer(const RunOptions& options, std::uint64_t session);

// Sessions of random play until `hours` are simulated, or up to the first broken rule.
RunReport run(const RunOptions& options, const Tampering& tampering = {});

// Writes events as a scenario script, up to and including `until` (all when nullopt).
// After each quiet spell on the battle screen it expects both fighters to stand (unless the
// computer plays); after the last event, with `expect_final_state`, it expects every name's
// value as the play left it, so the script passes only if the game replays it exactly. With a
// computer side the script starts by setting its seed (unless it is the first) and its levels
// at time 0.
struct ScriptOptions {
    std::string heading;  // comment lines at the top
    std::optional<runtime::Ms> until;
    bool expect_final_state = true;
    ComputerSide computer;
};
void write_scenario(std::ostream& out, const std::vector<Event>& events,
                    const ScriptOptions& options);

}  // namespace reliability
