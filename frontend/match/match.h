// Match mode, an addition around the game that is off until a player turns it on. The fight
// itself has no end; in a match, the moment a health runs out (0 or less) the round is a KO:
// the other player wins it, or nobody when both run out in the same millisecond (a draw). The
// fight then holds for a while, the fighters' own timers going on (the loser's fall plays
// out) while no game key reaches them, and the next round starts from the fight's setup with
// the same pair, by the very steps "Done" takes. The first to win two rounds wins the match;
// the fight then holds until a player chooses: a rematch (the same pair, from 0-0) or back to
// the select screen ("Back"). Whenever the select screen shows, the match starts over with the
// next fight.
//
// The match never touches a rule: it reads the health and starts fights as "Done" does, and
// the session drops the players' game keys while it holds. It looks at the fight after the
// ticks of every millisecond, before any input of that millisecond. No Qt.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "fighters/roster.h"
#include "runtime/snapshot.h"
#include "screens/program.h"

namespace match {

enum class Phase : std::uint8_t {
    Fighting,  // a round is on
    Knockout,  // a round has ended; the next starts when the hold is over
    Over,      // a player has won the match; waiting for the winner's banner's choice
};
std::string_view phase_name(Phase phase);

// The winner's banner's two choices.
enum class Choice : std::uint8_t { Rematch, Select };
std::string_view choice_name(Choice choice);
std::optional<Choice> choice_named(std::string_view name);

// Rounds a player must win to win the match.
inline constexpr int kRoundsToWin = 2;
// How long the fight holds after a KO before the next round: long enough for the loser's
// whole fall (2000 ms) and a look at the score.
inline constexpr runtime::Ms kKnockoutHoldMs = 3000;

class Match {
public:
    explicit Match(screens::Program& program) : program_(program) {}
    Match(const Match&) = delete;
    Match& operator=(const Match&) = delete;

    bool on() const { return state_.on; }
    // Turns match mode on or off at the program's present moment. On with the battle screen
    // shown, a match starts at once from a fresh fight, as "Done" starts one; on the select
    // screen, with the next fight. Off, the fight simply goes on, endless as ever.
    void set_on(bool on);

    Phase phase() const { return state_.phase; }
    // The round on now (or just ended), from 1.
    int round() const { return state_.round; }
    // Rounds won so far in this match.
    int wins(fighters::PlayerNo player) const { return state_.wins[std::size_t(player)]; }
    // Who won the round that ended last; nothing for a draw, or before any round ended.
    std::optional<fighters::PlayerNo> round_winner() const { return state_.round_winner; }
    // Whether the round that ended last was a draw (both healths ran out in one millisecond).
    bool draw() const { return state_.draw; }
    // Who won the match, once it is over.
    std::optional<fighters::PlayerNo> winner() const;
    // Whether the players' game keys are held off: after a KO and while the winner's banner
    // shows.
    bool holds() const { return state_.on && state_.phase != Phase::Fighting; }

    // When the match next looks at the fight: every millisecond while it is on.
    std::optional<runtime::Ms> next_look() const;
    // When the match next does something by itself: the next round at the end of a KO's hold.
    std::optional<runtime::Ms> next_due() const;
    // The match's look after every tick of `now`: a KO when a health has run out, the next
    // round when a KO's hold is over, and a match started over while the select screen shows.
    void look(runtime::Ms now);
    // The choice on the winner's banner. Nothing (false) unless the match is over and its
    // battle screen shows.
    bool choose(Choice choice);

    // The match's state (runtime/snapshot.h): on or off, the phase, the round, the wins, the
    // last round's result, the end of a KO's hold and the last millisecond looked at.
    struct State {
        bool on = false;
        Phase phase = Phase::Fighting;
        int round = 1;
        std::array<int, 2> wins{};
        std::optional<fighters::PlayerNo> round_winner;
        bool draw = false;
        runtime::Ms hold_until = 0;
        runtime::Ms looked = 0;
        friend bool operator==(const State&, const State&) = default;
    };
    void save(State& into) const { into = state_; }
    void restore(const State& state) { state_ = state; }
    // Match.On, .Phase, .Round, .Wins1, .Wins2, .RoundWinner, .Draw, .HoldUntil, .Looked.
    void describe(runtime::StateVisitor& visitor) const;

private:
    void start_over();
    void knockout(bool one_out, bool two_out, runtime::Ms now);

    screens::Program& program_;
    State state_;
};

}  // namespace match
