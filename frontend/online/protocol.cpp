/*
 * Encodes and decodes the fixed binary layout: an 8-byte header (magic, version, kind, token)
 * followed by a body sized by its kind, with every number little-endian. `encode` writes fields
 * through a fixed-size `Writer`, then appends them to the caller's vector. `decode` checks the
 * sizes and ranges first and only then reads through an unchecked `Reader`, returning either a
 * whole packet or the first fault found together with the claimed version.
 */
#include "frontend/online/protocol.h"

#include <array>
#include <stdexcept>
#include <type_traits>

namespace online {

namespace {

// The top bit of an input's code byte marks a release; the low bits hold the action.
constexpr std::uint8_t kRelease = 0x80;
// The highest action value accepted on the wire; `decode` rejects any code whose action bits
// exceed it.
constexpr std::uint8_t kLastAction = std::uint8_t(pads::Action::Start);

// Writes fields in order into a buffer as large as the largest packet, then into the packet's
// bytes at once.
class Writer {
public:
    // The writer does no bounds checks; its buffer holds `kLargestPacket` bytes, which `encode`'s
    // 48-input limit keeps it within.
    void u8(std::uint8_t value) { bytes_[at_++] = value; }
    void u32(std::uint32_t value) {
        // Least significant byte first, whatever the host's byte order.
        for (int i = 0; i < 4; ++i) bytes_[at_++] = std::uint8_t(value >> (8 * i));
    }
    void u64(std::uint64_t value) {
        for (int i = 0; i < 8; ++i) bytes_[at_++] = std::uint8_t(value >> (8 * i));
    }
    void append_to(std::vector<std::uint8_t>& out) const {
        out.insert(out.end(), bytes_.begin(), bytes_.begin() + std::ptrdiff_t(at_));
    }

private:
    std::array<std::uint8_t, kLargestPacket> bytes_;
    std::size_t at_ = 0;
};

// Reads fields in order; the sizes were checked before.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    // The reader does no bounds checks either; `decode` has already checked the length for each
    // read it makes.
    std::uint8_t u8() { return bytes_[at_++]; }
    std::uint32_t u32() {
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i) value |= std::uint32_t(bytes_[at_++]) << (8 * i);
        return value;
    }
    std::uint64_t u64() {
        std::uint64_t value = 0;
        for (int i = 0; i < 8; ++i) value |= std::uint64_t(bytes_[at_++]) << (8 * i);
        return value;
    }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t at_ = 0;
};

// The size of a kind's body, inputs aside.
std::optional<std::size_t> body_bytes(Kind kind) {
    // For Inputs this is only the fixed head; the 5 bytes per input are checked once the count is
    // known.
    switch (kind) {
        case Kind::Hello:
        case Kind::Bye:
            return 0;
        case Kind::Welcome:
        case Kind::Refuse:
            return 1;
        case Kind::Inputs:
            return kInputsHeadBytes;
        case Kind::Digest:
            return 4 + 8;
    }
    return std::nullopt;
}

// The version defaults to 0 for faults found before the version byte is trusted.
Decoded refused(Fault fault, std::uint8_t version = 0) {
    return {std::nullopt, fault, version};
}

}  // namespace

std::string_view describe(Fault fault) {
    switch (fault) {
        case Fault::TooShort:
            return "too short";
        case Fault::TooLong:
            return "too long";
        case Fault::NotOurs:
            return "not this game's";
        case Fault::WrongVersion:
            return "another version";
        case Fault::UnknownKind:
            return "of no known kind";
        case Fault::BadField:
            return "with a field out of range";
        case Fault::Unordered:
            return "with inputs out of order";
    }
    // Reached only for a byte value outside the enumerators.
    return "wrong";
}

std::uint8_t input_code(pads::Action action, pads::Edge edge) {
    // For example, action value 3 pressed gives 0x03 and released gives 0x83.
    return std::uint8_t(action) | (edge == pads::Edge::Release ? kRelease : 0);
}

