/*
 * Runs match mode as a small state machine over State. look() runs each millisecond: it reads both
 * healths on the battle screen, moves Fighting to Knockout or Over, and moves Knockout back to
 * Fighting when the hold ends. knockout() scores a round, start_over() clears the score but keeps
 * on and the last look, and choose() ends the Over phase. The match acts on the game only through
 * start_fight and a click on the battle screen's Command1.
 */
#include "frontend/match/match.h"

namespace match {

using fighters::PlayerNo;
using runtime::Ms;

std::string_view phase_name(Phase phase) {
    switch (phase) {
        case Phase::Fighting:
            return "Fighting";
        case Phase::Knockout:
            return "KO";
        case Phase::Over:
            return "Over";
    }
    // Reached only by a value outside the three enumerators, which falls back to "Fighting".
    return "Fighting";
}

std::string_view choice_name(Choice choice) {
    // Any choice other than Rematch is named "Select".
    return choice == Choice::Rematch ? "Rematch" : "Select";
}

std::optional<Choice> choice_named(std::string_view name) {
    for (Choice c : {Choice::Rematch, Choice::Select})
        if (name == choice_name(c)) return c;
    return std::nullopt;
}

std::optional<PlayerNo> Match::winner() const {
    if (!state_.on || state_.phase != Phase::Over) return std::nullopt;
    return state_.round_winner;
}

void Match::set_on(bool on) {
    // Asking for the state it already has does nothing, so a match that is on is not reset; a real
    // switch clears all of State, so off then on starts again at round 1, 0-0.
    if (on == state_.on) return;
    const Ms now = program_.runtime.now();
    state_ = State{};
    state_.on = on;
    state_.looked = now;
    // A match starts from a fresh fight, never halfway through one.
    if (on && program_.shown_screen() == &program_.battle) program_.start_fight();
}

std::optional<Ms> Match::next_look() const {
    if (!state_.on) return std::nullopt;
    // One millisecond after the last look: while on, a look is due every millisecond.
    return state_.looked + 1;
}

std::optional<Ms> Match::next_due() const {
    if (!state_.on || state_.phase != Phase::Knockout) return std::nullopt;
    return state_.hold_until;
}

void Match::start_over() {
    // The look time is kept so next_look stays one after the last look though the score is
    // cleared.
    const Ms looked = state_.looked;
    state_ = State{};
    state_.on = true;
    state_.looked = looked;
}

void Match::look(Ms now) {
    if (!state_.on) return;
    state_.looked = now;
    const fighters::BattleForm& b = program_.battle;
    if (program_.shown_screen() != &b) {
        // The select screen: the next fight starts a new match.
        if (state_ != State{true, Phase::Fighting, 1, {}, {}, false, 0, now}) start_over();
        return;
    }
    switch (state_.phase) {
        case Phase::Fighting: {
            // A health of 0 or below counts as out; both out in the same look makes a draw.
            const bool one_out = b.P1HealthInt <= 0;
            const bool two_out = b.P2HealthInt <= 0;
            if (one_out || two_out) knockout(one_out, two_out, now);
            return;
        }
        case Phase::Knockout:
            // Before hold_until the fight runs on with the players' keys held off; at hold_until
            // or later the next round starts.
            if (now < state_.hold_until) return;
            // The next round, from the fight's setup with the same pair, as "Done" starts it.
            ++state_.round;
            state_.phase = Phase::Fighting;
            program_.start_fight();
            return;
        case Phase::Over:
            return;
    }
}

void Match::knockout(bool one_out, bool two_out, Ms now) {
    state_.draw = one_out && two_out;
    state_.round_winner.reset();
    if (!state_.draw) {
        // With only one player out, the other is the winner.
        PlayerNo winner = one_out ? PlayerNo::Two : PlayerNo::One;
        state_.round_winner = winner;
        // After a 1-0 lead, a second win makes 2 >= 2 and the phase goes straight to Over with no
        // hold time set; a draw scores nobody and always holds.
        if (++state_.wins[std::size_t(winner)] >= kRoundsToWin) {
            state_.phase = Phase::Over;
            return;
        }
    }
    state_.phase = Phase::Knockout;
    state_.hold_until = now + kKnockoutHoldMs;
}

bool Match::choose(Choice choice) {
    if (!state_.on || state_.phase != Phase::Over) return false;
    if (program_.shown_screen() != &program_.battle) return false;
    // start_over runs first, so a rematch begins 0-0 at round 1 in the Fighting phase.
    start_over();
    if (choice == Choice::Rematch)
        program_.start_fight();
    else
        program_.battle.click(program_.battle.Command1);  // "Back"
    return true;
}

void Match::describe(runtime::StateVisitor& visitor) const {
    visitor.flag("Match", "On", state_.on);
    visitor.number("Match", "Phase", int(state_.phase));
    visitor.number("Match", "Round", state_.round);
    visitor.number("Match", "Wins1", state_.wins[0]);
    visitor.number("Match", "Wins2", state_.wins[1]);
    // 0 stands for no winner (a draw, or no round ended yet); otherwise the player's number plus
    // one.
    visitor.number("Match", "RoundWinner",
                   state_.round_winner ? int(*state_.round_winner) + 1 : 0);
    visitor.flag("Match", "Draw", state_.draw);
    visitor.number("Match", "HoldUntil", state_.hold_until);
    visitor.number("Match", "Looked", state_.looked);
}

}  // namespace match
