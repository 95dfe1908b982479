/*
 * Wraps one ENet host as a link to a single other side. host() and join() start ENet once per
 * process, then create the host and set its bounds. service() drains ENet's events, hands the
 * other side's packets to the Peer, then sends what the Peer queued. close() has the Peer queue a
 * goodbye and services briefly so it goes out. other_ names the one connection whose packets
 * count, and connecting_ tracks a guest's attempt until it connects or fails.
 */
#include "frontend/online/enet_link.h"

#include <enet/enet.h>

#include <mutex>

namespace online {

namespace {

// Peer slots for a host: one is the guest, and the rest let a second caller connect long enough to
// be told it is busy.
constexpr std::size_t kMostConnections = 4;  // the guest, and room to refuse others
constexpr std::size_t kChannels = 2;         // 0: inputs, unreliable; 1: everything else
constexpr std::size_t kMostWaitingBytes = 64 * 1024;

// enet_initialize runs once across all threads and its result is remembered, so a failed start
// also fails every later host or join.
bool started() {
    static std::once_flag once;
    static bool ok = false;
    std::call_once(once, [] { ok = enet_initialize() == 0; });
    return ok;
}

// maximumPacketSize and maximumWaitingData cap what ENet takes in; duplicatePeers caps the
// connections from one address at kMostConnections.
void bound(ENetHost* host) {
    host->maximumPacketSize = kLargestPacket;
    host->maximumWaitingData = kMostWaitingBytes;
    host->duplicatePeers = kMostConnections;
}

// Reliable packets are resent until they are acknowledged; the rest go unsequenced, so they may
// arrive out of order or not at all.
ENetPacket* packet_of(const std::vector<std::uint8_t>& bytes, bool reliable) {
    return enet_packet_create(bytes.data(), bytes.size(),
                              reliable ? ENET_PACKET_FLAG_RELIABLE : ENET_PACKET_FLAG_UNSEQUENCED);
}

}  // namespace

EnetLink::EnetLink(ENetHost* host, bool hosting) : host_(host), hosting_(hosting) {}

EnetLink::~EnetLink() {
    if (host_) enet_host_destroy(host_);
}

std::variant<std::unique_ptr<EnetLink>, std::string> EnetLink::host(std::uint16_t port) {
    if (!started()) return std::string("The network library could not start.");
    ENetAddress address{};
    address.host = ENET_HOST_ANY;
    address.port = port;
    // Bandwidths of 0 tell ENet to set no limit.
    ENetHost* host = enet_host_create(&address, kMostConnections, kChannels, 0, 0);
    if (!host)
        return "Cannot listen on port " + std::to_string(port) +
               ": another program may be using it.";
    bound(host);
    return std::unique_ptr<EnetLink>(new EnetLink(host, true));
}

std::variant<std::unique_ptr<EnetLink>, std::string> EnetLink::join(const std::string& name,
                                                                    std::uint16_t port) {
    if (!started()) return std::string("The network library could not start.");
    ENetAddress address{};
    address.port = port;
    // An empty name is refused before the resolver is asked; the name echoed back is cut to 64
    // characters so a long one keeps the message short.
    if (name.empty() || enet_address_set_host(&address, name.c_str()) != 0)
        return "Cannot find the address \"" + name.substr(0, 64) + "\".";
    // A null address means the socket binds to no fixed port; one peer slot is enough for the one
    // host.
    ENetHost* host = enet_host_create(nullptr, 1, kChannels, 0, 0);
    if (!host) return std::string("Cannot open a network socket.");
    bound(host);
    auto link = std::unique_ptr<EnetLink>(new EnetLink(host, false));
    // Kept so that a DISCONNECT on this attempt before any CONNECT can be told apart as no answer
    // from the host.
    link->connecting_ = enet_host_connect(host, &address, kChannels, 0);
    if (!link->connecting_) return std::string("Cannot start a connection.");
    return link;
}

int EnetLink::socket() const {
    return int(host_->socket);
}

std::uint16_t EnetLink::port() const {
    ENetAddress address{};
    enet_socket_get_address(host_->socket, &address);
    return address.port;
}

void EnetLink::service(Peer& peer, std::int64_t wall_now) {
    ENetEvent event;
    // A timeout of 0 handles every event already waiting and returns without blocking.
    while (enet_host_service(host_, &event, 0) > 0) {
        switch (event.type) {
            case ENET_EVENT_TYPE_CONNECT:
                // On a host, the first to connect becomes the guest; on a guest, CONNECT means the
                // host answered.
                if (hosting_ && !other_) {
                    other_ = event.peer;
                } else if (hosting_) {
                    // One guest per host: the others are told so and let go.
                    ++refused_;
                    std::vector<std::uint8_t> refusal;
                    encode({kVersion, 0, Refuse{Refusal::Busy}}, refusal);
                    enet_peer_send(event.peer, 1, packet_of(refusal, true));
                    // Disconnecting later, not at once, lets the queued refusal leave before the
                    // connection drops.
                    enet_peer_disconnect_later(event.peer, 0);
                } else {
                    other_ = event.peer;
                    connecting_ = nullptr;
                }
                break;
            case ENET_EVENT_TYPE_RECEIVE:
                // Packets from any peer but other_ are dropped unread; every packet is destroyed
                // here once it has been handled.
                if (event.peer == other_)
                    peer.datagram({event.packet->data, event.packet->dataLength}, wall_now);
                enet_packet_destroy(event.packet);
                break;
            case ENET_EVENT_TYPE_DISCONNECT:
                if (event.peer == other_) {
                    other_ = nullptr;
                    // A guest still Connecting was let go by the host, as a refused guest is; any
                    // later drop means the link broke.
                    peer.lost(peer.state() == State::Connecting
                                  ? "The host let the connection go."
                                  : "The other side's connection dropped.");
                } else if (event.peer == connecting_) {
                    connecting_ = nullptr;
                    peer.lost("No answer from the host: is it hosting, and is its port open?");
                }
                break;
            case ENET_EVENT_TYPE_NONE:
                break;
        }
    }
    // Read after the events are drained, so the Peer gets ENet's latest round-trip estimate.
    if (other_) peer.set_round_trip(other_->roundTripTime);
    send_all(peer);
}

void EnetLink::send_all(Peer& peer) {
    for (const std::vector<std::uint8_t>& bytes : peer.take_outgoing()) {
        if (!other_) continue;
        // The message's kind is read from its fourth byte. Only inputs go unreliable on channel 0;
        // anything of 3 bytes or fewer goes reliable on channel 1. With no other side, the
        // messages are still taken and discarded.
        const bool inputs = bytes.size() > 3 && bytes[3] == std::uint8_t(Kind::Inputs);
        enet_peer_send(other_, inputs ? 0 : 1, packet_of(bytes, !inputs));
    }
    // Sends now instead of waiting for the next service call.
    enet_host_flush(host_);
}

void EnetLink::close(Peer& peer) {
    peer.leave();
    send_all(peer);
    if (other_) enet_peer_disconnect_later(other_, 0);
    // A moment for the goodbye to go out; nothing of the other side's is read any more.
    ENetEvent event;
    // At most ten waits of 10 ms each, about 100 ms, stopping early on an error; packets arriving
    // meanwhile are destroyed and never reach the Peer.
    for (int i = 0; i < 10 && enet_host_service(host_, &event, 10) >= 0; ++i)
        if (event.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(event.packet);
}

}  // namespace online
