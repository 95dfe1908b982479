// A link between two sides in one process, for tests and benchmarks: each datagram arrives
// after the delay, give or take the jitter, unless it is lost; some arrive twice, and jitter
// reorders them. Seeded, so a run is the same every time.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

namespace online {

struct LinkConditions {
    std::int64_t delay_ms = 0;   // one way
    std::int64_t jitter_ms = 0;  // each datagram's delay is off by up to this, either way
    double loss = 0;             // the share of datagrams lost
    double duplication = 0;      // the share that arrive twice
};

class SimulatedLink {
public:
    SimulatedLink(LinkConditions conditions, std::uint64_t seed)
        : conditions_(conditions), random_(seed) {}

    // A datagram sent from side `from` (0 or 1) at `now`.
    void send(int from, std::vector<std::uint8_t> bytes, std::int64_t now);
    // The datagrams for side `to` that have arrived by `now`, in the order they arrived.
    std::vector<std::vector<std::uint8_t>> arrived(int to, std::int64_t now);

    std::uint64_t bytes_sent(int from) const { return bytes_[from]; }

private:
    struct InFlight {
        std::int64_t at;
        std::uint64_t order;
        std::vector<std::uint8_t> bytes;
    };
    LinkConditions conditions_;
    std::mt19937_64 random_;
    std::vector<InFlight> flight_[2];
    std::uint64_t order_ = 0;
    std::uint64_t bytes_[2] = {0, 0};
};

}  // namespace online
