// The computer's random choices: a seeded source that gives the same draws on every machine.
// std::mt19937_64 is defined to the bit by the C++ standard; the standard's distributions are
// not, so the mappings here are our own.
#pragma once

#include <cstdint>
#include <random>
#include <string_view>

#include "runtime/snapshot.h"

namespace computer {

class Chance {
public:
    explicit Chance(std::uint64_t seed = 1) : engine_(seed), seed_(seed) {}

    // A whole number from 0 to n - 1 (n > 0).
    std::uint64_t below(std::uint64_t n) {
        ++draws_;
        return engine_() % n;
    }
    // A whole number from `low` to `high`, both included.
    int between(int low, int high) { return low + int(below(std::uint64_t(high - low + 1))); }
    // True `percent` times in a hundred.
    bool percent(int percent) { return below(100) < std::uint64_t(percent); }

    // Its seed and how many draws it has made: the engine's state is the seed's after that
    // many draws. (A snapshot copies the engine itself.)
    void describe(runtime::StateVisitor& visitor, std::string_view object) const {
        visitor.number(object, "Seed", std::int64_t(seed_));
        visitor.number(object, "Draws", std::int64_t(draws_));
    }

private:
    std::mt19937_64 engine_;
    std::uint64_t seed_;
    std::uint64_t draws_ = 0;
};

// One seed spread into a stream of its own for each player (SplitMix64's finaliser), so the
// two computers of a demo do not make the same choices.
constexpr std::uint64_t stream_seed(std::uint64_t seed, int stream) {
    std::uint64_t z = seed + 0x9E3779B97F4A7C15ull * std::uint64_t(stream + 1);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

}  // namespace computer
