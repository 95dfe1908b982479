/*
 * Keeps one side's game in step by rollback. take() checks the other side's packets, holds its
 * inputs in stamp order and notes the earliest one that lands on a moment already played;
 * advance() first goes back to the last snapshot before it, then runs on. run_to steps the session
 * from input to input, stopping also at each digest moment and each snapshot due, and save_now
 * keeps in ring_ only the snapshots a rollback may still need, reusing freed ones from spare_.
 * note_digest sends each digest once its moment is confirmed and compares it with the other
 * side's. replay and write_recording play a list of inputs in the same order on a fresh session.
 */
#include "frontend/online/sync.h"

#include <algorithm>
#include <memory>

#include "frontend/online/whole_game.h"
#include "frontend/scenario/recording.h"
#include "runtime/state_digest.h"

namespace online {

using fighters::PlayerNo;

pads::Device online_device(PlayerNo player) {
    // Below the keyboard's id: no pad of SDL's has a negative one.
    return pads::Device::pad(-2 - int(player));
}

void apply(session::Session& session, const StampedPlayerInput& input) {
    session.player_input({input.player, input.action, input.edge, online_device(input.player)});
}

// The one-way time plus 12 ms, within 16..100: a 60 ms round trip gives 30 + 12 = 42; 10 ms gives
// 17; 500 ms is first cut to 400, giving 212, then held at 100.
Ms delay_for_round_trip(std::int64_t round_trip_ms) {
    const std::int64_t way = std::clamp<std::int64_t>(round_trip_ms, 0, 2 * kLongestInputDelay) / 2;
    return std::clamp<Ms>(Ms(way) + 12, kLeastChosenDelay, kMostChosenDelay);
}

// Inputs stamped at `until` itself are still applied; the session runs to each input's moment
// before applying it, so ticks come before inputs at a millisecond, as in Sync.
void replay(session::Session& session, const std::vector<StampedPlayerInput>& inputs, Ms until,
            bool match) {
    if (match) session.set_match_mode(true);
    for (const StampedPlayerInput& input : inputs) {
        if (input.at > until) break;
        session.run_until(input.at);
        apply(session, input);
    }
    session.run_until(until);
}

void write_recording(std::ostream& out, const std::vector<StampedPlayerInput>& inputs, Ms until,
                     bool match) {
    session::Session session;
    // Match mode is set before the recording is made on the fresh session, and the recording is
    // finished only after the replay reaches `until`.
    if (match) session.set_match_mode(true);
    scenario::Recording recording(session, out);
    replay(session, inputs, until, match);
    recording.finish();
}

struct Sync::Saved {
    Ms at = -1;  // the state after every input stamped up to `at`; -1 before anything
    WholeGame game;
};

// The first snapshot, stamped -1, is taken before anything is played; go_back and save_now never
// drop the last one left, so a rollback always has somewhere to go.
Sync::Sync(session::Session& session, SyncOptions options) : session_(session), options_(options) {
    options_.input_delay = std::clamp<Ms>(options_.input_delay, 1, kLongestInputDelay);
    options_.window = std::clamp<Ms>(options_.window, 1, kLongestWindow);
    options_.snapshot_gap = std::max<Ms>(options_.snapshot_gap, 1);
    options_.digest_every = std::max<Ms>(options_.digest_every, 1);
    if (options_.match) session_.set_match_mode(true);
    auto first = std::make_unique<Saved>();
    save(session_, first->game);
    ring_.push_back(std::move(first));
    figures_.snapshots = 1;
}

Sync::~Sync() = default;

PlayerNo Sync::other() const {
    return options_.own == PlayerNo::One ? PlayerNo::Two : PlayerNo::One;
}

Ms Sync::own_through() const {
    return std::max<Ms>(session_.now() + options_.input_delay, promised_);
}

// Refused once kMostUnacknowledged own inputs wait for the other side's acknowledgement; each one
// taken is stamped at own_through, so stamps never go down.
bool Sync::own_input(pads::Action action, pads::Edge edge) {
    if (own_.size() - acknowledged_ >= kMostUnacknowledged) return false;
    own_.push_back({std::uint32_t(own_through()), action, edge});
    news_ = urgent_ = true;
    return true;
}

void Sync::set_input_delay(Ms delay) {
    delay = std::clamp<Ms>(delay, 1, kLongestInputDelay);
    if (delay == options_.input_delay) return;
    // Keeps stamps from going down: at now 100 with delay 40, promised_ becomes 140; after
    // shortening to 20, inputs are stamped max(now + 20, 140) until now reaches 120.
    promised_ = own_through();
    options_.input_delay = delay;
}

void Sync::set_match(bool on) {
    // Only before anything is played or received; match mode changes the state, so the ring is cut
    // back to one snapshot and it is taken again, still stamped -1.
    if (on == options_.match || session_.now() != 0 || !own_.empty() || !other_.empty()) return;
    options_.match = on;
    session_.set_match_mode(on);
    ring_.resize(1);
    ring_.front()->at = -1;
    save(session_, ring_.front()->game);
}

Ms Sync::confirmed_through() const {
    return std::min<Ms>(own_through(), other_through_);
}

void Sync::take(const Inputs& packet) {
    bool news = false;
    // A count beyond the own inputs held, or one older than the last, is ignored.
    if (packet.received > acknowledged_ && packet.received <= own_.size()) {
        acknowledged_ = packet.received;
        news = true;
    }
    // Inputs after a gap cannot be placed: the other side sends from the first we lack.
    if (packet.first > other_.size()) {
        ++figures_.stale;
        return;
    }
    // Inputs already held are skipped: holding 5, a packet with first 3 and 4 inputs adds the last
    // 2.
    const std::size_t skip = other_.size() - packet.first;
    // No moment before what the other side promised, or beyond the reach of the window.
    const Ms reach = session_.now() + 2 * (kLongestWindow + kLongestInputDelay);
    if (Ms(packet.through) > reach) {
        ++figures_.out_of_window;
        return;
    }
    // Each new input must be no earlier than the last one held, nor than the moment already
    // promised. The whole packet is checked before anything is added, so it is taken whole or not
    // at all.
    Ms earliest = other_.empty() ? 0 : Ms(other_.back().at);
    earliest = std::max(earliest, other_through_);
    for (std::size_t i = skip; i < packet.inputs.size(); ++i) {
        if (Ms(packet.inputs[i].at) < earliest ||
            other_.size() - other_next_ >= kMostPendingInputs) {
            ++figures_.out_of_window;
            return;
        }
        earliest = packet.inputs[i].at;
    }
    for (std::size_t i = skip; i < packet.inputs.size(); ++i) {
        const StampedInput& input = packet.inputs[i];
        other_.push_back(input);
        news = true;
        // Stamped at or before the moment the session has played, so the game ran on a wrong guess
        // and must go back before it.
        if (Ms(input.at) <= session_.now())
            go_back_before_ = std::min<Ms>(go_back_before_.value_or(input.at), input.at);
    }
    if (Ms(packet.through) > other_through_) {
        other_through_ = packet.through;
        news = true;
    }
    other_now_ = std::max<Ms>(other_now_, packet.now);
    if (news)
        news_ = true;
    else
        ++figures_.stale;
}

void Sync::take(const Digest& digest) {
    // Only moments of the digests' beat, and none far ahead of this side's confirmed moment.
    const Ms at = digest.at;
    // Example with digest_every 1000: a digest at 3000 is taken once confirmed_through reaches
    // 1000; with 5000 sent through, only moments after 2000 are taken.
    if (at % options_.digest_every != 0 || at > confirmed_through() + 2 * kLongestWindow ||
        at <= digests_sent_through_ - 2 * kLongestWindow - options_.digest_every) {
        ++figures_.out_of_window;
        return;
    }
    // A repeated moment keeps the first digest and is counted stale, but matching still runs.
    if (!other_digests_.emplace(at, digest.digest).second) ++figures_.stale;
    note_digest();
}

bool Sync::has_news() const {
    // Also true once the game has moved since the last packet, so the other side learns the newer
    // moments.
    return news_ || session_.now() != sent_at_;
}

Inputs Sync::inputs_packet() const {
    Inputs packet;
    packet.received = std::uint32_t(other_.size());
    packet.through = std::uint32_t(own_through());
    packet.now = std::uint32_t(session_.now());
    // Every unacknowledged input is sent again until acknowledged, at most kMaxInputsPerPacket of
    // them.
    packet.first = acknowledged_;
    const std::size_t end = std::min(own_.size(), acknowledged_ + kMaxInputsPerPacket);
    packet.inputs.assign(own_.begin() + acknowledged_, own_.begin() + end);
    // Inputs left for a later packet: promise only what this one holds.
    if (end < own_.size()) packet.through = own_[end].at;
    return packet;
}

std::vector<Digest> Sync::take_digests() {
    return std::exchange(to_send_, {});
}

std::vector<StampedPlayerInput> Sync::inputs(std::optional<Ms> until) const {
    std::vector<StampedPlayerInput> all;
    all.reserve(own_.size() + other_.size());
    auto add = [&](const std::vector<StampedInput>& list, PlayerNo player) {
        for (const StampedInput& input : list)
            if (!until || Ms(input.at) <= *until)
                all.push_back({input.at, player, input.action, input.edge});
    };
    add(own_, options_.own);
    add(other_, other());
    // By millisecond, player 1 first, each player's in the order made.
    std::stable_sort(all.begin(), all.end(), [](const auto& a, const auto& b) {
        return a.at != b.at ? a.at < b.at : a.player < b.player;
    });
    return all;
}

Ms Sync::advance(Ms target) {
    if (go_back_before_) go_back();
    // The other side's inputs are known before other_through_: the game may run `window` past.
    const Ms limit = other_through_ - 1 + options_.window;
    waiting_ = target > limit;
    if (waiting_) ++figures_.waits;
    run_to(std::min(target, limit));
    note_digest();
    return session_.now();
}

void Sync::go_back() {
    const Ms late = *go_back_before_;
    go_back_before_.reset();
    const Ms was = session_.now();
    // The last snapshot before the late input; those after it hold a wrong guess.
    while (ring_.size() > 1 && ring_.back()->at >= late) {
        spare_.push_back(std::move(ring_.back()));
        ring_.pop_back();
    }
    Saved& from = *ring_.back();
    restore(session_, from.game);
    if (went_back) went_back(from.at);
    auto after = [&](const std::vector<StampedInput>& list) {
        return std::size_t(
            std::upper_bound(list.begin(), list.end(), from.at,
                             [](Ms at, const StampedInput& input) { return at < Ms(input.at); }) -
            list.begin());
    };
    own_next_ = after(own_);
    other_next_ = after(other_);
    // Own digests taken after the snapshot came from the wrong guess and are taken again on the
    // way forward.
    for (auto it = own_digests_.lower_bound(from.at + 1); it != own_digests_.end();)
        it = own_digests_.erase(it);
    ++figures_.rollbacks;
    // A snapshot stamped -1 counts from 0.
    const Ms depth = was - std::max<Ms>(from.at, 0);
    figures_.deepest_rollback = std::max(figures_.deepest_rollback, depth);
    figures_.replayed_ms += depth;
    run_to(was);
}

void Sync::run_to(Ms target) {
    const PlayerNo own = options_.own;
    // The loop also goes on while inputs stamped at or before the target are still unapplied, so
    // an input at the present moment is applied even when the session already stands at the
    // target.
    while (session_.now() < target || (own_next_ < own_.size() && own_[own_next_].at <= target) ||
           (other_next_ < other_.size() && other_[other_next_].at <= target)) {
        Ms step = target;
        if (own_next_ < own_.size()) step = std::min<Ms>(step, own_[own_next_].at);
        if (other_next_ < other_.size()) step = std::min<Ms>(step, other_[other_next_].at);
        // The next multiple of digest_every after now: at 1500 with 1000, it is 2000.
        const Ms next_digest = (session_.now() / options_.digest_every + 1) * options_.digest_every;
        step = std::min(step, next_digest);
        // Snapshots are kept only where a rollback may go: none while every input is known,
        // then one at the last confirmed moment (the other side's inputs known up to it) and
        // one every snapshot_gap ms of the predicted moments after it.
        const Ms snapshot_due =
            std::max<Ms>(ring_.back()->at + options_.snapshot_gap, other_through_ - 1);
        step = std::min(step, snapshot_due);
        // Never behind the present: an input stamped earlier is applied at the present moment,
        // with `step` as its stamp.
        step = std::max(step, session_.now());
        session_.run_until(step);
        auto apply_due = [&](const std::vector<StampedInput>& list, std::size_t& next,
                             PlayerNo player) {
            for (; next < list.size() && Ms(list[next].at) <= step; ++next)
                apply(session_, {step, player, list[next].action, list[next].edge});
        };
        if (own == PlayerNo::One) {
            apply_due(own_, own_next_, own);
            apply_due(other_, other_next_, other());
        } else {
            apply_due(other_, other_next_, other());
            apply_due(own_, own_next_, own);
        }
        // Taken after the inputs at `step` are applied, so the digest includes them.
        if (step % options_.digest_every == 0 && step > 0) own_digests_[step] = digest(session_);
        if (step >= snapshot_due) save_now();
        if (step >= target) break;
    }
}

void Sync::save_now() {
    std::unique_ptr<Saved> saved;
    if (!spare_.empty()) {
        saved = std::move(spare_.back());
        spare_.pop_back();
    } else {
        saved = std::make_unique<Saved>();
    }
    saved->at = session_.now();
    save(session_, saved->game);
    ring_.push_back(std::move(saved));
    ++figures_.snapshots;
    // Any later input of the other's is stamped at other_through_ or after: the newest
    // snapshot before that is the deepest a rollback can need.
    while (ring_.size() > 1 && ring_[1]->at < other_through_) {
        spare_.push_back(std::move(ring_.front()));
        ring_.pop_front();
    }
    // At most 4 freed snapshots are kept for reuse.
    if (spare_.size() > 4) spare_.resize(4);
}

void Sync::note_digest() {
    const Ms confirmed = confirmed_through();
    // Sent in moment order, only those strictly before the confirmed moment and already played;
    // digests_sent_through_ keeps each from being sent twice.
    for (auto it = own_digests_.upper_bound(digests_sent_through_);
         it != own_digests_.end() && it->first < confirmed && it->first <= session_.now(); ++it) {
        to_send_.push_back({std::uint32_t(it->first), it->second});
        sent_digests_[it->first] = it->second;
        digests_sent_through_ = it->first;
    }
    // Compared once both are there; either side's waits a little for the other's.
    for (auto theirs = other_digests_.begin(); theirs != other_digests_.end();) {
        auto ours = sent_digests_.find(theirs->first);
        if (ours == sent_digests_.end()) {
            ++theirs;
            continue;
        }
        // Only the first differing moment is kept as the desync; a matched pair is dropped from
        // both maps.
        if (ours->second != theirs->second && !desync_) desync_ = theirs->first;
        sent_digests_.erase(ours);
        theirs = other_digests_.erase(theirs);
    }
    constexpr std::size_t kMostDigestsKept = 16;
    while (sent_digests_.size() > kMostDigestsKept) sent_digests_.erase(sent_digests_.begin());
    while (other_digests_.size() > kMostDigestsKept) other_digests_.erase(other_digests_.begin());
    while (!own_digests_.empty() && own_digests_.begin()->first <= digests_sent_through_)
        own_digests_.erase(own_digests_.begin());
}

std::uint64_t Sync::digest(const session::Session& session) {
    // Fed with the session's description; equal states on both sides give equal values.
    runtime::StateDigest digest;
    describe(session, digest);
    return digest.value();
}

}  // namespace online
