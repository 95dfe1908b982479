#include "frontend/online/router.h"

#include <miniupnpc/miniupnpc.h>
#include <miniupnpc/upnpcommands.h>
#include <miniupnpc/upnperrors.h>

#include <array>

namespace online {

namespace {

constexpr const char* kDescription = "Brawlbo 2";
constexpr const char* kLease = "3600";  // an hour, renewed by nothing: a crash leaves no hole
constexpr int kOnlyPermanentLeases = 725;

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

}  // namespace

struct RouterPort::Mapping {
    std::string control_url, service_type, port;
};

RouterAnswer ask_router(int wait_ms) {
    RouterAnswer answer;
    Gateway gateway(wait_ms);
    if (!gateway.found) {
        answer.why = gateway.why;
        return answer;
    }
    answer.outside_address = gateway.outside_address();
    answer.why = "not asked to open it";
    return answer;
}

RouterPort::~RouterPort() {
    close();
}

RouterAnswer RouterPort::open(std::uint16_t port, int wait_ms) {
    close();
    RouterAnswer answer;
    Gateway gateway(wait_ms);
    if (!gateway.found) {
        answer.why = gateway.why;
        return answer;
    }
    answer.outside_address = gateway.outside_address();
    const std::string number = std::to_string(port);
    int result = UPNP_AddPortMapping(gateway.urls.controlURL, gateway.data.first.servicetype,
                                     number.c_str(), number.c_str(), gateway.lan_address.data(),
                                     kDescription, "UDP", nullptr, kLease);
    if (result == kOnlyPermanentLeases)
        result = UPNP_AddPortMapping(gateway.urls.controlURL, gateway.data.first.servicetype,
                                     number.c_str(), number.c_str(), gateway.lan_address.data(),
                                     kDescription, "UDP", nullptr, "0");
    if (result != UPNPCOMMAND_SUCCESS) {
        const char* words = strupnperror(result);
        answer.why = "the router refused to open it (" +
                     (words ? std::string(words) : "error " + std::to_string(result)) + ")";
        return answer;
    }
    answer.port_open = true;
    mapping_ = new Mapping{gateway.urls.controlURL, gateway.data.first.servicetype, number};
    return answer;
}

void RouterPort::close() {
    if (!mapping_) return;
    UPNP_DeletePortMapping(mapping_->control_url.c_str(), mapping_->service_type.c_str(),
                           mapping_->port.c_str(), "UDP", nullptr);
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
