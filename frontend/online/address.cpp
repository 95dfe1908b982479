/*
 * Parses the settings a player gives for online play into checked values; each failure carries its
 * reason in words.
 */
#include "frontend/online/address.h"

#include <enet/enet.h>

#include <algorithm>
#include <cctype>
#include <string>

#include "frontend/online/sync.h"

namespace online {

outside::Checked<std::uint16_t> port_of(std::string_view text) {
    auto port = outside::whole_number(text, 0, 65535);
    if (!port) return outside::Checked<std::uint16_t>::wrong("port " + port.why());
    return std::uint16_t(*port);
}

outside::Checked<Address> address_of(std::string_view text) {
    using Wrong = outside::Checked<Address>;
    constexpr std::size_t kLongestName = 253;
    if (text.empty()) return Wrong::wrong("takes an address, not nothing");
    // A leading '[' or two or more colons mark IPv6: "host:7817" has one colon and reads as a name
    // with a port, while "::1" has two.
    if (text.front() == '[' || std::count(text.begin(), text.end(), ':') > 1)
        return Wrong::wrong(
            "is an IPv6 address; the network library, ENet " + std::to_string(ENET_VERSION_MAJOR) +
            "." + std::to_string(ENET_VERSION_MINOR) + "." + std::to_string(ENET_VERSION_PATCH) +
            ", speaks IPv4 only: give an IPv4 address or a name");
    Address address;
    // Splits at the first colon. With no colon the port stays kDefaultPort and the whole text is
    // the name.
    const std::size_t colon = text.find(':');
    std::string_view name = text.substr(0, colon);
    if (colon != std::string_view::npos) {
        auto port = port_of(text.substr(colon + 1));
        if (!port) return Wrong::wrong(port.why());
        address.port = *port;
    }
    // 253 characters is the longest text a DNS name can have. The port was checked first, so a bad
    // port is reported before a bad name.
    if (name.empty() || name.size() > kLongestName)
        return Wrong::wrong("takes a name or an address of at most 253 characters");
    // Only letters, digits, '.', '-' and '_' pass. This checks characters, not form: "a..b" passes
    // here and is left to the resolver.
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '_'))
            return Wrong::wrong("holds a character no address has");
    address.host = std::string(name);
    return address;
}

outside::Checked<std::int64_t> delay_of(std::string_view text) {
    return outside::whole_number(text, 1, kLongestInputDelay);
}

}  // namespace online
