#include "combat/attack.h"

#include "combat/falling.h"
#include "combat/hurt.h"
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
    Side& a = b.side(attacker);
    Side& d = b.opponent(attacker);
    Facing facing = b.facing(attacker);
    // Signed: negative when the defender stands behind the attacker, who is then hit too.
    int reach_gap = facing == Facing::Right ? d.fighter.left() - a.fighter.left()
                                            : a.fighter.left() - d.fighter.left();
    if (reach_gap >= kReach) return;  // a miss

    if (d.block == -1) {
        if (d.health > 0) d.health = d.health - kBlockedHitDamage;
        return;
    }
    if (d.fall != 0) return;  // falling or lying: nothing lands

    int left = d.fighter.left();
    if (facing == Facing::Right && left < kRightLimit) d.fighter.set_left(left + kPush);
    if (facing == Facing::Left && left > kLeftLimit) d.fighter.set_left(left - kPush);
    start_reaction(b, d.player, info(b.character(attacker)).reaction(attack));
    if (d.health > 0) d.health = d.health - kCleanHitDamage;
}

}  // namespace

void AttackTick(BattleForm& b, PlayerNo attacker, Attack attack) {
    Side& a = b.side(attacker);
    runtime::Timer& timer = a.attack_timer(attack);
    const runtime::ImageArray& sheet = b.own_sheet(attacker);
    const FacingFrames& frames = b.frames(attacker);
    const FrameList& sequence = frames.attack(attack);

    // 1. A standing attacker starts on the first frame (again, if the flag is not yet fresh).
    if (a.stand == -1) {
        ShowFrame(a.fighter, sheet, sequence[0]);
        return;
    }
    // 2. On to the next frame; the hit frame judges the blow.
    for (int k = 0; k + 1 < sequence.size(); ++k) {
        if (ShowsFrame(a.fighter, sheet, sequence[k])) {
            ShowFrame(a.fighter, sheet, sequence[k + 1]);
            if (k + 1 == sequence.size() - 1) hit(b, attacker, attack);
            return;
        }
    }
    // 3. After the hit frame, back to the Stand frame.
    if (ShowsFrame(a.fighter, sheet, sequence.last())) {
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
