/*
 * Runs one side of a two-player online game. `datagram()` screens each incoming datagram in turn:
 * the rate limit, decoding, the peer's state and the token. Only packets that pass all of these
 * reach the `Sync`. `run()` advances the game clock, declares the other side gone after a silence,
 * and queues digests and inputs. `send()` encodes every outgoing packet into `out_`, which
 * `take_outgoing()` drains. The state goes from Connecting to Playing on the handshake, and at
 * most once to Refused or Gone, after which incoming packets are only counted.
 */
#include "frontend/online/peer.h"

#include <algorithm>
#include <numeric>
#include <utility>

namespace online {

// Each received datagram bumps exactly one of `taken`, a `malformed` slot, `wrong_token`,
// `out_of_turn` or `rate_limited`, so `received` equals `taken` plus this sum.
std::uint64_t PeerCounts::dropped() const {
    return std::accumulate(malformed.begin(), malformed.end(), std::uint64_t(0)) + wrong_token +
           out_of_turn + rate_limited;
}

Peer::Peer(Role role, session::Session& session, SyncOptions options, std::uint32_t token,
           std::int64_t wall_now)
    : role_(role),
      session_(session),
      sync_(session,
            [&] {
                // The host always plays player one and the guest player two, whatever the caller
                // put in `options.own`.
                options.own =
                    role == Role::Host ? fighters::PlayerNo::One : fighters::PlayerNo::Two;
                return options;
            }()),
      token_(role == Role::Host ? std::max<std::uint32_t>(token, 1) : 0),
      started_(wall_now),
      last_wall_(wall_now),
      last_heard_(wall_now),
      bucket_at_(wall_now) {}

void Peer::send(Body body, std::uint32_t token) {
    std::vector<std::uint8_t> bytes;
    encode({kVersion, token, std::move(body)}, bytes);
    ++counts_.sent;
    counts_.sent_bytes += bytes.size();
    out_.push_back(std::move(bytes));
}

bool Peer::admit(std::int64_t wall_now) {
    // The bucket refills at 300 per second, capped at the 300-packet burst. For example, an empty
    // bucket 10 ms later holds 10 × 300 / 1000 = 3, so three more packets pass.
    bucket_ = std::min(kPacketBurst,
                       bucket_ + double(wall_now - bucket_at_) * kPacketsPerSecond / 1000.0);
    bucket_at_ = wall_now;
    if (bucket_ < 1) return false;
    bucket_ -= 1;
    return true;
}

void Peer::datagram(std::span<const std::uint8_t> bytes, std::int64_t wall_now) {
    ++counts_.received;
    counts_.received_bytes += bytes.size();
    if (!admit(wall_now)) {
        ++counts_.rate_limited;
        return;
    }
    Decoded decoded = decode(bytes);
    if (!decoded.packet) {
        ++counts_.malformed[std::size_t(decoded.fault)];
        // A guest of another version is told so, once it says hello.
        if (role_ == Role::Host && decoded.fault == Fault::WrongVersion && bytes.size() >= 4 &&
            bytes[3] == std::uint8_t(Kind::Hello))
            send(Refuse{Refusal::WrongVersion}, 0);
        return;
    }
    const Packet& packet = *decoded.packet;
    // Once the game has ended either way, nothing more from the link is acted on.
    if (state_ == State::Refused || state_ == State::Gone) {
        ++counts_.out_of_turn;
        return;
    }
    if (role_ == Role::Host && std::holds_alternative<Hello>(packet.body)) {
        // The guest's hello, or its hello again when the welcome was lost.
        if (packet.token != 0) {
            ++counts_.wrong_token;
            return;
        }
        ++counts_.taken;
        // A repeated hello only gets the welcome again; the clock started by the first one is not
        // reset.
        if (state_ == State::Connecting) {
            state_ = State::Playing;
            game_zero_ = wall_now;
            last_wall_ = wall_now;
            last_heard_ = wall_now;
        }
        send(Welcome{sync_.options().match}, token_);
        return;
    }
    // A connecting guest accepts only a refusal or a welcome carrying a nonzero token; that token
    // then guards every later packet.
    if (role_ == Role::Guest && state_ == State::Connecting) {
        if (const auto* refuse = std::get_if<Refuse>(&packet.body)) {
            ++counts_.taken;
            state_ = State::Refused;
            why_ = refuse->why == Refusal::Busy ? "The host already has a guest."
                                                : "The host plays another version of the game.";
            return;
        }
        if (const auto* welcome = std::get_if<Welcome>(&packet.body);
            welcome && packet.token != 0) {
            ++counts_.taken;
            sync_.set_match(welcome->match);  // the host's choice, before anything is played
            token_ = packet.token;
            state_ = State::Playing;
            game_zero_ = wall_now;
            last_wall_ = wall_now;
            last_heard_ = wall_now;
            return;
        }
        ++counts_.out_of_turn;
        return;
    }
    if (state_ != State::Playing) {
        ++counts_.out_of_turn;
        return;
    }
    if (packet.token != token_) {
        ++counts_.wrong_token;
        return;
    }
    take_playing(packet, wall_now);
}

void Peer::take_playing(const Packet& packet, std::int64_t wall_now) {
    if (const auto* inputs = std::get_if<Inputs>(&packet.body)) {
        sync_.take(*inputs);
        // Only inputs carry the other side's `now`, so only they move the reference point that
        // `ahead()` extrapolates from.
        heard_now_at_ = wall_now;
    } else if (const auto* digest = std::get_if<Digest>(&packet.body)) {
        sync_.take(*digest);
    } else if (std::holds_alternative<Bye>(packet.body)) {
        lost("The other player left.");
    } else if (std::holds_alternative<Welcome>(packet.body)) {
        // The host's welcome again, after a hello of ours crossed it.
    } else {
        ++counts_.out_of_turn;
        return;
    }
    ++counts_.taken;
    // Silence is measured from the last packet actually taken, so dropped packets do not keep the
    // connection alive.
    last_heard_ = wall_now;
}

void Peer::lost(std::string why) {
    // The first reason for ending is kept; later losses do not overwrite it.
    if (state_ == State::Gone || state_ == State::Refused) return;
    state_ = State::Gone;
    why_ = std::move(why);
}

void Peer::leave() {
    // A goodbye needs the session token, so it is sent only while playing.
    if (state_ == State::Playing) send(Bye{}, token_);
    state_ = State::Gone;
    why_ = "This side left.";
}

Ms Peer::ahead() const {
    // This estimates the other side's present time as its last reported `now`, plus the wall time
    // since then, plus half the round trip. For example, other_now 1000, heard 40 ms before the
    // last run and a round trip of 60 give 1070; with a local now of 1080, this side is 10 ms
    // ahead.
    const Ms other = sync_.other_now() + (last_wall_ - heard_now_at_) + round_trip_ / 2;
    return session_.now() - other;
}

Ms Peer::run(std::int64_t wall_now) {
    // A wall clock that steps back is held at the last run's time, so elapsed time is never
    // negative.
    wall_now = std::max(wall_now, last_wall_);
    if (state_ == State::Connecting) {
        // `lost` records the reason; the state is then overridden to Refused, which `lost` and
        // later packets also leave alone.
        if (role_ == Role::Guest && wall_now - started_ >= kNoAnswerAfterMs) {
            lost("The host did not answer.");
            state_ = State::Refused;
        } else if (role_ == Role::Guest && wall_now - last_hello_ >= kHelloEveryMs) {
            send(Hello{}, 0);
            last_hello_ = wall_now;
        }
        return session_.now();
    }
    if (state_ != State::Playing) return session_.now();
    // Checked before advancing, so a silent peer stops the online game rather than stalling it.
    if (wall_now - last_heard_ >= kGoneAfterMs) {
        lost("The other side stopped answering.");
        return session_.now();
    }
    // The game's clock follows the wall clock; the side ahead runs a tenth slower until the
    // other has caught up.
    const double elapsed = double(wall_now - last_wall_);
    last_wall_ = wall_now;
    // `game_ms_` is a double so that fractions accumulate. For example, a 16 ms step while more
    // than 2 ms ahead adds 14.4.
    game_ms_ += ahead() > 2 ? elapsed * 0.9 : elapsed;
    // Unless the player set it, the input delay follows the round trip in the first moments of
    // play (the select screen's), and stays as it is from then on.
    if (sync_.options().delay_from_round_trip && round_trip_ > 0 &&
        session_.now() < kChooseDelayForMs)
        sync_.set_input_delay(delay_for_round_trip(round_trip_));
    const Ms now = sync_.advance(Ms(game_ms_));
    // A side held back by the window keeps its clock where the game is.
    if (sync_.waiting()) game_ms_ = std::min(game_ms_, double(now));
    // Digests go out as soon as the sync produces them, each in its own packet.
    for (const Digest& digest : sync_.take_digests()) send(digest, token_);
    // Inputs are sent at once when urgent, otherwise at most once per 32 ms beat, and only when
    // there is something new.
    if (sync_.has_news() && (sync_.urgent() || wall_now - last_sent_ >= kBeatMs)) {
        send(sync_.inputs_packet(), token_);
        sync_.sent();
        last_sent_ = wall_now;
    }
    return now;
}

}  // namespace online
