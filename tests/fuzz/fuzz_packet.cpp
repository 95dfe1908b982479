// libFuzzer target: any bytes as datagrams from the other side of an online game. The first
// byte splits them into datagrams; each is decoded, and what decodes is encoded again and must
// give the same bytes. Then the datagrams go to a host and a guest in the middle of a game,
// whose counts must add up and whose game must go on.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>

#include "frontend/online/peer.h"

namespace {

void check(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "brawlbo2 fuzz: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::size_t piece = std::size_t(data[0]) + 1;
    std::span<const std::uint8_t> rest(data + 1, size - 1);

    session::Session host_session, guest_session;
    online::Peer host(online::Role::Host, host_session, {}, 77, 0);
    online::Peer guest(online::Role::Guest, guest_session, {}, 0, 0);
    // The handshake first, so that both are playing when the bytes come.
    guest.run(0);
    for (auto& bytes : guest.take_outgoing()) host.datagram(bytes, 0);
    for (auto& bytes : host.take_outgoing()) guest.datagram(bytes, 0);
    check(host.state() == online::State::Playing && guest.state() == online::State::Playing,
          "the handshake did not end in play");

    std::int64_t wall = 0;
    std::uint64_t datagrams = 0;
    while (!rest.empty()) {
        const std::span<const std::uint8_t> bytes = rest.first(std::min(piece, rest.size()));
        rest = rest.subspan(bytes.size());
        const online::Decoded decoded = online::decode(bytes);
        if (decoded.packet) {
            const std::vector<std::uint8_t> again = online::encode(*decoded.packet);
            check(std::equal(again.begin(), again.end(), bytes.begin(), bytes.end()),
                  "a packet read and written again gave other bytes");
        }
        wall += 5;
        host.datagram(bytes, wall);
        guest.datagram(bytes, wall);
        ++datagrams;
        host.run(wall);
        guest.run(wall);
        host.take_outgoing();
        guest.take_outgoing();
    }
    for (const online::Peer* peer : {&host, &guest}) {
        const online::PeerCounts& counts = peer->counts();
        check(counts.received == datagrams + (peer == &host ? 1 : 1), "a datagram went uncounted");
        check(counts.taken + counts.dropped() <= counts.received, "more packets than datagrams");
    }
    return 0;
}
