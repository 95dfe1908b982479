/*
 * Hashes every name and value line that scenario::Names dumps for a program and its computer into
 * one FNV-1a number, and spells a 64-bit value in hex.
 */
#include "frontend/random_play/state_hash.h"

#include "frontend/scenario/names.h"

namespace reliability {

std::uint64_t state_hash(screens::Program& program, computer::Computer& computer) {
    Fnv1a hash;
    for (const auto& [name, value] : scenario::Names(program, computer).dump()) {
        hash.add(name);
        hash.add(" ");
        hash.add(value);
        hash.add("\n");
    }
    return hash.value();
}

std::string hex(std::uint64_t value) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text(16, '0');
    // Fills from the right, four bits a digit, so leading zeros stay: 255 gives fourteen zeros,
    // then "ff".
    for (int i = 15; i >= 0; --i, value >>= 4) text[std::size_t(i)] = kDigits[value & 0xF];
    return text;
}

}  // namespace reliability
