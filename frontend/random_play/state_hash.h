// One number for the whole state of a program: FNV-1a (64 bits) over every NAME VALUE line
// that a script's `dump` prints. Two runs that end with the same hash ended in the same state.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "frontend/computer/computer.h"
#include "screens/program.h"

namespace reliability {

class Fnv1a {
public:
    void add(std::string_view text) {
        for (unsigned char c : text) add_byte(c);
    }
    // Eight bytes, lowest first, so the hash is the same on every machine.
    void add(std::uint64_t number) {
        for (int shift = 0; shift < 64; shift += 8) add_byte(std::uint8_t(number >> shift));
    }
    std::uint64_t value() const { return hash_; }

private:
    void add_byte(std::uint8_t b) {
        hash_ ^= b;
        hash_ *= 0x100000001B3ull;
    }
    std::uint64_t hash_ = 0xCBF29CE484222325ull;
};

// The hash of the lines `dump` prints ("NAME VALUE\n" each), who plays each fighter
// included.
std::uint64_t state_hash(screens::Program& program, computer::Computer& computer);

// Sixteen hexadecimal digits.
std::string hex(std::uint64_t value);

}  // namespace reliability
