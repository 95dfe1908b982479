// What a host reads of the router's answer: the outside address to give a friend, or plainly
// that the port must be forwarded by hand, and why; and NAT-PMP asked of a gateway on the
// loopback address that answers as a router would.
#include "frontend/online/router.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace online {
namespace {

TEST(Router, TheHostReadsTheOutsideAddressOrThatThePortMustBeForwardedByHand) {
    struct Case {
        RouterAnswer answer;
        const char* words;
    };
    const Case cases[] = {
        {{"203.0.113.5", true, ""},
         "The router opened UDP port 7817: give your friend 203.0.113.5"},
        {{"", true, ""},
         "The router opened UDP port 7817: give your friend this network's outside address"},
        {{"", false, "no router answered to UPnP"},
         "The router did not open UDP port 7817 (no router answered to UPnP): to play beyond "
         "this network, forward it to this machine by hand"},
        {{"203.0.113.5", false, "the router refused to open it (ConflictInMappingEntry)"},
         "The router did not open UDP port 7817 (the router refused to open it "
         "(ConflictInMappingEntry)): to play beyond this network, forward it to this machine by "
         "hand"},
    };
    for (const Case& c : cases) EXPECT_EQ(router_words(c.answer, 7817), c.words);
}

// A port never opened is never closed: closing asks nothing of the network.
TEST(Router, APortNotOpenedClosesQuietly) {
    RouterPort port;
    port.close();
    port.close();
}

// What a NAT-PMP gateway was asked to map: the port inside, the one outside, the lease.
struct Asked {
    int inside, outside;
    std::uint32_t lease;
    friend bool operator==(const Asked&, const Asked&) = default;
};

// A NAT-PMP gateway on 127.0.0.1:5351 (the two requests of RFC 6886): it tells its outside
// address, 203.0.113.7, and maps each UDP port asked with the result code given (0 maps it),
// on the outside port asked or the one it offers instead, keeping what it was asked.
class NatPmpGateway {
public:
    explicit NatPmpGateway(std::uint16_t mapping_result = 0, int offered_port = 0)
        : mapping_result_(mapping_result), offered_port_(offered_port) {
        socket_ = ::socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(5351);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bound_ = ::bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        if (bound_) serving_ = std::thread([this] { serve(); });
    }
    ~NatPmpGateway() {
        stop_ = true;
        if (serving_.joinable()) serving_.join();
        ::close(socket_);
    }
    bool bound() const { return bound_; }
    std::vector<Asked> mappings() {
        std::lock_guard lock(mutex_);
        return mappings_;
    }

private:
    void serve() {
        while (!stop_) {
            pollfd waiting{socket_, POLLIN, 0};
            if (poll(&waiting, 1, 20) <= 0) continue;
            std::array<std::uint8_t, 16> in{};
            sockaddr_in from{};
            socklen_t from_size = sizeof from;
            const ssize_t size = recvfrom(socket_, in.data(), in.size(), 0,
                                          reinterpret_cast<sockaddr*>(&from), &from_size);
            if (size < 2 || in[0] != 0) continue;
            std::vector<std::uint8_t> out = {0, std::uint8_t(128 + in[1])};
            auto put = [&out](std::uint32_t value, int bytes) {
                for (int i = bytes - 1; i >= 0; --i) out.push_back(std::uint8_t(value >> (8 * i)));
            };
            if (in[1] == 0 && size == 2) {
                put(0, 2);           // result: success
                put(1000, 4);        // seconds since the gateway started
                put(0xcb007107, 4);  // 203.0.113.7
            } else if (in[1] == 1 && size == 12) {
                const int port = in[4] << 8 | in[5], outside = in[6] << 8 | in[7];
                const std::uint32_t lease =
                    std::uint32_t(in[8]) << 24 | in[9] << 16 | in[10] << 8 | in[11];
                {
                    std::lock_guard lock(mutex_);
                    mappings_.push_back({port, outside, lease});
                }
                put(mapping_result_, 2);
                put(1000, 4);
                put(std::uint32_t(port), 2);
                put(std::uint32_t(lease > 0 && offered_port_ ? offered_port_ : outside), 2);
                put(lease, 4);
            } else {
                continue;
            }
            sendto(socket_, out.data(), out.size(), 0, reinterpret_cast<sockaddr*>(&from),
                   from_size);
        }
    }

    std::uint16_t mapping_result_;
    int offered_port_;
    int socket_ = -1;
    bool bound_ = false;
    std::atomic<bool> stop_ = false;
    std::mutex mutex_;
    std::vector<Asked> mappings_;
    std::thread serving_;
};

// One test, so that no two gateways want port 5351 at once.
TEST(Router, NatPmpOpensThePortForAnHourClosesItAndSaysWhyWhenItCannot) {
    const RouterAsk ask{1000, "127.0.0.1"};
    {
        NatPmpGateway gateway;
        ASSERT_TRUE(gateway.bound()) << "port 5351 of the loopback address is taken";
        RouterPort port;
        const RouterAnswer answer = port.open(7817, ask);
        EXPECT_EQ(router_words(answer, 7817),
                  "The router opened UDP port 7817: give your friend 203.0.113.7");
        port.close();
        port.close();  // once only
        // Opened for an hour; removed with a lease of 0 and no outside port (RFC 6886).
        EXPECT_EQ(gateway.mappings(), (std::vector<Asked>{{7817, 7817, 3600}, {7817, 0, 0}}));
        // The dialog's question: the outside address alone, nothing opened.
        const RouterAnswer asked = ask_router(ask);
        EXPECT_EQ(asked.outside_address, "203.0.113.7");
        EXPECT_FALSE(asked.port_open);
        EXPECT_EQ(gateway.mappings().size(), 2u);
    }
    struct Refusal {
        std::uint16_t result;  // RFC 6886's result code for the mapping
        const char* why;
    };
    const Refusal refusals[] = {
        {2, "the router refused to open it (NAT-PMP: not allowed)"},
        {3, "the router is not connected to the internet (NAT-PMP)"},
        {4, "the router refused to open it (NAT-PMP: no room for more)"},
    };
    for (const Refusal& refusal : refusals) {
        NatPmpGateway gateway(refusal.result);
        ASSERT_TRUE(gateway.bound());
        RouterPort port;
        const RouterAnswer answer = port.open(7817, ask);
        EXPECT_FALSE(answer.port_open);
        EXPECT_EQ(answer.why, refusal.why);
        EXPECT_EQ(answer.outside_address, "203.0.113.7");
    }
    {
        // Another outside port would have to be told to the friend: taken back, and said.
        NatPmpGateway gateway(0, 7818);
        ASSERT_TRUE(gateway.bound());
        RouterPort port;
        const RouterAnswer answer = port.open(7817, ask);
        EXPECT_FALSE(answer.port_open);
        EXPECT_EQ(answer.why, "the router offered another port");
        EXPECT_EQ(gateway.mappings(), (std::vector<Asked>{{7817, 7817, 3600}, {7817, 0, 0}}));
    }
    // Nobody at the gateway, or no gateway: said, within the wait.
    for (const char* gateway : {"127.0.0.1", "not an address"}) {
        RouterPort port;
        const RouterAnswer answer = port.open(7817, {300, gateway});
        EXPECT_FALSE(answer.port_open);
        EXPECT_EQ(answer.why, std::string(gateway) == "127.0.0.1"
                                  ? "no router answered to NAT-PMP"
                                  : "no NAT-PMP gateway at not an address");
    }
}

}  // namespace
}  // namespace online
