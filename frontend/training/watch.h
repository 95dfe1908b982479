// The training view's record of the last few seconds of a fight: every game key that reached
// the game, what each fighter did, and the judgement of every blow at its hit frame, each at
// its moment on the game's clock.
//
// The watch looks on without taking part. It wraps the handlers it needs to see: the key
// box's key-down (every key a person, a pad or the computer presses goes through it), the
// four attack timers' ticks (a blow is judged inside the tick that shows the hit frame) and
// `testtimer`'s tick, the last of every millisecond's ticks, to see what each fighter shows
// once the millisecond's ticks have run. Each wrapper calls the game's own handler and looks
// at the state before and after; nothing in the game changes, and the game's handlers are
// put back when the watch goes. The judgement is read from what the blow changed: 200 health
// lost is a clean hit, 50 a blocked one; a blow that cost nothing hit if the defender reeled
// or was pushed (a defender out of health), was blocked if the defender held its guard
// within reach, and missed otherwise.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "fighters/battle_form.h"
#include "frontend/training/advantage.h"
#include "movement/keyboard.h"
#include "screens/program.h"

namespace training {

enum class Result : std::uint8_t { Hit, Blocked, Miss };
// "hit", "blocked" or "miss".
const char* result_name(Result result);

struct Judgement {
    runtime::Ms at = 0;
    fighters::PlayerNo attacker = fighters::PlayerNo::One;
    fighters::Attack attack = fighters::Attack::Punch;
    Result result = Result::Miss;
    int damage = 0;  // health the defender lost
    int x = 0;       // twips along the stage: where the blow was judged
    // Who can act first afterwards, read once the blow's millisecond has run.
    std::optional<Advantage> advantage = std::nullopt;
};

// "On hit: player 1 acts first, by 300 ms", "On block: player 2 acts first, by 150 ms",
// "After a miss: both act at once"; nothing without an advantage.
std::string advantage_text(const Judgement& j);

// A game key that reached the game.
struct Press {
    runtime::Ms at = 0;
    fighters::PlayerNo player = fighters::PlayerNo::One;
    movement::Action action = movement::Action::Punch;
    bool repeat = false;  // a held key's repeat
};

// What a fighter does, as its reading says; standing and swaying is nothing.
using Activity = fighters::Activity;
const char* activity_name(Activity activity);

// One stretch of one activity. `to` is open while it goes on.
struct Stretch {
    runtime::Ms from = 0;
    std::optional<runtime::Ms> to;
    Activity activity = Activity::None;
};

class Watch {
public:
    // How far back the watch keeps what happened.
    static constexpr runtime::Ms kHistoryMs = 3000;

    // `repeating` says whether the key the game is handed now is a held key's repeat.
    Watch(screens::Program& program, std::function<bool()> repeating);
    ~Watch();
    Watch(const Watch&) = delete;
    Watch& operator=(const Watch&) = delete;

    // Looks at both fighters now (the front end does before it shows the record) and forgets
    // what lies further back than kHistoryMs.
    void look(runtime::Ms now);

    // Forgets everything recorded: the game went back in time (a saved state restored).
    void forget_all();
    // Forgets what happened at `t` and after: the game went back to `t` and plays on from
    // there again (online, when the other side's inputs came late), recording it anew.
    void forget_from(runtime::Ms t);

    const std::deque<Press>& presses() const { return presses_; }
    const std::deque<Judgement>& judgements() const { return judgements_; }
    const std::deque<Stretch>& stretches(fighters::PlayerNo player) const {
        return stretches_[std::size_t(player)];
    }
    // Moves on whenever anything new is recorded.
    std::uint64_t version() const { return version_; }

    // What a fighter does while it shows its frame now.
    static Activity activity_of(fighters::BattleForm& b, fighters::PlayerNo player);

private:
    struct Wrapped {
        runtime::Timer* timer;
        std::function<void()> handler;
    };
    void wrap_attack(fighters::PlayerNo player, fighters::Attack attack);
    void judge(fighters::PlayerNo attacker, fighters::Attack attack,
               const std::function<void()>& tick);
    void key_down(const runtime::KeyEvent& key);
    void record(fighters::PlayerNo player, Activity activity, runtime::Ms at);
    void forget_before(runtime::Ms t);

    screens::Program& program_;
    std::function<bool()> repeating_;
    std::vector<Wrapped> wrapped_;
    std::function<void(const runtime::KeyEvent&)> key_handler_;
    std::deque<Press> presses_;
    std::deque<Judgement> judgements_;
    std::array<std::deque<Stretch>, 2> stretches_;
    std::uint64_t version_ = 0;
    bool advantage_due_ = false;  // the last judgement's advantage is read at the next look
};

}  // namespace training
