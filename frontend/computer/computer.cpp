/*
 * Drives each player the computer plays. For each such player it keeps a due moment. When that
 * moment comes, act_for checks which screen is shown: on the battle screen it gives the Brain a
 * look at the fight and a Hands callback that presses that player's keys into the key box; on the
 * select screen the Picker clicks elements. run_until interleaves the program's own time with
 * these actions. save, restore and describe carry the per-player state together with the shared
 * seed, the empty-bar clock and the last-input moment.
 */
#include "frontend/computer/computer.h"

#include <algorithm>
#include <stdexcept>

#include "movement/keyboard.h"

namespace computer {

using fighters::PlayerNo;
using runtime::Ms;

Computer::Computer(screens::Program& program) : program_(program), sight_(program) {
    // Each player's Chance gets its own stream, derived from this seed by stream_seed, so the two
    // players draw differently from one seed.
    set_seed(kFirstSeed);
}

void Computer::set_level(PlayerNo player, Level level) {
    Player& p = players_[index(player)];
    p.level = level;
    // Clearing the seen screen makes the next act_for treat the current screen as new and restart
    // the brain or picker on it.
    p.screen_seen = nullptr;  // looks afresh at whatever screen is shown
    p.due = program_.runtime.now() + 1;
    // Switching to Person keeps the old brain, but next_due and act skip Person players, so it is
    // not used.
    if (level != Level::Person) p.brain = Brain(player, style_of(level));
    bar_empty_since_.reset();
}

bool Computer::locks_out(int code) const {
    auto binding = movement::game_key(code);
    // A key code is locked out only when it is a game key bound to a player the computer plays.
    return binding && plays(binding->player);
}

void Computer::set_seed(std::int64_t seed) {
    seed_ = seed;
    for (PlayerNo p : {PlayerNo::One, PlayerNo::Two})
        players_[index(p)].chance = Chance(stream_seed(std::uint64_t(seed), int(p)));
}

std::optional<Ms> Computer::next_due() const {
    std::optional<Ms> next;
    for (const Player& p : players_)
        if (p.level != Level::Person && (!next || p.due < *next)) next = p.due;
    return next;
}

void Computer::act(Ms now) {
    for (PlayerNo p : {PlayerNo::One, PlayerNo::Two}) {
        const Player& player = players_[index(p)];
        if (player.level != Level::Person && player.due <= now) act_for(p, now);
    }
}

void Computer::act_for(PlayerNo player, Ms now) {
    Player& p = players_[index(player)];
    runtime::Screen* shown = program_.shown_screen();
    bool battle = shown == &program_.battle;
    bool select = shown == &program_.select;
    // Restarting only on a change of screen keeps the brain's memory across calls while the same
    // screen stays up.
    if (shown != p.screen_seen) {
        p.screen_seen = shown;
        if (battle) p.brain.restart(now);
        if (select) p.picker.restart(now, p.chance);
    }
    if (battle && match_ && match_->holds()) {
        // The match holds the fight: nothing to press; a fresh look when the next round starts.
        p.brain.restart(now);
        if (player == PlayerNo::One && demo()) host_demo(now);
        p.due = now + Picker::kLookMs;
    } else if (battle) {
        // The lambda captures `now`, so last_input_ records the moment of this act.
        Hands hands = [this, player, now](movement::Action action) {
            int code = movement::key_for(player, action);
            last_input_ = now;
            program_.press_into_key_box({code, false, runtime::typed_character(code, false)});
        };
        p.brain.act(sight_.look(now), p.chance, hands);
        if (player == PlayerNo::One && demo()) host_demo(now);
        // Kept at least one ms ahead of now, so run_until never acts twice at the same moment.
        p.due = std::max(p.brain.next_due(), now + 1);
    } else if (select) {
        p.picker.act(now, program_.select, player == PlayerNo::One && demo(), p.chance,
                     [this](runtime::Element& element) { click(element); });
        p.due = std::max(p.picker.next_due(), now + 1);
    } else {
        p.due = now + Picker::kLookMs;
    }
}

void Computer::host_demo(Ms now) {
    // A demo's fight has no end either; once a bar has been empty a while, the computer
    // goes back to the select screen, where both computers pick a new pair.
    if (match_ && match_->on()) {
        // A match ends by itself; once its winner's banner has shown a while, a new pair.
        if (match_->phase() != match::Phase::Over) {
            bar_empty_since_.reset();
            return;
        }
        if (!bar_empty_since_) bar_empty_since_ = now;
        // For example, with the clock started at 5000, a look at 5000 + kDemoRoundOverMs - 1 still
        // waits, and the next look after that chooses Select.
        if (now - *bar_empty_since_ < kDemoRoundOverMs) return;
        bar_empty_since_.reset();
        last_input_ = now;
        match_->choose(match::Choice::Select);
        return;
    }
    const fighters::BattleForm& b = program_.battle;
    // Both bars non-empty means the fight goes on, and the empty-bar clock starts over.
    if (b.Player1HealthBar.width() > 0 && b.Player2HealthBar.width() > 0) {
        bar_empty_since_.reset();
        return;
    }
    if (!bar_empty_since_) bar_empty_since_ = now;
    if (now - *bar_empty_since_ < kDemoRoundOverMs) return;
    bar_empty_since_.reset();
    click(program_.battle.Command1);
}

void Computer::click(runtime::Element& element) {
    last_input_ = program_.runtime.now();
    element.screen().click(element);
}

void Computer::run_until(Ms t) {
    while (auto due = next_due()) {
        if (*due > t) break;
        // A due moment already past is acted on at the runtime's current time, because program
        // time does not go back.
        Ms at = std::max(*due, program_.runtime.now());
        program_.run_until(at);
        act(at);
    }
    // Runs on to t even when no action falls due before it.
    program_.run_until(t);
}

void Computer::save(Snapshot& into) const {
    for (std::size_t i = 0; i < players_.size(); ++i) {
        into.players_[i] = players_[i];
        into.screens_seen_[i] = program_.runtime.place_of(players_[i].screen_seen);
    }
    into.seed_ = seed_;
    into.bar_empty_since_ = bar_empty_since_;
    into.last_input_ = last_input_;
}

void Computer::restore(const Snapshot& snapshot) {
    const auto& screens = program_.runtime.screens();
    // Every place is checked before any state changes, so a rejected snapshot leaves this computer
    // as it was.
    for (int seen : snapshot.screens_seen_)
        if (seen < -1 || seen >= int(screens.size()))
            throw std::invalid_argument("the snapshot is of a game built otherwise");
    for (std::size_t i = 0; i < players_.size(); ++i) {
        int seen = snapshot.screens_seen_[i];
        players_[i] = snapshot.players_[i];
        // A negative place stands for no screen seen.
        players_[i].screen_seen = seen < 0 ? nullptr : screens[std::size_t(seen)];
    }
    seed_ = snapshot.seed_;
    bar_empty_since_ = snapshot.bar_empty_since_;
    last_input_ = snapshot.last_input_;
}

void Computer::describe(runtime::StateVisitor& visitor) const {
    static constexpr std::array<std::array<std::string_view, 4>, 2> kObjects = {{
        {"Computer1", "Computer1.Chance", "Computer1.Brain", "Computer1.Picker"},
        {"Computer2", "Computer2.Chance", "Computer2.Brain", "Computer2.Picker"},
    }};
    for (std::size_t i = 0; i < players_.size(); ++i) {
        const Player& p = players_[i];
        const auto& [object, chance, brain, picker] = kObjects[i];
        visitor.number(object, "Level", int(p.level));
        visitor.number(object, "Due", p.due);
        visitor.text(object, "ScreenSeen",
                     p.screen_seen ? std::string_view(p.screen_seen->name()) : "none");
        p.chance.describe(visitor, chance);
        p.brain.describe(visitor, brain);
        p.picker.describe(visitor, picker);
    }
    visitor.number("Computer", "Seed", seed_);
    visitor.moment("Computer", "BarEmptySince", bar_empty_since_);
    visitor.moment("Computer", "LastInput", last_input_);
}

}  // namespace computer
