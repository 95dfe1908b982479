#include "frontend/online/router.h"

#include <arpa/inet.h>
#include <miniupnpc/miniupnpc.h>
#include <miniupnpc/upnpcommands.h>
#include <miniupnpc/upnperrors.h>
#include <natpmp.h>
#include <poll.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <optional>

namespace online {

namespace {

constexpr const char* kDescription = "Brawlbo 2";
// A mapping lasts an hour, renewed by nothing: a crash leaves no hole.
constexpr std::uint32_t kLeaseSeconds = 3600;
constexpr int kOnlyPermanentLeases = 725;
constexpr const char* kNoNatPmp = "no router answered to NAT-PMP";
constexpr int kRemoveWaitMs = 250;  // a removal's answer is waited for this long at most
constexpr const char* kNoNatPmpGateway = "no gateway to ask with NAT-PMP";
constexpr const char* kNoRouter = "no router answered to UPnP or NAT-PMP";

// The router that answered, and this machine's address on its side.
struct Gateway {
    UPNPUrls urls{};
    IGDdatas data{};
    std::array<char, 64> lan_address{};
    bool found = false;
    std::string why;

    explicit Gateway(int wait_ms) {
        int error = 0;
        UPNPDev* devices = upnpDiscover(wait_ms, nullptr, nullptr, 0, 0, 2, &error);
        if (!devices) {
            why = "no router answered to UPnP";
            return;
        }
        const int kind =
            UPNP_GetValidIGD(devices, &urls, &data, lan_address.data(), int(lan_address.size()));
        freeUPNPDevlist(devices);
        if (kind == 1) {
            found = true;
        } else {
            why = kind == 0 ? "no router on this network speaks UPnP"
                            : "the router's UPnP is not connected to the internet";
            if (kind != 0) FreeUPNPUrls(&urls);
        }
    }
    ~Gateway() {
        if (found) FreeUPNPUrls(&urls);
    }
    Gateway(const Gateway&) = delete;
    Gateway& operator=(const Gateway&) = delete;

    std::string outside_address() const {
        std::array<char, 64> address{};
        if (UPNP_GetExternalIPAddress(urls.controlURL, data.first.servicetype, address.data()) !=
            UPNPCOMMAND_SUCCESS)
            return {};
        return std::string(address.data());
    }
};

// A NAT-PMP gateway (RFC 6886): the default route's, or the one given.
class NatPmp {
public:
    explicit NatPmp(const std::string& gateway) {
        in_addr forced{};
        if (!gateway.empty() && inet_pton(AF_INET, gateway.c_str(), &forced) != 1) {
            why_ = "no NAT-PMP gateway at " + gateway;
            return;
        }
        if (initnatpmp(&natpmp_, gateway.empty() ? 0 : 1, forced.s_addr) != 0) {
            why_ = kNoNatPmpGateway;
            return;
        }
        open_ = true;
    }
    ~NatPmp() {
        if (open_) closenatpmp(&natpmp_);
    }
    NatPmp(const NatPmp&) = delete;
    NatPmp& operator=(const NatPmp&) = delete;

    // The gateway's outside address, asked and waited for up to `wait_ms`.
    std::optional<std::string> outside_address(int wait_ms) {
        if (!open_ || sendpublicaddressrequest(&natpmp_) < 0) {
            fail("could not ask it");
            return std::nullopt;
        }
        const auto response = answer(wait_ms);
        if (!response) return std::nullopt;
        std::array<char, INET_ADDRSTRLEN> text{};
        inet_ntop(AF_INET, &response->pnu.publicaddress.addr, text.data(), text.size());
        return std::string(text.data());
    }
    // Asks the gateway to send UDP `port` to this machine for `lease` seconds; a lease of 0
    // removes the mapping (the outside port then goes as 0, as RFC 6886 asks).
    bool map(std::uint16_t port, std::uint32_t lease, int wait_ms) {
        const std::uint16_t outside = lease > 0 ? port : 0;
        if (!open_ ||
            sendnewportmappingrequest(&natpmp_, NATPMP_PROTOCOL_UDP, port, outside, lease) < 0) {
            fail("could not ask it");
            return false;
        }
        const auto response = answer(wait_ms);
        if (response && lease > 0 && response->pnu.newportmapping.mappedpublicport != port) {
            // A friend would have to be told another port: the mapping is taken back.
            why_ = "the router offered another port";
            map(port, 0, kRemoveWaitMs);
            return false;
        }
        return response.has_value();
    }
    const std::string& why() const { return why_; }
    // Whether no gateway was there to ask, or it did not answer.
    bool silent() const { return why_ == kNoNatPmp || why_ == kNoNatPmpGateway; }

private:
    // Keeps the first reason.
    void fail(std::string why) {
        if (why_.empty()) why_ = std::move(why);
    }
    // The answer to the request just sent, its retries sent as NAT-PMP times them, for at most
    // `wait_ms`.
    std::optional<natpmpresp_t> answer(int wait_ms) {
        using Clock = std::chrono::steady_clock;
        const auto deadline = Clock::now() + std::chrono::milliseconds(wait_ms);
        for (;;) {
            natpmpresp_t response{};
            const int result = readnatpmpresponseorretry(&natpmp_, &response);
            if (result == 0) return response;
            if (result != NATPMP_TRYAGAIN) {
                fail(words(result));
                return std::nullopt;
            }
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now())
                    .count();
            if (left <= 0) {
                fail(kNoNatPmp);
                return std::nullopt;
            }
            timeval retry{};
            getnatpmprequesttimeout(&natpmp_, &retry);
            const long retry_ms = long(retry.tv_sec) * 1000 + long(retry.tv_usec) / 1000;
            pollfd socket{natpmp_.s, POLLIN, 0};
            poll(&socket, 1, int(std::clamp<long>(retry_ms, 1, long(left))));
        }
    }
    static std::string words(int result) {
        switch (result) {
            case NATPMP_ERR_NOTAUTHORIZED:
                return "the router refused to open it (NAT-PMP: not allowed)";
            case NATPMP_ERR_NETWORKFAILURE:
                return "the router is not connected to the internet (NAT-PMP)";
            case NATPMP_ERR_OUTOFRESOURCES:
                return "the router refused to open it (NAT-PMP: no room for more)";
            case NATPMP_ERR_RECVFROM:
            case NATPMP_ERR_NOGATEWAYSUPPORT:
                return kNoNatPmp;
            default:
                return "the router's NAT-PMP answer was not understood (" + std::to_string(result) +
                       ")";
        }
    }

