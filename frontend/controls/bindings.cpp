/*
 * Keeps each player's five game actions bound to one keyboard key and one pad button, and names
 * keys and actions for players and scripts. Keys share one table of ten slots, so a key belongs to
 * one slot across both players; buttons clash only within one player. Binding refuses keys and
 * buttons kept for other uses, and on a clash it either refuses or swaps with the holder.
 * button_map turns a player's buttons into a full pad map.
 */
#include "frontend/controls/bindings.h"

#include <algorithm>
#include <utility>

#include "runtime/keys.h"

namespace controls {

namespace {

// These ranges of codes are contiguous, so key_title computes their titles by offset.
constexpr int kF1 = 112;
constexpr int kF24 = 135;
constexpr int kNumpad0 = 96;
constexpr int kNumpad9 = 105;

struct KeptKey {
    int code;
    std::string_view why;
};
// Keys that are not a player's to bind: the front end's own, the modifiers and locks, which
// change other keys rather than press one, and Tab, which moves the focus.
// clang-format off
constexpr std::array<KeptKey, 12> kKeptKeys = {{
    {runtime::key::Tab, "moves the focus"},
    {16, "is a modifier"}, {17, "is a modifier"}, {18, "is a modifier"},
    {19, "is the front end's (pause)"},
    {20, "is a lock"},
    {runtime::key::Escape, "is the front end's (leaves full screen)"},
    {91, "is a modifier"}, {92, "is a modifier"}, {93, "opens menus"},
    {144, "is a lock"}, {145, "is a lock"},
}};
// clang-format on

// Names a player reads for keys whose script name is a number.
constexpr std::array<std::pair<int, std::string_view>, 17> kKeyTitles = {{
    {33, "Page Up"},
    {34, "Page Down"},
    {35, "End"},
    {36, "Home"},
    {45, "Insert"},
    {46, "Delete"},
    {186, ";"},
    {187, "="},
    {188, ","},
    {189, "-"},
    {190, "."},
    {191, "/"},
    {192, "`"},
    {219, "["},
    {220, "\\"},
    {221, "]"},
    {222, "'"},
}};

}  // namespace

// Indexed by the Action's value, so the array's order must match the enum's.
std::string_view action_name(Action action) {
    static constexpr std::array<std::string_view, 5> kNames = {"left", "right", "punch", "kick",
                                                               "block"};
    return kNames[std::size_t(action)];
}

std::string_view action_title(Action action) {
    static constexpr std::array<std::string_view, 5> kTitles = {"Walk left", "Walk right", "Punch",
                                                                "Kick", "Block"};
    return kTitles[std::size_t(action)];
}

std::string_view player_name(PlayerNo player) {
    return player == PlayerNo::One ? "player1" : "player2";
}

std::string_view player_title(PlayerNo player) {
    return player == PlayerNo::One ? "Player 1" : "Player 2";
}

std::optional<std::string> why_not_key(int code) {
    // Codes outside 1 to 254 are refused before any lookup, and the whole F1 to F24 range is the
    // front end's, whatever kKeptKeys holds.
    if (code < 1 || code > 254) return "is no key";
    if (code >= kF1 && code <= kF24) return key_title(code) + " is the front end's";
    for (const KeptKey& kept : kKeptKeys)
        if (kept.code == code) return key_title(code) + " " + std::string(kept.why);
    return std::nullopt;
}

std::optional<std::string> why_not_button(pads::Button button) {
    switch (button) {
        case pads::Button::Back:
        case pads::Button::Start:
        case pads::Button::Guide:
            return std::string(pads::button_name(button).shown) + " leads between the screens";
        default:
            return std::nullopt;
    }
}

std::string key_name(int code) {
    return runtime::key_name(code);
}

std::string key_title(int code) {
    // F1 is code 112, so code 115 gives "F4"; code 99 falls in the number-pad range and gives "Num
    // 3".
    if (code >= kF1 && code <= kF24) return "F" + std::to_string(code - kF1 + 1);
    if (code >= kNumpad0 && code <= kNumpad9) return "Num " + std::to_string(code - kNumpad0);
    for (auto [c, title] : kKeyTitles)
        if (c == code) return std::string(title);
    switch (code) {
        case 16:
            return "Shift";
        case 17:
            return "Ctrl";
        case 18:
            return "Alt";
        case 19:
            return "Pause";
        case 20:
            return "Caps Lock";
        case 91:
        case 92:
            return "Meta";
        case 93:
            return "Menu";
        case 144:
            return "Num Lock";
        case 145:
            return "Scroll Lock";
        default:
            // Any other code falls back to its script name.
            return runtime::key_name(code);
    }
}

// Keys start from movement::kGameKeys, and each button slot starts from the pad default of its
// action.
Bindings::Bindings() {
    for (const movement::Binding& b : movement::kGameKeys)
        keys_[index({b.player, b.action})] = b.code;
    for (std::size_t i = 0; i < buttons_.size(); ++i)
        buttons_[i] = pads::default_button(pads::action_of(slot_at(i).action));
}

std::optional<Slot> Bindings::slot_of_key(int code) const {
    // A linear search in which the first slot holding the code wins; that slot is the only one as
    // long as keys stay distinct.
    for (std::size_t i = 0; i < keys_.size(); ++i)
        if (keys_[i] == code) return slot_at(i);
    return std::nullopt;
}

std::optional<Slot> Bindings::slot_of_button(PlayerNo player, pads::Button button) const {
    for (Action action : kActions)
        if (buttons_[index({player, action})] == button) return Slot{player, action};
    return std::nullopt;
}

namespace {

std::string slot_title(Slot slot) {
    return std::string(player_title(slot.player)) + "'s " + std::string(action_title(slot.action));
}

// Binds `slot` in `table` to `value`, which `holder` may have already.
template <typename T>
Change bind_in(std::array<T, 10>& table, std::size_t at, std::optional<std::size_t> holder,
               std::optional<Slot> holder_slot, T value, OnConflict on_conflict,
               const std::string& value_title) {
    // Binding the value a slot already holds is checked first, so a slot never counts as its own
    // holder.
    if (table[at] == value) return {Change::Outcome::Unchanged, std::nullopt, {}};
    if (!holder) {
        table[at] = value;
        return {Change::Outcome::Bound, std::nullopt, {}};
    }
    // Refuse leaves the table untouched and names the slot that holds the value.
    if (on_conflict == OnConflict::Refuse)
        return {Change::Outcome::Refused, holder_slot,
                value_title + " is " + slot_title(*holder_slot) + " already"};
    // The holder takes this slot's old value, so no two slots end up sharing the value.
    std::swap(table[at], table[*holder]);
    return {Change::Outcome::Swapped, holder_slot,
            value_title + " was " + slot_title(*holder_slot) + ", which takes the old one"};
}

}  // namespace

Change Bindings::bind_key(Slot slot, int code, OnConflict on_conflict) {
    if (auto why = why_not_key(code)) return {Change::Outcome::Refused, std::nullopt, *why};
    auto holder = slot_of_key(code);
    // keys_ spans both players, so a key held by the other player's slot is a clash too.
    return bind_in(keys_, index(slot), holder ? std::optional(index(*holder)) : std::nullopt,
                   holder, code, on_conflict, key_title(code));
}

Change Bindings::bind_button(Slot slot, pads::Button button, OnConflict on_conflict) {
    if (auto why = why_not_button(button)) return {Change::Outcome::Refused, std::nullopt, *why};
    // A button is one player's pad's: the other player's pad has its own.
    auto holder = slot_of_button(slot.player, button);
    return bind_in(buttons_, index(slot), holder ? std::optional(index(*holder)) : std::nullopt,
                   holder, button, on_conflict, std::string(pads::button_name(button).shown));
}

bool Bindings::keys_are_default() const {
    // Compares with a freshly built Bindings, so the defaults live in the constructor alone.
    return keys_ == Bindings().keys_;
}

pads::ButtonMap Bindings::button_map(PlayerNo player) const {
    pads::ButtonMap map = pads::default_button_map();
    // The defaults of the five actions give way: each action is on its bound button alone.
    for (auto& asks : map)
        if (asks && pads::game_action(*asks)) asks.reset();
    // Puts game actions back on buttons that are not their own default; the player's bindings
    // below then override these.
    for (const pads::ButtonAction& b : pads::kButtonActions)
        if (b.button != pads::default_button(b.action) && pads::game_action(b.action))
            map[std::size_t(b.button)] = b.action;  // the shoulders
    // Written last, so a bound button always wins over a button put back above.
    for (Action action : kActions)
        map[std::size_t(buttons_[index({player, action})])] = pads::action_of(action);
    return map;
}

std::array<ActionNames, 5> binding_names(const Bindings& bindings, PlayerNo player) {
    std::array<ActionNames, 5> names;
    // One entry per action in kActions order, pairing its title with the titles of the key and
    // button bound now.
    for (std::size_t i = 0; i < kActions.size(); ++i) {
        Slot slot{player, kActions[i]};
        names[i] = {kActions[i], std::string(action_title(kActions[i])),
                    key_title(bindings.key(slot)),
                    std::string(pads::button_name(bindings.button(slot)).shown)};
    }
    return names;
}

}  // namespace controls
