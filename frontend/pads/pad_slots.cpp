/*
 * Keeps two player slots, each holding the pad attached now and the identity of the last pad that
 * held it. connect gives a pad its remembered slot or one never used. claim falls back to any free
 * slot. disconnect frees a slot but keeps its memory.
 */
#include "frontend/pads/pad_slots.h"

namespace pads {

using fighters::PlayerNo;

std::optional<PlayerNo> PadSlots::take(std::size_t slot, int pad, const std::string& identity) {
    // Overwrites the memory, so a slot claimed by another pad now belongs to that pad on its
    // return.
    slots_[slot] = {pad, identity};
    return PlayerNo(slot);
}

std::optional<PlayerNo> PadSlots::connect(int pad, const std::string& identity) {
    // A pad already holding a slot keeps it, so a repeated connect never takes both slots.
    if (auto held = player_of(pad)) return held;
    // Its own slot if it had one, else a slot no pad has held yet.
    for (std::size_t s = 0; s < slots_.size(); ++s)
        if (!slots_[s].pad && !identity.empty() && slots_[s].remembers == identity)
            return take(s, pad, identity);
    // Only slots with no memory at all. A free slot that remembers another pad stays kept for that
    // pad, and an empty identity never matched a memory above.
    for (std::size_t s = 0; s < slots_.size(); ++s)
        if (!slots_[s].pad && slots_[s].remembers.empty()) return take(s, pad, identity);
    return std::nullopt;
}

std::optional<PlayerNo> PadSlots::claim(int pad, const std::string& identity) {
    if (auto held = player_of(pad)) return held;
    if (auto own = connect(pad, identity)) return own;
    // Unlike connect, any free slot will do here, even one remembered for another pad.
    for (std::size_t s = 0; s < slots_.size(); ++s)
        if (!slots_[s].pad) return take(s, pad, identity);
    return std::nullopt;
}

std::optional<PlayerNo> PadSlots::disconnect(int pad) {
    auto player = player_of(pad);
    // Only the pad is reset. The remembered identity stays for a later connect.
    if (player) slots_[std::size_t(*player)].pad.reset();
    return player;
}

std::optional<PlayerNo> PadSlots::player_of(int pad) const {
    for (std::size_t s = 0; s < slots_.size(); ++s)
        if (slots_[s].pad == pad) return PlayerNo(s);
    return std::nullopt;
}

std::optional<int> PadSlots::pad_of(PlayerNo player) const {
    return slots_[std::size_t(player)].pad;
}

}  // namespace pads
