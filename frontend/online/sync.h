// One side of an online game kept in step with the other by rollback. Each side plays its own
// player (the host player 1, the guest player 2): its own inputs are stamped with the game
// millisecond they apply at (now plus the input delay) and sent; the other side's are
// predicted to change nothing (the keys it holds go on being held and repeating, as the
// session repeats them), and when its real inputs arrive for a moment already played, the game
// goes back to the last snapshot before them and runs to where it was, before the next paint.
//
// Order. At a millisecond the game runs its ticks first (Session::run_until), then player 1's
// inputs stamped for it, then player 2's, each in the order they were made: both sides, and a
// headless replay of the confirmed inputs (replay()), play exactly this.
//
// Confirmed: every input stamped before min(own through, other's through) is known, so the
// game up to that millisecond can no longer change. A side runs at most `window` ms past it
// (the window of prediction: it bounds the snapshots kept and the cost of a rollback); past
// it, it waits. Every `digest_every` ms of the game the whole state's digest is taken; once
// that moment is confirmed it is sent, and the first that differs from the other side's is a
// desync. No Qt, no wire: the packets come and go as values (protocol.h).
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "frontend/online/protocol.h"
#include "frontend/session/session.h"

namespace online {

using runtime::Ms;

struct SyncOptions {
    fighters::PlayerNo own = fighters::PlayerNo::One;
    Ms input_delay = 40;  // at least 1: an own input applies after the moment it is made
    // The delay chosen from the measured round trip in the first moments of play
    // (delay_for_round_trip), `input_delay` until then; false keeps `input_delay` throughout.
    bool delay_from_round_trip = false;
    bool match = false;  // both sides play a match (the host's choice, told in its welcome)
    Ms window = 250;     // how far past the confirmed moment a side may run
    // A snapshot in the predicted moments at most this many game ms after the last. One
    // costs about what 10 ms of the game costs to run, and with the input delay covering the
    // way there rollbacks are rare: a wide gap costs less than the deeper rollbacks it makes.
    Ms snapshot_gap = 200;
    Ms digest_every = 1000;
};
inline constexpr Ms kLongestInputDelay = 200;
// The input delay for a round trip: the way there and a little more, so that most of the other
// side's inputs come in time and rollbacks stay short, within a frame and six frames of 60.
Ms delay_for_round_trip(std::int64_t round_trip_ms);
inline constexpr Ms kLeastChosenDelay = 16, kMostChosenDelay = 100;
inline constexpr Ms kLongestWindow = 1000;
// Inputs of the other side waiting for their moment, at most.
inline constexpr std::size_t kMostPendingInputs = 512;
// Own inputs not yet acknowledged, at most (a side this far ahead of the other is waiting).
inline constexpr std::size_t kMostUnacknowledged = 1024;

// The inputs of both players as they apply, for a replay and a recording.
struct StampedPlayerInput {
    Ms at = 0;
    fighters::PlayerNo player = fighters::PlayerNo::One;
    pads::Action action = pads::Action::WalkLeft;
    pads::Edge edge = pads::Edge::Press;
    friend bool operator==(const StampedPlayerInput&, const StampedPlayerInput&) = default;
};

// The device each player's online inputs are held on: the same on both sides, so that the
// keys each holds, and their repeats, are the same.
pads::Device online_device(fighters::PlayerNo player);
// Applies one input to the session at its present moment.
void apply(session::Session& session, const StampedPlayerInput& input);

// Plays `inputs` (in the order Sync applies them: by millisecond, player 1 first) on a fresh
// session, up to and including `until`; a match if `match`.
void replay(session::Session& session, const std::vector<StampedPlayerInput>& inputs, Ms until,
            bool match = false);
// The same replay written as a scenario recording (as BRAWLBO2_RECORD writes one), the state
// at `until` expected at its end: brawlbo2-scenario plays it to the state both sides reached.
void write_recording(std::ostream& out, const std::vector<StampedPlayerInput>& inputs, Ms until,
                     bool match = false);

struct SyncFigures {
    std::uint64_t rollbacks = 0;
    Ms deepest_rollback = 0;  // ms of the game run again at once, at most
    Ms replayed_ms = 0;       // ms of the game run again in all
    std::uint64_t snapshots = 0;
    std::uint64_t waits = 0;  // advances held back by the window
    // Packets of the other side's that brought nothing new, or touched moments out of reach.
    std::uint64_t stale = 0;
    std::uint64_t out_of_window = 0;
};

class Sync {
public:
    // The session must be fresh (at 0 ms, nothing played) and outlive the Sync.
    Sync(session::Session& session, SyncOptions options);
    ~Sync();
    Sync(const Sync&) = delete;
    Sync& operator=(const Sync&) = delete;

