/*
 * Keeps a training record of game key presses, each fighter's activity stretches and a judgement
 * of every blow. It swaps handlers on the battle form's timers and key box for wrappers that call
 * the original and then inspect the state, keeping each original so the destructor can put them
 * back in reverse order. judge compares the fighters around an attack tick; look, run after each
 * key-down and each tick of the timer listed under TimerJob::Indicators, fills in pending
 * advantages, updates stretches and drops old history. forget_all and forget_from trim the record
 * when the game goes back.
 */
#include "frontend/training/watch.h"

#include <utility>

#include "fighters/rules.h"
#include "frontend/training/reading.h"

namespace training {

using fighters::Attack;
using fighters::PlayerNo;

const char* result_name(Result result) {
    switch (result) {
        case Result::Hit:
            return "hit";
        case Result::Blocked:
            return "blocked";
        case Result::Miss:
            return "miss";
    }
    return "";
}

const char* activity_name(Activity activity) {
    switch (activity) {
        case Activity::None:
            return "";
        case Activity::Walk:
            return "Walk";
        case Activity::Punch:
            return "Punch";
        case Activity::Kick:
            return "Kick";
        case Activity::Block:
            return "Block";
        case Activity::Hurt:
            return "Hurt";
        case Activity::Fall:
            return "Fall";
    }
    return "";
}

std::string advantage_text(const Judgement& j) {
    if (!j.advantage) return {};
    const Advantage& a = *j.advantage;
    std::string text = j.result == Result::Hit       ? "On hit: "
                       : j.result == Result::Blocked ? "On block: "
                                                     : "After a miss: ";
    if (!a.first) return text + "both act at once";
    return text + "player " + (*a.first == PlayerNo::One ? "1" : "2") + " acts first, by " +
           std::to_string(a.by) + " ms";
}

Watch::Watch(screens::Program& program, std::function<bool()> repeating)
    : program_(program), repeating_(std::move(repeating)) {
    fighters::BattleForm& b = program_.battle;
    for (PlayerNo p : fighters::kPlayers)
        for (Attack a : {Attack::Punch, Attack::Kick}) wrap_attack(p, a);

    // The lambda captures the original tick by value, so the game's handler runs first and look
    // sees its result.
    runtime::Timer& last_of_each_ms = b.list_timer(fighters::TimerJob::Indicators, std::nullopt);
    wrapped_.push_back({&last_of_each_ms, last_of_each_ms.on_tick});
    last_of_each_ms.on_tick = [this, tick = last_of_each_ms.on_tick] {
        if (tick) tick();
        look(program_.runtime.now());
    };

    // Kept for key_down to call and for the destructor to put back.
    key_handler_ = b.KeyDownText.on_key_down;
    b.KeyDownText.on_key_down = [this](const runtime::KeyEvent& key) { key_down(key); };
    look(program_.runtime.now());
}

Watch::~Watch() {
    // The game's own handlers back, the last wrapped first.
    for (auto it = wrapped_.rbegin(); it != wrapped_.rend(); ++it) it->timer->on_tick = it->handler;
    program_.battle.KeyDownText.on_key_down = key_handler_;
}

void Watch::wrap_attack(PlayerNo player, Attack attack) {
    runtime::Timer& timer = program_.battle.side(player).attack_timer(attack);
    wrapped_.push_back({&timer, timer.on_tick});
    timer.on_tick = [this, player, attack, tick = timer.on_tick] { judge(player, attack, tick); };
}

void Watch::judge(PlayerNo attacker, Attack attack, const std::function<void()>& tick) {
    fighters::BattleForm& b = program_.battle;
    fighters::Side& a = b.side(attacker);
    fighters::Side& d = b.opponent(attacker);
    // Captured before the tick, because the original tick may change frame, health, position and
    // guard.
    const runtime::Picture attacker_before = a.fighter.picture();
    const runtime::Picture defender_before = d.fighter.picture();
    const int health_before = d.health;
    const int defender_left_before = d.fighter.left();
    const Reach reach = read_reach(b, attacker);
    // A nonzero block value counts as a raised guard; StartBlock sets it to -1 and EndBlock to 0.
    const bool guarding = d.block != 0;

    if (tick) tick();

    // The tick judged a blow if it brought the attack's hit frame on.
    const fighters::Shown& shown = b.shown(a.fighter.picture());
    bool on_hit_frame = shown.attacking() && shown.attack() == attack &&
                        shown.phase() == fighters::BlowPhase::HitFrame;
    // A tick that leaves the attacker's picture unchanged judges nothing, so a hit frame already
    // shown is not judged twice.
    if (!on_hit_frame || a.fighter.picture() == attacker_before) return;

    Judgement j{.at = program_.runtime.now(), .attacker = attacker, .attack = attack};
    j.damage = health_before - d.health;
    bool reeled =
        d.fighter.picture() != defender_before || d.fighter.left() != defender_left_before;
    // Damage decides first; only a blow that cost nothing falls back on movement or guard.
    // Example: 0 damage, defender's picture and left unchanged, guard up and reach.opponent_inside
    // gives Blocked; the same without a guard gives Miss.
    if (j.damage == fighters::kCleanHitDamage || (j.damage == 0 && reeled))
        j.result = Result::Hit;
    else if (j.damage == fighters::kBlockedHitDamage ||
             (j.damage == 0 && guarding && reach.opponent_inside))
        j.result = Result::Blocked;
    else
        j.result = Result::Miss;
    j.x = j.result == Result::Miss ? reach.to : reach.opponent;
    judgements_.push_back(j);
    // Who can act first is read once the millisecond's ticks have run, the attack timer's
    // next tick planned: at the next look, the millisecond's last tick at the latest.
    advantage_due_ = true;
    ++version_;
}

void Watch::key_down(const runtime::KeyEvent& key) {
    if (key_handler_) key_handler_(key);
    runtime::Ms now = program_.runtime.now();
    // Only game keys are logged; any other key still reaches the game's handler and still triggers
    // a look.
    if (auto binding = movement::game_key(key.code)) {
        presses_.push_back({.at = now,
                            .player = binding->player,
                            .action = binding->action,
                            .repeat = repeating_ && repeating_()});
        ++version_;
    }
    // A key starts some things at once (a guard goes up as its key is pressed).
    look(now);
}

Activity Watch::activity_of(fighters::BattleForm& b, PlayerNo player) {
    const fighters::Side& s = b.side(player);
    return fighters::action_of(b.shown(s.fighter.picture()), s.fall != 0).activity;
}

void Watch::look(runtime::Ms now) {
    // Walks back from the newest judgement and stops at the first that already has an advantage,
    // so every judgement since the last look gets one.
    if (advantage_due_) {
        // Both fighters' blows may have been judged in the same millisecond.
        for (auto j = judgements_.rbegin(); j != judgements_.rend() && !j->advantage; ++j)
            j->advantage = advantage_now(program_.battle, j->attacker, j->at);
        advantage_due_ = false;
        ++version_;
    }
    for (PlayerNo p : fighters::kPlayers) record(p, activity_of(program_.battle, p), now);
    // At now = 5000, entries before 2000 are dropped.
    forget_before(now - kHistoryMs);
}

void Watch::record(PlayerNo player, Activity activity, runtime::Ms at) {
    std::deque<Stretch>& list = stretches_[std::size_t(player)];
    // An empty list or a closed last stretch means nothing is going on. Example: an open Punch and
    // activity Walk closes Punch at `at` and opens Walk; activity None only closes it.
    Activity going_on = list.empty() || list.back().to ? Activity::None : list.back().activity;
    if (activity == going_on) return;
    if (going_on != Activity::None) list.back().to = at;
    if (activity != Activity::None)
        list.push_back({.from = at, .to = std::nullopt, .activity = activity});
    ++version_;
}

void Watch::forget_all() {
    presses_.clear();
    judgements_.clear();
    for (auto& list : stretches_) list.clear();
    ++version_;
    look(program_.runtime.now());
}

// Trims from the back, where the newest entries were appended; stretches that began at or after
// `t` go entirely.
void Watch::forget_from(runtime::Ms t) {
    while (!presses_.empty() && presses_.back().at >= t) presses_.pop_back();
    while (!judgements_.empty() && judgements_.back().at >= t) judgements_.pop_back();
    for (auto& list : stretches_) {
        while (!list.empty() && list.back().from >= t) list.pop_back();
        // A stretch that ended at `t` or later goes on until the game says otherwise again.
        if (!list.empty() && list.back().to && *list.back().to >= t) list.back().to.reset();
    }
    ++version_;
}

// A stretch is dropped only once closed and ended before `t`; an open stretch stays however old
// its start.
void Watch::forget_before(runtime::Ms t) {
    while (!presses_.empty() && presses_.front().at < t) presses_.pop_front();
    while (!judgements_.empty() && judgements_.front().at < t) judgements_.pop_front();
    for (auto& list : stretches_)
        while (!list.empty() && list.front().to && *list.front().to < t) list.pop_front();
}

}  // namespace training
