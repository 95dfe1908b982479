// The link between two machines: ENet over UDP. The host listens on a port and takes one
// guest; a second guest is refused ("busy") and let go. The guest connects to an address (a
// name is resolved first; Debian's ENet speaks IPv4). Inputs go unsequenced-unreliable (every
// inputs packet carries what the other side lacks, so a lost one costs nothing); the handshake,
// digests and goodbyes go reliable. ENet's own bounds hold a flood: at most a few connections,
// small packets, little data waiting.
//
// The link never waits: service() takes what has arrived and sends what the side made, and a
// caller that wants to sleep until something arrives watches socket().
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <variant>

#include "frontend/online/peer.h"

typedef struct _ENetHost ENetHost;
typedef struct _ENetPeer ENetPeer;

namespace online {

inline constexpr std::uint16_t kDefaultPort = 7817;

class EnetLink {
public:
    // Listens on every address of this machine at `port`; or what went wrong, in a sentence.
    static std::variant<std::unique_ptr<EnetLink>, std::string> host(std::uint16_t port);
    // Connects to `address` (a name or an IPv4 address) at `port`.
    static std::variant<std::unique_ptr<EnetLink>, std::string> join(const std::string& address,
                                                                     std::uint16_t port);
    ~EnetLink();
    EnetLink(const EnetLink&) = delete;
    EnetLink& operator=(const EnetLink&) = delete;

    // Hands what arrived to `peer` and sends what it has to send; returns at once.
    void service(Peer& peer, std::int64_t wall_now);
    // Says goodbye and gives ENet a moment to send it.
    void close(Peer& peer);

    // The socket to watch for arrivals.
    int socket() const;
    // The port it listens on or sends from.
    std::uint16_t port() const;
    // Connections refused because the host had its guest.
    std::uint64_t refused() const { return refused_; }

private:
    explicit EnetLink(ENetHost* host, bool hosting);
    void send_all(Peer& peer);

    ENetHost* host_;
    bool hosting_;
    ENetPeer* other_ = nullptr;  // the guest, or the host once connected
    ENetPeer* connecting_ = nullptr;
    std::uint64_t refused_ = 0;
};

}  // namespace online
