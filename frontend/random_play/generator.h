// Random play: two people at one keyboard and a mouse. Gestures follow one another after
// short pauses: single presses, both players at once, mashing, held keys that repeat every
// ~33 ms, stray keys, Tab and Space, clicks on every button, portrait and the key box, trips
// to the select screen in the middle of an action, and quiet spells after which the game
// must have settled. The play depends on the seed alone, never on what the game does, so it
// replays anywhere as a plain script.
#pragma once

#include <cstdint>
#include <vector>

#include "frontend/random_play/dice.h"
#include "frontend/random_play/events.h"

namespace reliability {

enum class Pace : std::uint8_t {
    Human,  // a few gestures a second, with some mashing and holding
    Burst,  // mostly mashing and held keys, hardly a pause
};

class Generator {
public:
    enum class Gesture : std::uint8_t {
        Tap,          // one key of one player
        BothAtOnce,   // both players within a few milliseconds
        Mash,         // keys of both hammered
        HeldKey,      // one key held down, repeating
        CloseIn,      // both walk toward each other
        StrayKey,     // a key that is nobody's
        TabAndSpace,  // the focus moved off the key box, maybe a button pressed
        Click,        // a click anywhere
        RoundTrip,    // "Back" mid-action, picks, "Done"
        ComeBack,     // picks and "Done" (nothing on the battle screen)
        QuietSpell,   // hands off; the game must settle
    };
    // Each session has its own temper: most mix fighting with trips to the select screen;
    // brawls stay in one fight, so the fighters close in and health runs out.
    enum class Temper : std::uint8_t { Mixed, Brawl };

    Generator(std::uint64_t seed, Pace pace);

    // Appends the next gesture, after its pause, to `out`.
    void add_gesture(std::vector<Event>& out);
    // The time of the last event written.
    runtime::Ms now() const { return now_; }

private:
    Gesture pick_gesture();
    runtime::Ms pause();
    int gap(int human_low, int human_high, int burst_low, int burst_high);

    std::string_view player_key(int player);
    std::string_view any_player_key() { return player_key(int(dice_.below(2))); }
    names::KeyName walk_key(int player);
    std::string_view shifted_now_and_then(names::KeyName key);

    void key(std::vector<Event>& out, std::string_view name) {
        out.push_back({now_, EventKind::Key, name});
    }
    void click(std::vector<Event>& out, std::string_view name) {
        out.push_back({now_, EventKind::Click, name});
    }

    void both_at_once(std::vector<Event>& out);
    void mash(std::vector<Event>& out);
    void held_key(std::vector<Event>& out);
    void close_in(std::vector<Event>& out);
    void tab_and_space(std::vector<Event>& out);
    void click_something(std::vector<Event>& out);
    void round_trip(std::vector<Event>& out);
    void picks_and_done(std::vector<Event>& out);
    void jump_in(std::vector<Event>& out);
    void quiet_spell(std::vector<Event>& out);

    Dice dice_;
    Pace pace_;
    Temper temper_;
    int forward_percent_;  // of walk presses, those toward the other fighter's start place
    runtime::Ms now_ = 0;
};

// One session's play: gestures until `length`, then a last quiet spell.
std::vector<Event> generate_session(std::uint64_t seed, Pace pace, runtime::Ms length);

}  // namespace reliability
