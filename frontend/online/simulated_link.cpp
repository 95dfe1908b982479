/*
 * Keeps each side's datagrams in flight with an arrival moment: send draws loss, duplication and
 * jitter from the seeded generator, and arrived hands over those due by a given moment.
 */
#include "frontend/online/simulated_link.h"

#include <algorithm>

namespace online {

void SimulatedLink::send(int from, std::vector<std::uint8_t> bytes, std::int64_t now) {
    // Counted before the loss draw, so bytes_sent includes datagrams that are lost.
    bytes_[from] += bytes.size();
    std::uniform_real_distribution<double> share(0, 1);
    if (share(random_) < conditions_.loss) return;
    const int copies = share(random_) < conditions_.duplication ? 2 : 1;
    std::uniform_int_distribution<std::int64_t> jitter(-conditions_.jitter_ms,
                                                       conditions_.jitter_ms);
    for (int i = 0; i < copies; ++i) {
        // Clamped at 0: with a 30 ms delay and 50 ms of jitter, a draw of -50 arrives at now
        // rather than 20 ms before it.
        const std::int64_t at =
            now + std::max<std::int64_t>(0, conditions_.delay_ms + jitter(random_));
        flight_[1 - from].push_back({at, order_++, bytes});
    }
}

std::vector<std::vector<std::uint8_t>> SimulatedLink::arrived(int to, std::int64_t now) {
    auto& flight = flight_[to];
    auto due = std::partition(flight.begin(), flight.end(),
                              [&](const InFlight& packet) { return packet.at > now; });
    // Equal arrival moments keep the order sent, through the running order_ counter.
    std::sort(due, flight.end(), [](const InFlight& a, const InFlight& b) {
        return a.at != b.at ? a.at < b.at : a.order < b.order;
    });
    std::vector<std::vector<std::uint8_t>> out;
    for (auto it = due; it != flight.end(); ++it) out.push_back(std::move(it->bytes));
    flight.erase(due, flight.end());
    return out;
}

}  // namespace online
