/*
 * Tallies what random play reached: ReachWatch::look samples the battle screen and adds one
 * millisecond to each Reach counter whose condition holds, plus one to the total ms. Reach values
 * from several runs can be summed with +=, then describe turns each counter into a share of ms.
 */
#include "frontend/random_play/coverage.h"

#include <cstdio>

#include "frontend/random_play/invariants.h"

namespace reliability {

using fighters::Character;
using fighters::PlayerNo;

// Sums every counter, the pose table cell by cell, so the shares in describe stay true for the
// combined runs.
Reach& Reach::operator+=(const Reach& other) {
    for (std::size_t c = 0; c < pose_ms.size(); ++c)
        for (std::size_t p = 0; p < pose_ms[c].size(); ++p) pose_ms[c][p] += other.pose_ms[c][p];
    battles_shown += other.battles_shown;
    hidden_action_ms += other.hidden_action_ms;
    foreign_frame_ms += other.foreign_frame_ms;
    sides_swapped_ms += other.sides_swapped_ms;
    out_of_health_ms += other.out_of_health_ms;
    keys_elsewhere_ms += other.keys_elsewhere_ms;
    both_busy_ms += other.both_busy_ms;
    ms += other.ms;
    return *this;
}

// Counts table cells with any time at all, so the result is between 0 and kPoses times
// kCharacterCount.
int Reach::poses_reached() const {
    int reached = 0;
    for (const auto& poses : pose_ms)
        for (std::uint64_t t : poses) reached += t > 0;
    return reached;
}

std::vector<std::string> Reach::poses_unreached() const {
    std::vector<std::string> names;
    for (Character c : fighters::kAllCharacters)
        for (int p = 0; p < kPoses; ++p)
            if (pose_ms[std::size_t(c)][std::size_t(p)] == 0)
                names.push_back(std::string(fighters::info(c).name) + " " +
                                std::string(fighters::pose_name(fighters::Pose(p))));
    return names;
}

std::vector<std::string> Reach::describe() const {
    // A part as a percentage of ms with two decimals, e.g. 250 of 1000 gives "25.00%"; with ms at
    // 0 it gives "0.00%" rather than dividing by zero.
    auto share = [this](std::uint64_t part) {
        char text[32];
        std::snprintf(text, sizeof text, "%.2f%%", ms ? 100.0 * double(part) / double(ms) : 0.0);
        return std::string(text);
    };
    std::vector<std::string> lines;
    lines.push_back("poses reached     " + std::to_string(poses_reached()) + " of " +
                    std::to_string(kPoses * fighters::kCharacterCount) +
                    " (every pose of every character)");
    lines.push_back("fights set up     " + std::to_string(battles_shown) + " by Done");
    lines.push_back("time spent        " + share(hidden_action_ms) +
                    " choosing while an action runs, " + share(foreign_frame_ms) +
                    " on another character's frame, " + share(sides_swapped_ms) +
                    " sides swapped,");
    lines.push_back("                  " + share(out_of_health_ms) + " out of health, " +
                    share(keys_elsewhere_ms) + " focus off the key box, " + share(both_busy_ms) +
                    " both fighters busy");
    return lines;
}

// The action timers are gathered once here, and any_action_running checks only those.
ReachWatch::ReachWatch(screens::Program& program, Reach& reach)
    : program_(program),
      reach_(reach),
      action_timers_(battle_timers(program.battle, fighters::Runs::ForAnAction)) {}

bool ReachWatch::any_action_running() const {
    for (const runtime::Timer* timer : action_timers_)
        if (timer->enabled()) return true;
    return false;
}

void ReachWatch::look() {
    fighters::BattleForm& b = program_.battle;
    bool battle_shown = program_.shown_screen() == &b;
    // Counts only the step from hidden to shown; since battle_was_shown_ starts true, a battle
    // already shown at the first look is not counted.
    reach_.battles_shown += battle_shown && !battle_was_shown_;
    battle_was_shown_ = battle_shown;
    ++reach_.ms;

    int busy = 0;
    bool out_of_health = false;
    for (PlayerNo p : fighters::kPlayers) {
        const fighters::Shown& shown = b.shown(b.side(p).fighter.picture());
        // Time goes to the character whose sheet is shown, which may differ from the side's own
        // character; that mismatch, or an unknown frame, is also counted as foreign.
        if (shown.known) ++reach_.pose_ms[std::size_t(shown.who)][std::size_t(shown.pose())];
        reach_.foreign_frame_ms += !shown.known || int(shown.who) != b.side(p).character;
        out_of_health = out_of_health || b.side(p).health <= 0;
        busy += !shown.standing();
    }
    reach_.both_busy_ms += busy == 2;
    reach_.out_of_health_ms += out_of_health;
    reach_.sides_swapped_ms += b.Player1.left() > b.Player2.left();
    reach_.keys_elsewhere_ms += battle_shown && b.focus() != &b.KeyDownText;
    // Counts time when the battle screen is hidden but one of its action timers is still enabled.
    reach_.hidden_action_ms += !battle_shown && any_action_running();
}

}  // namespace reliability
