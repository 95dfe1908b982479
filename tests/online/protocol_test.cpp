// The packets: each kind read back as written, and bytes that are not a packet refused with
// what is wrong with them.
#include "frontend/online/protocol.h"

#include <gtest/gtest.h>

#include <functional>

namespace online {
namespace {

// Each kind of packet is encoded, checked against the largest size a packet may have, decoded and
// compared whole with what was written.
TEST(Packets, ReadBackAsWritten) {
    Inputs inputs{7, 1500, 1460, 3, {}};
    // Moments rise by 10 from 1000, action values run 0 to 6 in turn (7 is refused below) and
    // edges alternate Press and Release, so the packet holding the most inputs carries varied
    // fields.
    for (std::uint32_t i = 0; i < kMaxInputsPerPacket; ++i)
        inputs.inputs.push_back(
            {1000 + i * 10, pads::Action(i % 7), i % 2 ? pads::Edge::Release : pads::Edge::Press});
    // Both values of Welcome's flag, a zero and a full 32-bit second header field, a full and an
    // empty Inputs and a 64-bit digest value, so every field's whole width must come back
    // unchanged.
    const Packet packets[] = {
        {kVersion, 0, Hello{}},
        {kVersion, 0xdeadbeef, Welcome{}},
        {kVersion, 0xdeadbeef, Welcome{true}},
        {kVersion, 0, Refuse{Refusal::WrongVersion}},
        {kVersion, 42, inputs},
        {kVersion, 42, Inputs{}},
        {kVersion, 42, Digest{3000, 0x0123456789abcdef}},
        {kVersion, 42, Bye{}},
    };
    for (const Packet& packet : packets) {
        const std::vector<std::uint8_t> bytes = encode(packet);
        EXPECT_LE(bytes.size(), kLargestPacket);
        const Decoded decoded = decode(bytes);
        // Stopping here keeps a failed decode from being dereferenced on the next line, and says
        // which fault it met.
        ASSERT_TRUE(decoded.packet) << describe(decoded.fault);
        EXPECT_EQ(*decoded.packet, packet);
    }
}

TEST(Packets, BytesThatAreNoPacketAreRefusedWithTheirFault) {
    // The cases below spoil single bytes of this encoding at fixed offsets: byte 0 marks the game,
    // byte 2 the version, byte 3 the kind, and fields of the Inputs body lie at kHeaderBytes plus
    // 4, 5, 7 and 16.
    const std::vector<std::uint8_t> good = encode(
        {kVersion, 42, Inputs{1, 2000, 1900, 0, {{1990, pads::Action::Kick, pads::Edge::Press}}}});
    struct Case {
        const char* what;
        std::function<void(std::vector<std::uint8_t>&)> spoil;
        Fault fault;
    };
    // Cutting to 5 bytes leaves a header short, dropping the last byte cuts the one input, and
    // both lengthenings are TooLong, so the decoder must check the size each field implies.
    const Case cases[] = {
        {"empty", [](auto& b) { b.clear(); }, Fault::TooShort},
        {"a header cut", [](auto& b) { b.resize(5); }, Fault::TooShort},
        {"an input cut", [](auto& b) { b.pop_back(); }, Fault::TooShort},
        {"a byte more", [](auto& b) { b.push_back(0); }, Fault::TooLong},
        {"far too long", [](auto& b) { b.resize(4096); }, Fault::TooLong},
        {"another game's", [](auto& b) { b[0] = 'X'; }, Fault::NotOurs},
        {"another version", [](auto& b) { b[2] = kVersion + 1; }, Fault::WrongVersion},
        {"kind 0", [](auto& b) { b[3] = 0; }, Fault::UnknownKind},
        {"kind 200", [](auto& b) { b[3] = 200; }, Fault::UnknownKind},
        {"an action past Start", [](auto& b) { b.back() = 7; }, Fault::BadField},
        {"more inputs than a packet holds", [](auto& b) { b[kHeaderBytes + 16] = 200; },
         Fault::BadField},
        {"an input after `through`",
         [](auto& b) {
             // Zeroing these two bytes lowers `through` below the input's moment 1990; the decoder
             // reports that as Unordered rather than BadField.
             b[kHeaderBytes + 4] = 0;
             b[kHeaderBytes + 5] = 0;
         },
         Fault::Unordered},
        {"a moment past the latest", [](auto& b) { b[kHeaderBytes + 7] = 0x80; }, Fault::BadField},
    };
    // Each case spoils a fresh copy of the good bytes, so no case's change carries into the next.
    for (const Case& c : cases) {
        std::vector<std::uint8_t> bytes = good;
        c.spoil(bytes);
        const Decoded decoded = decode(bytes);
        EXPECT_FALSE(decoded.packet) << c.what;
        EXPECT_EQ(decoded.fault, c.fault) << c.what << ": " << describe(decoded.fault);
    }
    // Inputs whose moments go down, a refusal of no known reason, and a welcome whose match is
    // neither yes nor no.
    Inputs unordered{0,
                     3000,
                     2900,
                     0,
                     {{2000, pads::Action::Kick, pads::Edge::Press},
                      {1999, pads::Action::Kick, pads::Edge::Release}}};
    // The encoder writes moments as they are given, so the falling moments 2000 then 1999 reach
    // the decoder, which is where order is checked.
    EXPECT_EQ(decode(encode({kVersion, 1, unordered})).fault, Fault::Unordered);
    std::vector<std::uint8_t> refusal = encode({kVersion, 0, Refuse{Refusal::Busy}});
    // A refusal's reason is its last byte, and 9 is no Refusal the decoder knows.
    refusal.back() = 9;
    EXPECT_EQ(decode(refusal).fault, Fault::BadField);
    std::vector<std::uint8_t> welcome = encode({kVersion, 7, Welcome{true}});
    // A welcome's flag is its last byte; only 0 and 1 are read as no and yes.
    welcome.back() = 2;
    EXPECT_EQ(decode(welcome).fault, Fault::BadField);
}

}  // namespace
}  // namespace online
