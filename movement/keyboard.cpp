/*
 * Maps a key-down of a game key to its player's action: walks and attacks switch on a timer and
 * suspend idle, and block toggles the guard.
 */
#include "movement/keyboard.h"

#include "movement/blocking.h"
#include "movement/idle.h"

namespace movement {

using namespace fighters;

namespace {

void act(BattleForm& b, PlayerNo player, Action action) {
    Side& me = b.side(player);
    switch (action) {
        case Action::WalkLeft:
        case Action::WalkRight:
            if (me.stand != -1) return;  // not standing: the key does nothing at all
            (action == Action::WalkLeft ? me.walk_left : me.walk_right).set_enabled(true);
            SuspendIdle(b, player);
            return;
        case Action::Punch:
        case Action::Kick:
            // Attacks start whether or not the fighter stands.
            me.attack_timer(action == Action::Punch ? Attack::Punch : Attack::Kick)
                .set_enabled(true);
            SuspendIdle(b, player);
            return;
        case Action::Block:
            // A lowered guard (0) rises only while standing (stand == -1); a raised one (-1)
            // lowers; any other block value does nothing.
            if (me.block == 0) {
                if (me.stand == -1) StartBlock(b, player);
            } else if (me.block == -1) {
                EndBlock(b, player);
            }
            return;
    }
}

}  // namespace

void KeyDownText_KeyDown(BattleForm& b, int code, bool /*shift*/) {
    if (auto binding = game_key(code)) act(b, binding->player, binding->action);
}

}  // namespace movement
