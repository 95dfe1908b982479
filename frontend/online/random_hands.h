// Random play for one side of an online game, for the tests, the benchmarks and the headless
// tool: a person's play as random inputs, seeded.
#pragma once

#include <cstdint>
#include <optional>
#include <random>

#include "frontend/pads/player_input.h"

namespace online {

// A person's play as random inputs: walks held for a while, blows, and now and then Start
// (which clicks "Done" on the select screen) or Back (which leads there from a fight).
class RandomHands {
public:
    explicit RandomHands(std::uint64_t seed) : random_(seed) {}

    // What the player does at this wall millisecond, if anything.
    template <typename Press>
    void play(std::int64_t wall, Press&& press) {
        if (wall < next_) return;
        std::uniform_int_distribution<int> pick(0, 99);
        const int roll = pick(random_);
        if (held_) {
            press(*held_, pads::Edge::Release);
            held_.reset();
        } else if (roll < 30) {
            held_ = roll < 15 ? pads::Action::WalkLeft : pads::Action::WalkRight;
            press(*held_, pads::Edge::Press);
        } else if (roll < 88) {
            const pads::Action blow = roll < 55   ? pads::Action::Punch
                                      : roll < 80 ? pads::Action::Kick
                                                  : pads::Action::Block;
            press(blow, pads::Edge::Press);
            press(blow, pads::Edge::Release);
        } else if (roll < 97) {
            press(pads::Action::Start, pads::Edge::Press);
            press(pads::Action::Start, pads::Edge::Release);
        } else {
            press(pads::Action::Back, pads::Edge::Press);
            press(pads::Action::Back, pads::Edge::Release);
        }
        next_ = wall + std::uniform_int_distribution<std::int64_t>(1, 400)(random_);
    }

private:
    std::mt19937_64 random_;
    std::int64_t next_ = 0;
    std::optional<pads::Action> held_;
};

}  // namespace online