    const SyncOptions& options() const { return options_; }
    session::Session& session() { return session_; }

    // An input of the own player made now: it applies input_delay ms from now. False when the
    // side is too far ahead to take more (it is waiting for the other).
    bool own_input(pads::Action action, pads::Edge edge);
    // A new input delay (clamped to 1..kLongestInputDelay). A longer one applies at once; a
    // shorter one as the moments already promised to the other side pass, so that no input is
    // ever stamped before one already sent.
    void set_input_delay(Ms delay);
    // Before anything is played: a match, or the endless fight (the guest learns the host's
    // choice in its welcome).
    void set_match(bool on);
    // What the other side sent.
    void take(const Inputs& inputs);
    void take(const Digest& digest);

    // Runs the game (after going back if the other side's inputs require it) up to `target`,
    // or as far as the window allows; returns where it stands.
    Ms advance(Ms target);
    // Told the moment the game went back to, at every rollback, before it runs on again.
    std::function<void(Ms)> went_back;

    // Whether the last advance stopped short for the window.
    bool waiting() const { return waiting_; }

    // The packet that says where this side is: its unacknowledged inputs (the oldest
    // kMaxInputsPerPacket), what it holds of the other's, and its moments.
    Inputs inputs_packet() const;
    // Digests confirmed since the last call, to send.
    std::vector<Digest> take_digests();
    // Whether the inputs packet has news for the other side since the last time it was taken.
    bool has_news() const;
    // Whether an own input waits to be sent for the first time.
    bool urgent() const { return urgent_; }
    void sent() {
        news_ = urgent_ = false;
        sent_at_ = session_.now();
    }

    // Every input before this moment is known on this side.
    Ms confirmed_through() const;
    // The first confirmed moment whose digests differ.
    std::optional<Ms> desync() const { return desync_; }
    // Where the other side's game stood when it last sent.
    Ms other_now() const { return other_now_; }
    // Both players' inputs known up to `until` (every one if none), in the order they apply.
    std::vector<StampedPlayerInput> inputs(std::optional<Ms> until = std::nullopt) const;
    const SyncFigures& figures() const { return figures_; }

    // Digest of the whole state (the session's snapshot's description).
    static std::uint64_t digest(const session::Session& session);

private:
    struct Saved;
    fighters::PlayerNo other() const;
    Ms own_through() const;  // every own input from now on is stamped at this moment or after
    void go_back();
    void run_to(Ms target);
    void save_now();
    void note_digest();

    session::Session& session_;
    SyncOptions options_;
    std::vector<StampedInput> own_, other_;
    std::size_t own_next_ = 0, other_next_ = 0;  // the next of each to apply
    std::uint32_t acknowledged_ = 0;             // own inputs the other side holds
    Ms other_through_ = 0;
    Ms other_now_ = 0;
    std::optional<Ms> go_back_before_;         // the earliest late input of the other's
    std::deque<std::unique_ptr<Saved>> ring_;  // by moment, oldest first
    std::vector<std::unique_ptr<Saved>> spare_;
    std::map<Ms, std::uint64_t> own_digests_;                   // taken, not yet confirmed
    std::map<Ms, std::uint64_t> sent_digests_, other_digests_;  // to compare
    Ms digests_sent_through_ = -1;
    std::vector<Digest> to_send_;
    std::optional<Ms> desync_;
    bool waiting_ = false;
    bool news_ = true;
    bool urgent_ = false;
    Ms sent_at_ = -1;  // the game's moment when the last inputs packet was taken
    Ms promised_ = 0;  // the moment promised with the input delay before its last shortening
    SyncFigures figures_;
};

}  // namespace online
