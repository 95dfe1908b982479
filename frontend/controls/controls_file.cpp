/*
 * Turns the players' bindings into name-and-value entries and back again. entries_of writes two
 * entries per action: the key by its script name, and the pad button by its name. read_entries
 * checks each entry in turn and keeps the first of any clashing pair. Only after that does it bind
 * the sound entries onto fresh default bindings. faults_line folds the faults that a reading
 * gathers into one line for the player.
 */
#include "frontend/controls/controls_file.h"

#include <algorithm>
#include <optional>

#include "frontend/outside/escaped_text.h"
#include "frontend/outside/numbers.h"
#include "runtime/keys.h"

namespace controls {

namespace {

// Added to an action's entry name for its pad button, so "player1/punch" and "player1/punch_pad"
// differ only by it.
constexpr std::string_view kPadSuffix = "_pad";

std::string entry_name(Slot slot, bool pad) {
    return std::string(player_name(slot.player)) + "/" + std::string(action_name(slot.action)) +
           (pad ? std::string(kPadSuffix) : "");
}

struct EntryName {
    Slot slot;
    bool pad;
};

// Builds each of the 20 possible names (2 players, 5 actions, key or pad) and compares exactly, so
// a name in another case or with spaces is unknown.
std::optional<EntryName> parse_entry_name(std::string_view name) {
    for (PlayerNo player : kPlayers)
        for (Action action : kActions)
            for (bool pad : {false, true})
                if (name == entry_name({player, action}, pad))
                    return EntryName{{player, action}, pad};
    return std::nullopt;
}

// A key by its name in the file: a script's name without Shift, or its code in decimal.
outside::Checked<int> parse_key_name(std::string_view text) {
    using Result = outside::Checked<int>;
    // Two or more characters starting with a digit read as a key code from 1 to 254: "186" is code
    // 186. A lone digit such as "5" is not a code; it goes to runtime::parse_key as a name.
    if (!text.empty() && text.front() >= '0' && text.front() <= '9' && text.size() > 1) {
        auto code = outside::whole_number(text, 1, 254);
        if (!code) return Result::wrong("is no key: it " + code.why());
        return int(*code);
    }
    auto key = runtime::parse_key(text);
    // A name the scripts read with Shift is refused, since a binding holds only a bare key code.
    if (!key || key->shift) return Result::wrong(outside::quoted(text) + " is no key");
    return key->code;
}

outside::Checked<pads::Button> parse_button_name(std::string_view text) {
    for (const pads::ButtonName& b : pads::kButtonNames)
        if (b.name == text) return b.button;
    return outside::Checked<pads::Button>::wrong(outside::quoted(text) + " is no pad button");
}

}  // namespace

Entries entries_of(const Bindings& bindings) {
    Entries entries;
    for (PlayerNo player : kPlayers)
        for (Action action : kActions) {
            Slot slot{player, action};
            entries.emplace_back(entry_name(slot, false), key_name(bindings.key(slot)));
            entries.emplace_back(entry_name(slot, true),
                                 std::string(pads::button_name(bindings.button(slot)).name));
        }
    return entries;
}

Reading read_entries(const Entries& entries) {
    // The reading starts from the default bindings, so an action no entry binds keeps its default.
    Reading reading;
    struct Sound {
        EntryName at;
        int value;  // a key's code or a button's number
    };
    // The entries that have passed every check so far, in file order; each later entry is checked
    // against these.
    std::vector<Sound> sound;
    auto fault = [&](const std::string& name, const std::string& why) {
        reading.faults.push_back(outside::quoted(name) + " " + why);
    };
    for (const auto& [name, value] : entries) {
        auto at = parse_entry_name(name);
        if (!at) {
            fault(name, "names no player's action");
            continue;
        }
        int number = 0;
        if (at->pad) {
            auto button = parse_button_name(value);
            if (!button) {
                fault(name, button.why());
                continue;
            }
            if (auto why = why_not_button(*button)) {
                fault(name, "cannot take " + *why);
                continue;
            }
            number = int(*button);
        } else {
            auto code = parse_key_name(value);
            if (!code) {
                fault(name, code.why());
                continue;
            }
            if (auto why = why_not_key(*code)) {
                fault(name, "cannot take it: " + *why);
                continue;
            }
            number = *code;
        }
        // Two entries for one action, or one key (or one player's button) for two: the first
        // stands, the second is left out.
        auto clash = std::find_if(sound.begin(), sound.end(), [&](const Sound& s) {
            // Keys and buttons are checked apart: a key entry never clashes with a pad entry.
            if (s.at.pad != at->pad) return false;
            // The same action named twice clashes, whatever each entry names.
            if (s.at.slot == at->slot) return true;
            if (s.value != number) return false;
            // Equal keys clash across players, since both share the one keyboard. Equal buttons
            // clash only within one player, so player1/punch_pad and player2/punch_pad may both be
            // "west".
            return !at->pad || s.at.slot.player == at->slot.player;
        });
        if (clash != sound.end()) {
            fault(name,
                  clash->at.slot == at->slot
                      ? "is there twice"
                      : "takes what " + entry_name(clash->at.slot, clash->at.pad) + " has already");
            continue;
        }
        sound.push_back({*at, number});
    }
    // Each sound entry swapped in: no two name the same key, so each keeps what it names.
    for (const Sound& s : sound) {
        // Swap, not Refuse: a sound entry's key may still be another action's default, and that
        // action then takes this action's old key instead of the entry being lost.
        if (s.at.pad)
            reading.bindings.bind_button(s.at.slot, pads::Button(s.value), OnConflict::Swap);
        else
            reading.bindings.bind_key(s.at.slot, s.value, OnConflict::Swap);
    }
    return reading;
}

std::string faults_line(const std::string& path, const std::vector<std::string>& faults) {
    // With no faults the line is empty. Otherwise only the first fault is spelled out, and three
    // faults read "... (and 2 more)".
    if (faults.empty()) return {};
    std::string line = "controls file " + outside::quoted_path(path) + ": " + faults.front();
    if (faults.size() > 1) line += " (and " + std::to_string(faults.size() - 1) + " more)";
    return line + "; those keep their defaults";
}

}  // namespace controls
