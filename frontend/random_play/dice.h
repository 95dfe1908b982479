// The random source of random play. std::mt19937_64 is defined to the bit by the C++
// standard, but the standard's distributions are not (each library maps the draws its own
// way), so the mappings here are our own: a seed plays the same game everywhere.
#pragma once

#include <array>
#include <cstdint>
#include <random>
#include <span>

namespace reliability {

class Dice {
public:
    explicit Dice(std::uint64_t seed) : engine_(seed) {}

    std::uint64_t draw() { return engine_(); }

    // A whole number from 0 to n - 1 (n > 0). The modulo's bias is below 1e-17 for the small
    // n used here, and it is the same on every machine.
    std::uint64_t below(std::uint64_t n) { return engine_() % n; }

    // A whole number from `low` to `high`, both included.
    int between(int low, int high) { return low + int(below(std::uint64_t(high - low + 1))); }

    // True `percent` times in a hundred.
    bool chance(int percent) { return below(100) < std::uint64_t(percent); }

    template <typename T>
    const T& pick(std::span<const T> items) {
        return items[std::size_t(below(items.size()))];
    }
    template <typename T, std::size_t N>
    const T& pick(const std::array<T, N>& items) {
        return pick(std::span<const T>(items));
    }

private:
    std::mt19937_64 engine_;
};

// SplitMix64: spreads a run's seed and a session number into a session's own seed, so
// neighbouring seeds and sessions play unrelated games.
constexpr std::uint64_t mix_seed(std::uint64_t seed, std::uint64_t session) {
    std::uint64_t z = seed + 0x9E3779B97F4A7C15ull * (session + 1);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

}  // namespace reliability
