// One side of an online game over any link that carries datagrams: the handshake, the checks
// every packet passes before anything reads it, the game's clock kept with the other side's,
// and what to send. The link (ENet, or the simulated link of the tests) only moves bytes.
//
// The guest says hello with its version until the host welcomes it with the session's token
// (or refuses it: another version, or a guest already there); from then on a packet without
// the token is dropped. Both sides start their game's clock when the handshake ends. Nothing
// from the other side is trusted: bytes that are not a packet, a packet of the wrong kind for
// the moment or with the wrong token, and packets past the rate limit are dropped and counted.
// No packet for two and a half seconds, or the other side's goodbye, and the other side is gone:
// the game goes on locally. Wall time is the caller's steady clock in milliseconds.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "frontend/online/protocol.h"
#include "frontend/online/sync.h"

namespace online {

enum class Role : std::uint8_t { Host, Guest };
enum class State : std::uint8_t { Connecting, Playing, Refused, Gone };

inline constexpr std::int64_t kGoneAfterMs = 2500;      // without a packet: told within 3 s
inline constexpr std::int64_t kNoAnswerAfterMs = 5000;  // a guest's hello unanswered
// An inputs packet at least this often; an input goes at once.
inline constexpr std::int64_t kBeatMs = 32;
inline constexpr std::int64_t kHelloEveryMs = 250;
inline constexpr Ms kChooseDelayForMs = 3000;  // the game's first moments, for the input delay
// Packets taken from the other side: a burst of this many, then this many a second.
inline constexpr double kPacketBurst = 300;
inline constexpr double kPacketsPerSecond = 300;

struct PeerCounts {
    std::uint64_t received = 0;  // datagrams
    std::uint64_t taken = 0;     // packets read
    std::array<std::uint64_t, kFaultCount> malformed{};
    std::uint64_t wrong_token = 0;
    std::uint64_t out_of_turn = 0;  // a kind the moment does not take
    std::uint64_t rate_limited = 0;
    std::uint64_t sent = 0, sent_bytes = 0, received_bytes = 0;

    std::uint64_t dropped() const;
};

class Peer {
public:
    // `token` is the host's session token (any number but 0, drawn at random by the caller);
    // the guest's is the host's once welcomed.
    Peer(Role role, session::Session& session, SyncOptions options, std::uint32_t token,
         std::int64_t wall_now);

    Role role() const { return role_; }
    State state() const { return state_; }
    // Why the game is not (or no longer) online, in a sentence; empty while it is.
    const std::string& why() const { return why_; }

    // A datagram from the other side.
    void datagram(std::span<const std::uint8_t> bytes, std::int64_t wall_now);
    // The link lost the other side, for `why`.
    void lost(std::string why);
    // This side leaves: a goodbye to send.
    void leave();

    // Runs the game to where the wall clock has it (slowing a little while ahead of the other
    // side), and makes what is to be sent. Returns the game's moment.
    Ms run(std::int64_t wall_now);
    // The datagrams to send, in order.
    std::vector<std::vector<std::uint8_t>> take_outgoing() { return std::exchange(out_, {}); }

    // The round trip as the link measures it, for keeping the clocks together.
    void set_round_trip(std::int64_t ms) { round_trip_ = ms; }
    std::int64_t round_trip() const { return round_trip_; }
    // How far this side's game runs ahead of the other's, as far as can be told.
    Ms ahead() const;

    Sync& sync() { return sync_; }
    const Sync& sync() const { return sync_; }
    const PeerCounts& counts() const { return counts_; }
    std::uint32_t token() const { return token_; }

private:
    void send(Body body, std::uint32_t token);
    bool admit(std::int64_t wall_now);
    void take_playing(const Packet& packet, std::int64_t wall_now);

    Role role_;
    session::Session& session_;
    Sync sync_;
    std::uint32_t token_;
    State state_ = State::Connecting;
    std::string why_;
    std::int64_t started_ = 0;    // wall time the handshake began
    std::int64_t game_zero_ = 0;  // wall time of the game's 0 ms
    std::int64_t last_wall_ = 0;  // of the last run
    double game_ms_ = 0;          // the game's clock, slowed while ahead
    std::int64_t last_heard_ = 0;
    std::int64_t last_sent_ = -1'000'000;
    std::int64_t last_hello_ = -1'000'000;
    std::int64_t heard_now_at_ = 0;  // wall time when the other's `now` came
    std::int64_t round_trip_ = 0;
    double bucket_ = kPacketBurst;
    std::int64_t bucket_at_ = 0;
    std::vector<std::vector<std::uint8_t>> out_;
    PeerCounts counts_;
};

}  // namespace online