    natpmp_t natpmp_{};
    bool open_ = false;
    std::string why_;
};

// Why NAT-PMP did not do it; where UPnP was asked first and neither answered, both are named.
std::string why_not(const NatPmp& nat_pmp, const RouterAsk& ask) {
    return nat_pmp.silent() && ask.nat_pmp_gateway.empty() ? kNoRouter : nat_pmp.why();
}

}  // namespace

struct RouterPort::Mapping {
    // UPnP's mapping, or NAT-PMP's (at `nat_pmp_gateway`, empty for the default one).
    bool nat_pmp = false;
    std::uint16_t port = 0;
    std::string control_url, service_type, nat_pmp_gateway;
};

RouterAnswer ask_router(const RouterAsk& ask) {
    RouterAnswer answer;
    if (ask.nat_pmp_gateway.empty()) {
        Gateway gateway(ask.wait_ms);
        if (gateway.found) {
            answer.outside_address = gateway.outside_address();
            answer.why = "not asked to open it";
            return answer;
        }
    }
    NatPmp nat_pmp(ask.nat_pmp_gateway);
    if (auto address = nat_pmp.outside_address(ask.wait_ms)) {
        answer.outside_address = *address;
        answer.why = "not asked to open it";
    } else {
        answer.why = why_not(nat_pmp, ask);
    }
    return answer;
}

RouterPort::~RouterPort() {
    close();
}

RouterAnswer RouterPort::open(std::uint16_t port, const RouterAsk& ask) {
    close();
    RouterAnswer answer;
    const std::string number = std::to_string(port);
    if (ask.nat_pmp_gateway.empty()) {
        Gateway gateway(ask.wait_ms);
        if (gateway.found) {
            answer.outside_address = gateway.outside_address();
            const std::string lease = std::to_string(kLeaseSeconds);
            int result =
                UPNP_AddPortMapping(gateway.urls.controlURL, gateway.data.first.servicetype,
                                    number.c_str(), number.c_str(), gateway.lan_address.data(),
                                    kDescription, "UDP", nullptr, lease.c_str());
            if (result == kOnlyPermanentLeases)
                result = UPNP_AddPortMapping(
                    gateway.urls.controlURL, gateway.data.first.servicetype, number.c_str(),
                    number.c_str(), gateway.lan_address.data(), kDescription, "UDP", nullptr, "0");
            if (result != UPNPCOMMAND_SUCCESS) {
                const char* words = strupnperror(result);
                answer.why = "the router refused to open it (" +
                             (words ? std::string(words) : "error " + std::to_string(result)) + ")";
                return answer;
            }
            answer.port_open = true;
            mapping_ = new Mapping{
                false, port, gateway.urls.controlURL, gateway.data.first.servicetype, {}};
            return answer;
        }
    }
    // No router speaks UPnP: the gateway, with NAT-PMP.
    NatPmp nat_pmp(ask.nat_pmp_gateway);
    answer.outside_address = nat_pmp.outside_address(ask.wait_ms).value_or("");
    // A gateway that did not answer the first question is not waited for again.
    if (nat_pmp.silent() || !nat_pmp.map(port, kLeaseSeconds, ask.wait_ms)) {
        answer.why = why_not(nat_pmp, ask);
        return answer;
    }
    answer.port_open = true;
    mapping_ = new Mapping{true, port, {}, {}, ask.nat_pmp_gateway};
    return answer;
}

void RouterPort::close() {
    if (!mapping_) return;
    if (mapping_->nat_pmp) {
        // The answer is waited for a moment only: the lease ends within the hour anyway.
        NatPmp(mapping_->nat_pmp_gateway).map(mapping_->port, 0, kRemoveWaitMs);
    } else {
        UPNP_DeletePortMapping(mapping_->control_url.c_str(), mapping_->service_type.c_str(),
                               std::to_string(mapping_->port).c_str(), "UDP", nullptr);
    }
    delete mapping_;
    mapping_ = nullptr;
}

std::string router_words(const RouterAnswer& answer, std::uint16_t port) {
    const std::string udp = "UDP port " + std::to_string(port);
    if (answer.port_open)
        return "The router opened " + udp + ": give your friend " +
               (answer.outside_address.empty() ? std::string("this network's outside address")
                                               : answer.outside_address);
    return "The router did not open " + udp + " (" + answer.why +
           "): to play beyond this network, forward it to this machine by hand";
}

}  // namespace online
