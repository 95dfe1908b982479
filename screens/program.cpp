#include "screens/program.h"

#include "combat/attack.h"
#include "combat/falling.h"
#include "combat/health_bars.h"
#include "combat/hurt.h"
#include "fighters/fight_setup.h"
#include "fighters/rules.h"
#include "movement/blocking.h"
#include "movement/facing.h"
#include "movement/idle.h"
#include "movement/keyboard.h"
#include "movement/standing.h"
#include "movement/walking.h"

namespace screens {

using namespace fighters;

namespace {

// Every handler of the battle screen, by the element or timer that fires it.
void wire_battle(Program& program) {
    BattleForm& b = program.battle;
    auto on = [&b](std::string_view timer, auto handler) { b.timer_named(timer).on_tick = [&b, handler] { handler(b); }; };
    for (PlayerNo p : {PlayerNo::One, PlayerNo::Two}) {
        bool one = p == PlayerNo::One;
        auto named = [one](const char* p1, const char* p2) { return std::string_view(one ? p1 : p2); };
        on(named("Player1StandCheck", "Player2StandCheck"), [p](BattleForm& f) { movement::StandCheck(f, p); });
        on(named("Player1DirectionCheck", "Player2DirectionCheck"), [p](BattleForm& f) { movement::DirectionCheck(f, p); });
        on(named("P1WalkLeft", "P2WalkLeft"), [p](BattleForm& f) { movement::WalkTick(f, p, movement::Way::Left); });
        on(named("P1WalkRight", "P2WalkRight"), [p](BattleForm& f) { movement::WalkTick(f, p, movement::Way::Right); });
        on(named("P1Block", "P2Block"), [p](BattleForm& f) { movement::EndBlock(f, p); });
        on(named("P1Punch", "P2Punch"), [p](BattleForm& f) { combat::AttackTick(f, p, Attack::Punch); });
        on(named("P1Kick", "P2Kick"), [p](BattleForm& f) { combat::AttackTick(f, p, Attack::Kick); });
        on(named("P1HighHurt", "P2HighHurt"), [p](BattleForm& f) { combat::HurtTick(f, p, combat::Hurt::High); });
        on(named("P1LowHurt", "P2LowHurt"), [p](BattleForm& f) { combat::HurtTick(f, p, combat::Hurt::Low); });
        on(named("P1Fall", "P2Fall"), [p](BattleForm& f) { combat::FallTick(f, p); });
        for (Character c : kAllCharacters)
            b.side(p).idle[std::size_t(c)]->on_tick = [&b, p, c] { movement::IdleTick(b, p, c); };
    }
    on("testtimer", [](BattleForm& f) { movement::testtimer(f); });
    on("HealthBarUpdater", [](BattleForm& f) { combat::HealthBarUpdater(f); });

    b.KeyDownText.on_key_down = [&b](const runtime::KeyEvent& k) { movement::KeyDownText_KeyDown(b, k.code, k.shift); };
    b.on_activate = [&b] { SetUpFight(b); };
}

// The way between the two screens, and the battle screen's Command3.
void wire_screen_flow(Program& program) {
    BattleForm& battle = program.battle;
    SelectForm& select = program.select;
    battle.Command1.on_click = [&battle, &select] {  // "Back"
        battle.refresh();
        battle.hide();
        select.show();
    };
    select.GoCommandButton.on_click = [&battle, &select] {  // "Done"
        select.refresh();
        battle.show();
        select.hide();
    };
    // Moves player 1 across the stage and nothing else; the facing checks turn both fighters.
    battle.Command3.on_click = [&battle] { battle.Player1.set_left(kCommand3Left); };
}

}  // namespace

Program::Program() {
    wire_battle(*this);
    wire_screen_flow(*this);
    battle.show();
}

}  // namespace screens
