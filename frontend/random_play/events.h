// What random play does to the game: key presses and clicks at exact milliseconds, named as
// the scenario scripts name them, and the moments after a quiet spell when the game must have
// settled. Every input reaches the shown screen exactly as a script's `key` or `click` line.
#pragma once

#include <array>
#include <cstdint>
#include <iosfwd>
#include <span>
#include <string_view>
#include <vector>

#include "frontend/computer/computer.h"
#include "frontend/match/match.h"
#include "frontend/random_play/invariants.h"
#include "screens/program.h"

namespace reliability {

enum class EventKind : std::uint8_t {
    Key,     // `name` is a key name of the scripts: "Left", "K", "Shift+T", "7", "Tab" ...
    Click,   // `name` is an element name: "Command1", "SlimeImage2", "KeyDownText" ...
    Settle,  // no input for at least kQuietSpellMs before `time`: the game must have settled
    Choose,  // `name` is a choice of a match's winner's banner: "Rematch" or "Select"
};

struct Event {
    runtime::Ms time = 0;
    EventKind kind = EventKind::Key;
    std::string_view name;  // always one of the catalogue's names below (static storage)

    friend bool operator==(const Event&, const Event&) = default;
};

// The catalogue of everything a person can press or click.
namespace names {

// A key as the scripts name it, plain and with Shift held (none for keys that type nothing).
struct KeyName {
    std::string_view plain;
    std::string_view shifted;
};
// One player's keys by what they do, as the game binds them.
struct PlayerKeys {
    KeyName walk_left, walk_right, punch, kick, block;
};
const PlayerKeys& player_keys_of(int player);  // 0 or 1

// Keys that belong to nobody: they type into the key box, or move the focus and press on it
// (the letters that are no game key, the digits, Space, Enter, Escape, Up, Down, and a few
// letters with Shift).
std::span<const std::string_view> other_keys();

// clang-format off
inline constexpr std::string_view kTab = "Tab";
inline constexpr std::string_view kSpace = "Space";

inline constexpr std::string_view kBack = "Command1";
inline constexpr std::string_view kCommand3 = "Command3";
inline constexpr std::array<std::string_view, 2> kIndicators = {"button1", "button2"};
inline constexpr std::string_view kKeyBox = "KeyDownText";
inline constexpr std::string_view kDone = "GoCommandButton";
// clang-format on
// A player's five portraits, Man to Slime.
std::span<const std::string_view> portraits(fighters::PlayerNo player);

// Both players' keys, plain and shifted; every key name; every clickable name.
std::span<const std::string_view> player_keys();
std::span<const std::string_view> all_keys();
std::span<const std::string_view> all_clicks();

}  // namespace names

// Presses the key or clicks the element on the shown screen, exactly as the scripts' `key`
// and `click` verbs do: an element that the shown screen does not have is not clicked, and a
// key of a fighter the computer plays does nothing, nor a game key while `match` holds the
// fight. A choice reaches `match` as the scripts' `choose` does (nothing unless it is over).
// A Settle event does nothing here.
void deliver(screens::Program& program, const computer::Computer& computer, const Event& event,
             match::Match* match = nullptr);

// The choices of a match's winner's banner added to a play: one right after each quiet
// spell, mostly a rematch, now and then back to the select screen (`seed` decides which). A
// choice does nothing unless a match is over, so the play stays a function of the seed.
void add_match_choices(std::vector<Event>& events, std::uint64_t seed);

// The event as a line of a scenario script ("1200 key Shift+T"); a Settle event is a comment.
void write_script_line(std::ostream& out, const Event& event);

// An event list made from raw bytes (the fuzzer's input), two bytes an event: a pause and
// what comes after it. Ends with a quiet spell, so the game's settling is judged too.
std::vector<Event> events_from_bytes(std::span<const std::uint8_t> bytes);
// The bytes of a fuzzer's input that are played: long enough for a fight's worth of mashing
// (longer inputs only repeat the same states more slowly). The rest of a longer one is left
// out, by the fuzz target and by the replay of its inputs alike.
inline constexpr std::size_t kLongestFuzzInput = 4096;

}  // namespace reliability
