// The addresses and numbers a player gives for online play, checked: `--host [PORT]`,
// `--join ADDRESS[:PORT]`, `--delay MS`, and the same fields of the dialog.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "frontend/online/enet_link.h"
#include "frontend/outside/numbers.h"

namespace online {

struct Address {
    std::string host;
    std::uint16_t port = kDefaultPort;
};

// A port from 1 to 65535 (0 lets the system choose, for tests).
outside::Checked<std::uint16_t> port_of(std::string_view text);
// A name or an IPv4 address, and a port after a ':' if any. An IPv6 address in brackets
// ("[::1]:7817") is read, and refused with the reason: this build's ENet speaks IPv4.
outside::Checked<Address> address_of(std::string_view text);
// An input delay in ms, from 1 to kLongestInputDelay.
outside::Checked<std::int64_t> delay_of(std::string_view text);

}  // namespace online
