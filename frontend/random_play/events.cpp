/*
 * Builds the catalogue of key and element names that random play may use, turns raw fuzzer bytes
 * into timed events, adds winner's-banner choices after each quiet spell, and delivers events to
 * the shown screen or prints them as script lines. Each catalogue function fills a function-local
 * static on its first call and returns a span into it, and names made at run time are stored
 * through kept so the views stay valid for the whole run. all_keys and all_clicks are built from
 * player_keys, other_keys and portraits, so a first call to them fills those tables first.
 * events_from_bytes indexes into the catalogue, and deliver and write_script_line switch on the
 * event kind.
 */
#include "frontend/random_play/events.h"

#include <deque>
#include <iterator>
#include <ostream>
#include <string>

#include "frontend/random_play/dice.h"
#include "movement/keyboard.h"
#include "runtime/keys.h"
#include "screens/select_form.h"

namespace reliability {

namespace names {

namespace {

// Appends each list in argument order through a fold over the comma operator, so the result keeps
// that order; for all_keys that is the player keys, then the other keys, then Tab.
template <typename... Lists>
std::vector<std::string_view> joined(const Lists&... lists) {
    std::vector<std::string_view> all;
    (all.insert(all.end(), std::begin(lists), std::end(lists)), ...);
    return all;
}

// Names made once and kept for the whole run, so string_views of them stay valid.
std::string_view kept(std::string name) {
    // A deque rather than a vector, because emplace_back on a deque never moves the elements
    // already stored, so views handed out earlier stay valid as more names are added.
    static std::deque<std::string> names;
    return names.emplace_back(std::move(name));
}

}  // namespace

// The table for both players is built on the first call only; `player` is used as an index with no
// check, so it must be 0 or 1.
const PlayerKeys& player_keys_of(int player) {
    static const std::array<PlayerKeys, 2> keys = [] {
        auto name_of = [](fighters::PlayerNo p, movement::Action action) {
            int code = movement::key_for(p, action);
            // A key gets a Shift name only when it types a character and its code is at least 'A',
            // so digits and other codes below 'A' get no Shift name even when they type something.
            bool types_capital = runtime::typed_character(code, true) != 0 && code >= 'A';
            return KeyName{kept(runtime::key_name(code)),
                           types_capital ? kept(runtime::key_name(code, true)) : ""};
        };
        std::array<PlayerKeys, 2> all{};
        for (fighters::PlayerNo p : {fighters::PlayerNo::One, fighters::PlayerNo::Two}) {
            using movement::Action;
            all[std::size_t(p)] = {name_of(p, Action::WalkLeft), name_of(p, Action::WalkRight),
                                   name_of(p, Action::Punch), name_of(p, Action::Kick),
                                   name_of(p, Action::Block)};
        }
        return all;
    }();
    return keys[std::size_t(player)];
}

std::span<const std::string_view> other_keys() {
    static const std::vector<std::string_view> keys = [] {
        std::vector<std::string_view> all;
        // Letters for which is_game_key holds are skipped here; every digit is kept.
        for (char letter = 'A'; letter <= 'Z'; ++letter)
            if (!movement::is_game_key(letter)) all.push_back(kept(std::string(1, letter)));
        for (char digit = '0'; digit <= '9'; ++digit) all.push_back(kept(std::string(1, digit)));
        // String literals have static storage, so these need no kept copy.
        for (std::string_view name : {"Space", "Enter", "Escape", "Up", "Down"})
            all.push_back(name);
        // Shift names come only for those of these letters that are no game key, made the same way
        // player_keys_of makes them.
        for (char letter : {'B', 'Q', 'Z', 'E', 'M'})
            if (!movement::is_game_key(letter))
                all.push_back(kept(runtime::key_name(letter, true)));
        return all;
    }();
    return keys;
}

std::span<const std::string_view> portraits(fighters::PlayerNo player) {
    // One list per player, in the order of kAllCharacters, with names from
    // SelectForm::portrait_name.
    static const std::array<std::vector<std::string_view>, 2> names = [] {
        std::array<std::vector<std::string_view>, 2> all;
        for (fighters::PlayerNo p : {fighters::PlayerNo::One, fighters::PlayerNo::Two})
            for (fighters::Character c : fighters::kAllCharacters)
                all[std::size_t(p)].push_back(kept(screens::SelectForm::portrait_name(p, c)));
        return all;
    }();
    return names[std::size_t(player)];
}

// Player 0 comes first, and each key adds its plain name, then its Shift name when it has one;
// keys that type nothing appear once.
std::span<const std::string_view> player_keys() {
    static const std::vector<std::string_view> keys = [] {
        std::vector<std::string_view> all;
        for (int player : {0, 1}) {
            const PlayerKeys& p = player_keys_of(player);
            for (const KeyName& k : {p.walk_left, p.walk_right, p.punch, p.kick, p.block}) {
                all.push_back(k.plain);
                if (!k.shifted.empty()) all.push_back(k.shifted);
            }
        }
        return all;
    }();
    return keys;
}

std::span<const std::string_view> all_keys() {
    // events_from_bytes maps a byte to an index into this order, so reordering these lists changes
    // what a given fuzz input plays.
    static const std::vector<std::string_view> keys =
        joined(player_keys(), other_keys(), std::array{kTab});
    return keys;
}

std::span<const std::string_view> all_clicks() {
    // Four buttons, then the two indicators, then player one's portraits and player two's; as with
    // all_keys, the order fixes what each fuzz byte clicks.
    static const std::vector<std::string_view> clicks =
        joined(std::array{kBack, kCommand3, kKeyBox, kDone}, kIndicators,
               portraits(fighters::PlayerNo::One), portraits(fighters::PlayerNo::Two));
    return clicks;
}

}  // namespace names

void deliver(screens::Program& program, const computer::Computer& computer, const Event& event,
             match::Match* match) {
    // With no screen shown, every event is dropped.
    runtime::Screen* shown = program.shown_screen();
    if (!shown) return;
    switch (event.kind) {
        case EventKind::Key:
            // A name parse_key does not know presses nothing, and neither does a key the computer
            // locks out, or a game key while the match holds the fight.
            if (auto key = runtime::parse_key(event.name); key && !computer.locks_out(key->code) &&
                                                           !(match && match->holds() &&
                                                             movement::is_game_key(key->code)))
                shown->press_key(*key);
            return;
        case EventKind::Choose:
            // A name choice_named does not know, or a missing match, does nothing.
            if (auto choice = match::choice_named(event.name); choice && match)
                match->choose(*choice);
            return;
        case EventKind::Click:
            if (runtime::Element* element = shown->element(event.name)) shown->click(*element);
            return;
        case EventKind::Settle:
            return;
    }
}

void write_script_line(std::ostream& out, const Event& event) {
    switch (event.kind) {
        case EventKind::Key:
            out << event.time << " key " << event.name << '\n';
            return;
        case EventKind::Click:
            out << event.time << " click " << event.name << '\n';
            return;
        case EventKind::Settle:
            // A quiet spell is written as a comment, so a replayed script feeds no input for it
            // and keeps it only as the time gap before the next line.
            out << "# " << event.time << ": no input for 5 s\n";
            return;
        case EventKind::Choose:
            out << event.time << " choose " << event.name << '\n';
            return;
    }
}

// Its own Dice from `seed`, so the choices do not depend on the generator's draws; reserve assumes
// about one choice per eight events, and the vector grows beyond that if needed.
void add_match_choices(std::vector<Event>& events, std::uint64_t seed) {
    Dice dice(seed);
    std::vector<Event> with;
    with.reserve(events.size() + events.size() / 8);
    for (const Event& event : events) {
        with.push_back(event);
        if (event.kind != EventKind::Settle) continue;
        // chance(75) is below(100) < 75, so draws whose remainder by 100 falls in 0 to 74 give
        // Rematch and the rest give Select.
        match::Choice choice = dice.chance(75) ? match::Choice::Rematch : match::Choice::Select;
        with.push_back({event.time, EventKind::Choose, match::choice_name(choice)});
    }
    events = std::move(with);
}

std::vector<Event> events_from_bytes(std::span<const std::uint8_t> bytes) {
    // The players' own keys come up half the time; the rest draws from everything.
    auto player_keys = names::player_keys();
    auto keys = names::all_keys();
    auto clicks = names::all_clicks();

    std::vector<Event> events;
    runtime::Ms now = 0;
    // Two bytes make an event; an odd last byte is never read, and an empty input yields only the
    // final Settle at kQuietSpellMs.
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        std::uint8_t pause = bytes[i];
        std::uint8_t what = bytes[i + 1];
        // Mostly the pauses of mashing and held keys; now and then up to a second.
        now += pause < 128 ? pause % 40 : (pause - 128) * 8;
        if (what < 128) {
            // Half of all `what` bytes land here, in the player keys by remainder.
            events.push_back({now, EventKind::Key, player_keys[what % player_keys.size()]});
            continue;
        }
        // The last slot, index keys + clicks, is the quiet spell; the lower slots pick a key and
        // then a click.
        std::size_t choice = std::size_t(what - 128) % (keys.size() + clicks.size() + 1);
        if (choice < keys.size()) {
            events.push_back({now, EventKind::Key, keys[choice]});
        } else if (choice < keys.size() + clicks.size()) {
            events.push_back({now, EventKind::Click, clicks[choice - keys.size()]});
        } else {
            // Time is moved forward by the whole spell first, so the Settle keeps the rule that no
            // input came for kQuietSpellMs before it.
            now += kQuietSpellMs;
            events.push_back({now, EventKind::Settle, {}});
        }
    }
    // A last spell after the final input, so the settle checks run even when the bytes chose none.
    now += kQuietSpellMs;
    events.push_back({now, EventKind::Settle, {}});
    return events;
}

}  // namespace reliability
