#include "movement/keyboard.h"

#include <array>

#include "movement/blocking.h"
#include "movement/idle.h"
#include "runtime/keys.h"

namespace movement {

using namespace fighters;

namespace {

enum class Action { WalkLeft, WalkRight, Punch, Kick, Block };

struct Binding {
    int code;
    PlayerNo player;
    Action action;
};

// clang-format off
constexpr std::array<Binding, 10> kBindings = {{
    {runtime::key::Left, PlayerNo::One, Action::WalkLeft},  {runtime::key::Right, PlayerNo::One, Action::WalkRight},
    {'I', PlayerNo::One, Action::Punch}, {'K', PlayerNo::One, Action::Kick}, {'O', PlayerNo::One, Action::Block},
    {'A', PlayerNo::Two, Action::WalkLeft}, {'D', PlayerNo::Two, Action::WalkRight},
    {'T', PlayerNo::Two, Action::Punch}, {'G', PlayerNo::Two, Action::Kick}, {'Y', PlayerNo::Two, Action::Block},
}};
// clang-format on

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
            me.attack_timer(action == Action::Punch ? Attack::Punch : Attack::Kick).set_enabled(true);
            SuspendIdle(b, player);
            return;
        case Action::Block:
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
    for (const Binding& binding : kBindings)
        if (binding.code == code) act(b, binding.player, binding.action);
}

}  // namespace movement
