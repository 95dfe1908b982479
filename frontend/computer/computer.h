// The computer players: for each player, whether the computer plays that fighter and at which
// level, and the seeded random source of its choices. The computer acts only through the
// game's own inputs, as a person does: the player's keys pressed into the key box and clicks
// on the select screen, at moments it chooses on the game's virtual clock. It reads only what
// the screens show.
//
// Its input comes between milliseconds like all input: after every tick of its millisecond,
// player 1's computer first, then player 2's, then any other input of that millisecond (a
// script's lines, a person's keys). So a script with the same seed and the same lines plays
// the same fight again, to the millisecond.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "frontend/computer/brain.h"
#include "frontend/computer/chance.h"
#include "frontend/computer/level.h"
#include "frontend/computer/picker.h"
#include "frontend/computer/sight.h"
#include "frontend/match/match.h"
#include "screens/program.h"

namespace computer {

class Computer {
public:
    // The seed a script starts with.
    static constexpr std::int64_t kFirstSeed = 1;

    explicit Computer(screens::Program& program);
    Computer(const Computer&) = delete;
    Computer& operator=(const Computer&) = delete;

    Level level(fighters::PlayerNo player) const { return players_[index(player)].level; }
    // From now on the computer plays the player at `level` (or leaves it to a person); a new
    // level starts afresh, looking at the screen from the next millisecond.
    void set_level(fighters::PlayerNo player, Level level);
    // The live game's F1 and F2: off, easy, normal, hard, off.
    void cycle_level(fighters::PlayerNo player) { set_level(player, next_level(level(player))); }

    // Does the computer play this player? Every path of a person's input asks this one
    // question: while it is true, the person's own keys for that player do nothing.
    bool plays(fighters::PlayerNo player) const { return level(player) != Level::Person; }
    // A key a person pressed that is a game key of a player the computer plays.
    bool locks_out(int code) const;
    // The computer plays both fighters: a demo.
    bool demo() const { return plays(fighters::PlayerNo::One) && plays(fighters::PlayerNo::Two); }

    std::int64_t seed() const { return seed_; }
    // Restarts both players' random choices from `seed`.
    void set_seed(std::int64_t seed);

    // When the computer next wants to look at the screen or press something; nothing while
    // it plays nobody.
    std::optional<runtime::Ms> next_due() const;
    // Everything due at `now` (the game's clock, after every tick of that millisecond).
    void act(runtime::Ms now);
    // Runs the game up to `t` with the computer's input at its moments: every tick and every
    // move of the computer in time order. Without a computer player, simply the ticks.
    void run_until(runtime::Ms t);

    // The match the computer plays in match mode: it presses nothing while the match holds
    // the fight, and in a demo it leaves the winner's banner for the select screen, where both
    // computers pick a new pair. Without one (or with match mode off) it plays the endless
    // fight. `match` must outlive the computer or be let go first (nullptr).
    void follow(match::Match* match) { match_ = match; }

    // When the computer last pressed a key or clicked, if it has.
    std::optional<runtime::Ms> last_input() const { return last_input_; }

    // In a demo, how long a fight goes on after a health bar has run out (in match mode: how
    // long the winner's banner shows) before the computer goes back to the select screen for
    // a new pair.
    static constexpr int kDemoRoundOverMs = 3000;

private:
    struct Player {
        explicit Player(fighters::PlayerNo p) : brain(p, kStyles[0]), picker(p) {}
        Level level = Level::Person;
        Chance chance;
        Brain brain;
        Picker picker;
        const runtime::Screen* screen_seen = nullptr;  // the screen it looked at last
        runtime::Ms due = 0;
    };

public:
    // The computer players' state (runtime/snapshot.h): for each player the level, the random
    // source, the brain and the picker whole, what it looked at last and when it is next due;
    // the seed, the demo's empty bar and the last input. The screen each player looked at
    // last is kept by its place, so a snapshot restores into any program built alike.
    class Snapshot {
    private:
        friend class Computer;
        std::array<Player, 2> players_{Player(fighters::PlayerNo::One),
                                       Player(fighters::PlayerNo::Two)};
        std::array<int, 2> screens_seen_{-1, -1};
        std::int64_t seed_ = kFirstSeed;
        std::optional<runtime::Ms> bar_empty_since_;
        std::optional<runtime::Ms> last_input_;
    };
    void save(Snapshot& into) const;
    // Puts every player back as saved; presses and clicks nothing.
    void restore(const Snapshot& snapshot);
    // Computer1.Level, .Due and .ScreenSeen, then Computer1.Chance, Computer1.Brain and
    // Computer1.Picker field by field; the same for player 2; then Computer.Seed,
    // Computer.BarEmptySince and Computer.LastInput.
    void describe(runtime::StateVisitor& visitor) const;

private:
    static std::size_t index(fighters::PlayerNo p) { return std::size_t(p); }
    void act_for(fighters::PlayerNo player, runtime::Ms now);
    void host_demo(runtime::Ms now);
    void click(runtime::Element& element);

    screens::Program& program_;
    Sight sight_;
    std::array<Player, 2> players_{Player(fighters::PlayerNo::One),
                                   Player(fighters::PlayerNo::Two)};
    std::int64_t seed_ = kFirstSeed;
    std::optional<runtime::Ms> bar_empty_since_;  // a demo's fight has run out of health
    std::optional<runtime::Ms> last_input_;
    match::Match* match_ = nullptr;
};

}  // namespace computer