Decoded decode(std::span<const std::uint8_t> bytes) {
    // The overall bounds are checked first, so the four header bytes can be read without further
    // checks.
    if (bytes.size() > kLargestPacket) return refused(Fault::TooLong);
    if (bytes.size() < kHeaderBytes) return refused(Fault::TooShort);
    if (bytes[0] != kMagic[0] || bytes[1] != kMagic[1]) return refused(Fault::NotOurs);
    const std::uint8_t version = bytes[2];
    const std::uint8_t kind_byte = bytes[3];
    // A hello of another version is read so far that the host can say so.
    if (version != kVersion) return refused(Fault::WrongVersion, version);
    if (kind_byte < std::uint8_t(Kind::Hello) || kind_byte > std::uint8_t(Kind::Bye))
        return refused(Fault::UnknownKind, version);
    const Kind kind = Kind(kind_byte);
    // The kind was range-checked just above, so `body_bytes` always has a value here.
    const std::size_t fixed = kHeaderBytes + *body_bytes(kind);
    if (bytes.size() < fixed) return refused(Fault::TooShort, version);

    // Skips the magic, version and kind bytes; the token comes next.
    Reader read(bytes.subspan(4));
    Packet packet;
    packet.version = version;
    packet.token = read.u32();
    switch (kind) {
        case Kind::Hello:
            packet.body = Hello{};
            break;
        case Kind::Welcome: {
            const std::uint8_t match = read.u8();
            if (match > 1) return refused(Fault::BadField, version);
            packet.body = Welcome{match == 1};
            break;
        }
        case Kind::Bye:
            packet.body = Bye{};
            break;
        case Kind::Refuse: {
            const std::uint8_t why = read.u8();
            if (why != std::uint8_t(Refusal::Busy) && why != std::uint8_t(Refusal::WrongVersion))
                return refused(Fault::BadField, version);
            packet.body = Refuse{Refusal(why)};
            break;
        }
        case Kind::Digest: {
            Digest digest;
            digest.at = read.u32();
            digest.digest = read.u64();
            if (digest.at > kLatestMs) return refused(Fault::BadField, version);
            packet.body = digest;
            break;
        }
        case Kind::Inputs: {
            Inputs inputs;
            inputs.received = read.u32();
            inputs.through = read.u32();
            inputs.now = read.u32();
            inputs.first = read.u32();
            const std::size_t count = read.u8();
            // The count is bounded first, so the exact length check below cannot overflow and the
            // length cannot exceed the largest packet.
            if (count > kMaxInputsPerPacket) return refused(Fault::BadField, version);
            if (bytes.size() < fixed + count * kInputBytes)
                return refused(Fault::TooShort, version);
            if (bytes.size() > fixed + count * kInputBytes) return refused(Fault::TooLong, version);
            // `first + count` must stay at or below `kLatestMs`; with 48 inputs, `first` may be at
            // most 0x7fffffff − 48.
            if (inputs.through > kLatestMs || inputs.now > kLatestMs ||
                inputs.first > kLatestMs - count)
                return refused(Fault::BadField, version);
            inputs.inputs.reserve(count);
            for (std::size_t i = 0; i < count; ++i) {
                StampedInput input;
                input.at = read.u32();
                const std::uint8_t code = read.u8();
                // The release bit is masked off before the range check, so either edge of any
                // valid action is accepted.
                const std::uint8_t action = code & ~kRelease;
                if (action > kLastAction) return refused(Fault::BadField, version);
                input.action = pads::Action(action);
                input.edge = code & kRelease ? pads::Edge::Release : pads::Edge::Press;
                // Stamps may repeat but never go down, and none may lie past `through`.
                if (input.at > inputs.through) return refused(Fault::Unordered, version);
                if (!inputs.inputs.empty() && input.at < inputs.inputs.back().at)
                    return refused(Fault::Unordered, version);
                inputs.inputs.push_back(input);
            }
            packet.body = std::move(inputs);
            break;
        }
    }
    // Inputs packets were matched to their exact length above; every other kind must end right
    // after its fixed body.
    if (kind != Kind::Inputs && bytes.size() > fixed) return refused(Fault::TooLong, version);
    // The fault field is ignored when a packet is present.
    return {std::move(packet), Fault::TooShort, version};
}

void encode(const Packet& packet, std::vector<std::uint8_t>& bytes) {
    Writer out;
    out.u8(kMagic[0]);
    out.u8(kMagic[1]);
    out.u8(packet.version);
    // The kind byte is the variant's index plus one, which relies on `Body` listing its
    // alternatives in the same order as `Kind`.
    out.u8(std::uint8_t(Kind(packet.body.index() + 1)));
    out.u32(packet.token);
    std::visit(
        [&](const auto& body) {
            using T = std::decay_t<decltype(body)>;
            if constexpr (std::is_same_v<T, Welcome>) {
                out.u8(body.match ? 1 : 0);
            } else if constexpr (std::is_same_v<T, Refuse>) {
                out.u8(std::uint8_t(body.why));
            } else if constexpr (std::is_same_v<T, Digest>) {
                out.u32(body.at);
                out.u64(body.digest);
            } else if constexpr (std::is_same_v<T, Inputs>) {
                // This throws before anything is written, so the fixed writer buffer never
                // overflows.
                if (body.inputs.size() > kMaxInputsPerPacket)
                    throw std::length_error("more inputs than a packet holds");
                out.u32(body.received);
                out.u32(body.through);
                out.u32(body.now);
                out.u32(body.first);
                out.u8(std::uint8_t(body.inputs.size()));
                for (const StampedInput& input : body.inputs) {
                    out.u32(input.at);
                    out.u8(input_code(input.action, input.edge));
                }
            }
        },
        packet.body);
    // Appends the packet to the caller's vector without clearing it, so several packets can share
    // one buffer.
    out.append_to(bytes);
}

std::vector<std::uint8_t> encode(const Packet& packet) {
    std::vector<std::uint8_t> out;
    encode(packet, out);
    return out;
}

}  // namespace online
