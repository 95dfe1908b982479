#include "combat/attack.h"

#include "combat/falling.h"
#include "combat/hurt.h"
#include "fighters/reading.h"
#include "fighters/rules.h"
#include "movement/idle.h"

namespace combat {

using namespace fighters;

namespace {

void start_reaction(BattleForm& b, PlayerNo defender, Reaction reaction) {
    switch (reaction) {
        case Reaction::HighHurt:
            StartHurt(b, defender, Hurt::High);
            return;
        case Reaction::LowHurt:
            StartHurt(b, defender, Hurt::Low);
            return;
        case Reaction::Fall:
            StartFall(b, defender);
            return;
    }
}

// Judges the blow, right after the hit frame is shown.
void hit(BattleForm& b, PlayerNo attacker, Attack attack) {
    Side& d = b.opponent(attacker);
    if (!in_reach(reach_gap(b, attacker))) return;  // a miss

    switch (takes(d.block, d.fall)) {
        case Takes::BlockedHit:
            if (d.health > 0) d.health = d.health - kBlockedHitDamage;
            return;
        case Takes::Nothing:  // falling or lying
            return;
        case Takes::CleanHit:
            break;
    }
    Facing facing = b.facing(attacker);
    int left = d.fighter.left();
    if (facing == Facing::Right && left < kRightLimit) d.fighter.set_left(left + kPush);
    if (facing == Facing::Left && left > kLeftLimit) d.fighter.set_left(left - kPush);
    start_reaction(b, d.player, info(b.character(attacker)).reaction(attack));
    if (d.health > 0) d.health = d.health - kCleanHitDamage;
}

// Shows the attack's frame at `place`; the hit frame judges the blow.
void show_attack_frame(BattleForm& b, PlayerNo attacker, Attack attack, int place) {
    const AttackFrames& sequence = b.frames(attacker).attack(attack);
    ShowFrame(b.side(attacker).fighter, b.own_sheet(attacker), sequence[place]);
    if (place == sequence.hit) hit(b, attacker, attack);
}

}  // namespace

void AttackTick(BattleForm& b, PlayerNo attacker, Attack attack) {
    Side& a = b.side(attacker);
    runtime::Timer& timer = a.attack_timer(attack);
    const runtime::ImageArray& sheet = b.own_sheet(attacker);
    const FacingFrames& frames = b.frames(attacker);
    const AttackFrames& sequence = frames.attack(attack);

    // 1. A standing attacker starts on the first frame (again, if the flag is not yet fresh).
    if (a.stand == -1) {
        show_attack_frame(b, attacker, attack, 0);
        return;
    }
    // 2. On to the next frame.
    for (int k = 0; k + 1 < sequence.size(); ++k) {
        if (ShowsFrame(a.fighter, sheet, sequence[k])) {
            show_attack_frame(b, attacker, attack, k + 1);
            return;
        }
    }
    // 3. After the last frame, back to the Stand frame.
    if (ShowsFrame(a.fighter, sheet, sequence.frames.last())) {
        ShowFrame(a.fighter, sheet, frames.stand);
        timer.set_enabled(false);
        movement::ResumeIdle(b, attacker);
        return;
    }
    // 4. Any other frame (a hurt, fall, block or step frame, or the other attack's): stop
    // quietly, leaving the picture as it is.
    timer.set_enabled(false);
    movement::ResumeIdle(b, attacker);
}

}  // namespace combat
