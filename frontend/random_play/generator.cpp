#include "frontend/random_play/generator.h"

#include <array>

namespace reliability {

namespace {

using Gesture = Generator::Gesture;
using Temper = Generator::Temper;

struct GestureWeight {
    Gesture gesture;
    int human;
    int burst;
};

// How often each gesture comes. In a mixed session a trip to the select screen comes every
// ten seconds or so and a quiet spell every fifteen; a brawl makes no trips and only now and
// then comes back from a stray "Back".
constexpr std::array<GestureWeight, 11> kGestureWeights = {{
    {Gesture::Tap, 40, 10},
    {Gesture::BothAtOnce, 12, 14},
    {Gesture::Mash, 6, 30},
    {Gesture::HeldKey, 8, 18},
    {Gesture::CloseIn, 4, 4},
    {Gesture::StrayKey, 8, 6},
    {Gesture::TabAndSpace, 2, 2},
    {Gesture::Click, 16, 12},
    {Gesture::RoundTrip, 4, 5},
    {Gesture::ComeBack, 3, 3},
    {Gesture::QuietSpell, 3, 3},
}};
constexpr GestureWeight kBrawlRoundTrip = {Gesture::RoundTrip, 0, 0};
constexpr GestureWeight kBrawlComeBack = {Gesture::ComeBack, 1, 1};

// A player's keys by how often they are pressed: walking most, blocking least (a block
// holds the fighter still for up to two seconds).
enum class Move : std::uint8_t { Walk, Punch, Kick, Block };
constexpr std::array<Move, 8> kMoves = {Move::Walk,  Move::Walk, Move::Walk, Move::Punch,
                                        Move::Punch, Move::Kick, Move::Kick, Move::Block};

}  // namespace

Generator::Generator(std::uint64_t seed, Pace pace) : dice_(seed), pace_(pace) {
    temper_ = dice_.chance(40) ? Temper::Brawl : Temper::Mixed;
    forward_percent_ = temper_ == Temper::Brawl ? dice_.between(70, 90) : dice_.between(45, 70);
}

Generator::Gesture Generator::pick_gesture() {
    auto weight = [this](GestureWeight w) {
        if (temper_ == Temper::Brawl && w.gesture == Gesture::RoundTrip) w = kBrawlRoundTrip;
        if (temper_ == Temper::Brawl && w.gesture == Gesture::ComeBack) w = kBrawlComeBack;
        return pace_ == Pace::Human ? w.human : w.burst;
    };
    int total = 0;
    for (const GestureWeight& w : kGestureWeights) total += weight(w);
    int roll = int(dice_.below(std::uint64_t(total)));
    for (const GestureWeight& w : kGestureWeights) {
        roll -= weight(w);
        if (roll < 0) return w.gesture;
    }
    return Gesture::Tap;
}

int Generator::gap(int human_low, int human_high, int burst_low, int burst_high) {
    return pace_ == Pace::Human ? dice_.between(human_low, human_high)
                                : dice_.between(burst_low, burst_high);
}

// The pause before a gesture: a person reacts within a tenth of a second to half a second
// and more; a masher hardly stops.
runtime::Ms Generator::pause() {
    if (pace_ == Pace::Burst) return dice_.between(0, 40);
    return dice_.chance(50) ? dice_.between(20, 150) : dice_.between(150, 700);
}

// A walk key, more often toward the other fighter's start place (player 1's Right, player
// 2's A), so fighters close in and blows land; once they swap sides that walks them apart.
names::KeyName Generator::walk_key(int player) {
    const names::PlayerKeys& keys = names::player_keys_of(player);
    bool forward = dice_.chance(forward_percent_);
    if (player == 0) return forward ? keys.walk_right : keys.walk_left;
    return forward ? keys.walk_left : keys.walk_right;
}

// Shift held now and then, where the key has a Shift name (the arrows type nothing).
std::string_view Generator::shifted_now_and_then(names::KeyName key) {
    if (key.shifted.empty() || !dice_.chance(15)) return key.plain;
    return key.shifted;
}

std::string_view Generator::player_key(int player) {
    const names::PlayerKeys& keys = names::player_keys_of(player);
    switch (dice_.pick(kMoves)) {
        case Move::Walk:
            return shifted_now_and_then(walk_key(player));
        case Move::Punch:
            return shifted_now_and_then(keys.punch);
        case Move::Kick:
            return shifted_now_and_then(keys.kick);
        case Move::Block:
            return shifted_now_and_then(keys.block);
    }
    return keys.punch.plain;
}

void Generator::add_gesture(std::vector<Event>& out) {
    now_ += pause();
    switch (pick_gesture()) {
        case Gesture::Tap:
            key(out, any_player_key());
            return;
        case Gesture::BothAtOnce:
            both_at_once(out);
            return;
        case Gesture::Mash:
            mash(out);
            return;
        case Gesture::HeldKey:
            held_key(out);
            return;
        case Gesture::CloseIn:
            close_in(out);
            return;
        case Gesture::StrayKey:
            key(out, dice_.pick(names::other_keys()));
            return;
        case Gesture::TabAndSpace:
            tab_and_space(out);
            return;
        case Gesture::Click:
            click_something(out);
            return;
        case Gesture::RoundTrip:
            round_trip(out);
            return;
        case Gesture::ComeBack:
            picks_and_done(out);
            return;
        case Gesture::QuietSpell:
            quiet_spell(out);
            return;
    }
}

// Both players press within a few milliseconds, often in the same one.
void Generator::both_at_once(std::vector<Event>& out) {
    int presses = dice_.between(2, 4);
    int player = int(dice_.below(2));
    for (int i = 0; i < presses; ++i) {
        if (i > 0) now_ += gap(0, 15, 0, 5);
        key(out, player_key(player));
        player = 1 - player;
    }
}

// Keys of both players hammered as fast as fingers go, with a stray key now and then.
void Generator::mash(std::vector<Event>& out) {
    int presses = dice_.between(5, 25);
    for (int i = 0; i < presses; ++i) {
        if (i > 0) now_ += gap(0, 45, 0, 20);
        if (dice_.chance(8))
            key(out, dice_.pick(names::other_keys()));
        else
            key(out, any_player_key());
    }
}

// A key held down: the press, the keyboard's repeat delay, then a repeat every ~33 ms. The
// other player keeps playing meanwhile, and so, now and then, does the one holding.
void Generator::held_key(std::vector<Event>& out) {
    int player = int(dice_.below(2));
    std::string_view held =
        dice_.chance(40) ? shifted_now_and_then(walk_key(player)) : player_key(player);
    if (dice_.chance(10)) held = dice_.pick(names::other_keys());
    key(out, held);
    runtime::Ms press = now_ + dice_.between(250, 500);
    int repeats = dice_.between(5, 60);
    for (int i = 0; i < repeats; ++i) {
        now_ = press;
        key(out, held);
        runtime::Ms next = press + dice_.between(30, 36);
        if (dice_.chance(10)) {
            now_ = press + dice_.between(0, 29);  // before the next repeat, so times stay in order
            key(out, dice_.chance(70) ? player_key(1 - player) : player_key(player));
        }
        press = next;
    }
}

// Both players hold their walk keys toward each other (as they started) for a second or two,
// each at its own keyboard repeat, so the fight comes within reach.
void Generator::close_in(std::vector<Event>& out) {
    std::array<runtime::Ms, 2> next{now_, now_ + dice_.between(0, 200)};
    runtime::Ms until = now_ + dice_.between(800, 2500);
    for (;;) {
        int player = next[0] <= next[1] ? 0 : 1;
        if (next[std::size_t(player)] > until) return;
        now_ = next[std::size_t(player)];
        const names::PlayerKeys& keys = names::player_keys_of(player);
        key(out, player == 0 ? keys.walk_right.plain : keys.walk_left.plain);
        next[std::size_t(player)] += dice_.between(30, 36);
    }
}

// Tab walks the focus off the key box; Space then presses whatever button has it. A brawl
// clicks back into the key box instead, as "Back" and "Command3" lie one and two Tabs away.
void Generator::tab_and_space(std::vector<Event>& out) {
    int tabs = dice_.between(1, 3);
    for (int i = 0; i < tabs; ++i) {
        if (i > 0) now_ += gap(50, 300, 5, 40);
        key(out, names::kTab);
    }
    if (temper_ == Temper::Brawl) {
        now_ += gap(200, 1500, 50, 500);
        click(out, names::kKeyBox);
    } else if (dice_.chance(50)) {
        now_ += gap(50, 300, 5, 40);
        key(out, names::kSpace);
    }
}

// Clicks anywhere: mostly back into the key box, often a button or a portrait (which does
// nothing unless its screen is shown). A brawl never clicks "Back" or "Command3", so its
// fighters stay on their sides and fight on until health runs out.
void Generator::click_something(std::vector<Event>& out) {
    bool brawl = temper_ == Temper::Brawl;
    int roll = int(dice_.below(100));
    if (roll < 35 || (brawl && roll >= 45 && roll < 55)) {
        click(out, names::kKeyBox);
    } else if (roll < 45) {
        click(out, dice_.pick(names::kIndicators));
    } else if (roll < 50) {
        click(out, names::kCommand3);
        jump_in(out);
    } else if (roll < 55) {
        click(out, names::kBack);
    } else if (roll < 65) {
        click(out, names::kDone);
    } else {
        click(out, dice_.pick(names::portraits(dice_.chance(50) ? fighters::PlayerNo::One
                                                                : fighters::PlayerNo::Two)));
    }
}

// To the select screen in the middle of an action and back: a key, "Back" before the action
// is over, the picks and "Done".
void Generator::round_trip(std::vector<Event>& out) {
    key(out, any_player_key());
    if (dice_.chance(40)) {
        now_ += gap(0, 60, 0, 10);
        key(out, any_player_key());
    }
    now_ += gap(0, 250, 0, 80);
    click(out, names::kBack);
    picks_and_done(out);
}

// Both players pick (sometimes more than once), a wait for the ready check, "Done"; now and
// then "Done" is clicked too early as well. On the battle screen none of it does anything.
void Generator::picks_and_done(std::vector<Event>& out) {
    int extra_picks = dice_.between(0, 2);
    bool player1_first = dice_.chance(50);
    for (int i = 0; i < 2 + extra_picks; ++i) {
        now_ += gap(60, 700, 10, 150);
        bool player1 = i < 2 ? (i == 0) == player1_first : dice_.chance(50);
        click(out, dice_.pick(names::portraits(player1 ? fighters::PlayerNo::One
                                                       : fighters::PlayerNo::Two)));
    }
    if (dice_.chance(10)) {
        now_ += dice_.between(0, 60);
        click(out, names::kDone);
    }
    now_ += dice_.between(100, 600);  // the ready check runs every 100 ms
    click(out, names::kDone);
    jump_in(out);
}

// Players eager for the new fight, or for the swapped sides, press at once and fast: their
// first moves race the checks that turn the fighters to face each other.
void Generator::jump_in(std::vector<Event>& out) {
    if (!dice_.chance(70)) return;
    runtime::Ms rush_until = now_ + dice_.between(30, 60);
    now_ += dice_.between(0, 3);
    while (now_ < rush_until) {
        key(out, any_player_key());
        now_ += dice_.between(0, 4);
    }
    mash(out);
}

void Generator::quiet_spell(std::vector<Event>& out) {
    now_ += kQuietSpellMs + dice_.between(0, 500);
    out.push_back({now_, EventKind::Settle, {}});
}

std::vector<Event> generate_session(std::uint64_t seed, Pace pace, runtime::Ms length) {
    Generator generator(seed, pace);
    std::vector<Event> events;
    while (generator.now() < length) generator.add_gesture(events);
    events.push_back({generator.now() + kQuietSpellMs, EventKind::Settle, {}});
    return events;
}

}  // namespace reliability
