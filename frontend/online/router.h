// The home router's port, opened when a player hosts: with UPnP (Debian's miniupnpc), the
// routers on the local network asked for a moment, the one that answers asked for its outside
// address and to send the game's UDP port to this machine; where no router speaks UPnP, with
// NAT-PMP (Debian's libnatpmp), the default gateway asked the same on its port 5351. The
// mapping is removed when the game ends. Only a host asks, and only once it asked to host;
// nothing here listens. Each call waits on the network (up to the wait given and the router's
// answer): call it off the window's thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace online {

inline constexpr int kRouterWaitMs = 2000;  // how long the routers are given to answer

// How the routers are asked: UPnP, then NAT-PMP at the default gateway, each given up to
// `wait_ms`; or, with `nat_pmp_gateway` (an IPv4 address), NAT-PMP at that address alone.
struct RouterAsk {
    int wait_ms = kRouterWaitMs;
    std::string nat_pmp_gateway;
};

struct RouterAnswer {
    std::string outside_address;  // empty when no router told it
    bool port_open = false;       // the router sends the port to this machine
    std::string why;              // when the port is not open: why, in a few words
};

// The outside address alone, without opening anything (the online dialog's).
RouterAnswer ask_router(const RouterAsk& ask = {});

// The port opened on the router for as long as this lives.
class RouterPort {
public:
    RouterPort() = default;
    ~RouterPort();
    RouterPort(const RouterPort&) = delete;
    RouterPort& operator=(const RouterPort&) = delete;

    // Asks the router to send UDP `port` to this machine.
    RouterAnswer open(std::uint16_t port, const RouterAsk& ask = {});
    // Removes the mapping, if one was made.
    void close();

private:
    struct Mapping;
    Mapping* mapping_ = nullptr;
};

// What a player reads of an answer: the outside address to give a friend, or, plainly, that
// the port must be forwarded by hand.
std::string router_words(const RouterAnswer& answer, std::uint16_t port);

}  // namespace online
