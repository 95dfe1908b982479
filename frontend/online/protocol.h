// What crosses the wire between two sides of an online game, and nothing else: the handshake,
// each side's own actions stamped with the game millisecond they apply at, and a digest of the
// whole state at confirmed moments. Never a path, a script or a state.
//
// Every packet starts with the same eight bytes: "B2", the protocol's version, the packet's
// kind and the session's token (the host's, handed to the guest in its welcome; zero in the
// guest's hello). Numbers are little-endian whatever the machine. A packet is read whole or
// not at all: decode() checks its size against its kind, the version, every field's range and
// the order of its inputs, and says what is wrong in a few words when it refuses one.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <variant>
#include <vector>

#include "frontend/pads/player_input.h"

namespace online {

inline constexpr std::uint8_t kVersion = 2;  // 2: the welcome says whether a match is played
inline constexpr std::array<std::uint8_t, 2> kMagic = {'B', '2'};
inline constexpr std::size_t kHeaderBytes = 8;
// A packet holds at most this many inputs; a side that has more unacknowledged sends the
// oldest first.
inline constexpr std::size_t kMaxInputsPerPacket = 48;
inline constexpr std::size_t kInputBytes = 5;  // its millisecond (4) and what it is (1)
inline constexpr std::size_t kInputsHeadBytes = 4 * 4 + 1;
inline constexpr std::size_t kLargestPacket =
    kHeaderBytes + kInputsHeadBytes + kMaxInputsPerPacket * kInputBytes;
// Game milliseconds on the wire stay below this: about 24 days of play.
inline constexpr std::uint32_t kLatestMs = 0x7fffffff;

enum class Kind : std::uint8_t { Hello = 1, Welcome, Refuse, Inputs, Digest, Bye };

// Why a host turns a guest away.
enum class Refusal : std::uint8_t { Busy = 1, WrongVersion };

// One of a side's own actions, pressed or let go, and the game millisecond it applies at.
struct StampedInput {
    std::uint32_t at = 0;
    pads::Action action = pads::Action::WalkLeft;
    pads::Edge edge = pads::Edge::Press;
    friend bool operator==(const StampedInput&, const StampedInput&) = default;
};

// The guest asks to play. Its version is the header's.
struct Hello {
    friend bool operator==(const Hello&, const Hello&) = default;
};
// The host takes the guest: from now on every packet carries the header's token. Both sides
// then play as the host chose: a match (match mode) or the endless fight.
struct Welcome {
    bool match = false;
    friend bool operator==(const Welcome&, const Welcome&) = default;
};
struct Refuse {
    Refusal why = Refusal::Busy;
    friend bool operator==(const Refuse&, const Refuse&) = default;
};
// A side's inputs from its `first`-th on (counted from 0 since the game began), sent again
// until the other side acknowledges them: `received` is how many of the other side's inputs
// this side holds. `through` says the sender has sent every input it will ever stamp before
// that millisecond, and `now` where its game stands.
struct Inputs {
    std::uint32_t received = 0;
    std::uint32_t through = 0;
    std::uint32_t now = 0;
    std::uint32_t first = 0;
    std::vector<StampedInput> inputs;
    friend bool operator==(const Inputs&, const Inputs&) = default;
};
// The digest of the whole state at a confirmed millisecond (runtime/state_digest.h).
struct Digest {
    std::uint32_t at = 0;
    std::uint64_t digest = 0;
    friend bool operator==(const Digest&, const Digest&) = default;
};
// The side leaves the game.
struct Bye {
    friend bool operator==(const Bye&, const Bye&) = default;
};

using Body = std::variant<Hello, Welcome, Refuse, Inputs, Digest, Bye>;

struct Packet {
    std::uint8_t version = kVersion;
    std::uint32_t token = 0;
    Body body;
    friend bool operator==(const Packet&, const Packet&) = default;
};

// What is wrong with bytes that are not a packet; each is counted apart.
enum class Fault : std::uint8_t {
    TooShort,  // shorter than its kind's size
    TooLong,   // longer than its kind's size, or than any packet
    NotOurs,   // not "B2"
    WrongVersion,
    UnknownKind,
    BadField,   // a field out of its range: an action, an edge, a refusal, a millisecond, a yes/no
    Unordered,  // inputs whose milliseconds go down, or past the packet's `through`
};
inline constexpr std::size_t kFaultCount = 7;
std::string_view describe(Fault fault);

struct Decoded {
    std::optional<Packet> packet;
    Fault fault = Fault::TooShort;  // when there is no packet
    // The version the bytes claim, for a hello from another version (the host answers it).
    std::uint8_t version = 0;
};

Decoded decode(std::span<const std::uint8_t> bytes);
// Appends the packet's bytes to `out`. An Inputs body holds at most kMaxInputsPerPacket inputs
// (the caller cuts it; more throws std::length_error).
void encode(const Packet& packet, std::vector<std::uint8_t>& out);
std::vector<std::uint8_t> encode(const Packet& packet);

// What an input is on the wire: the action in the low bits, the release in the top bit.
std::uint8_t input_code(pads::Action action, pads::Edge edge);

}  // namespace online
